// A driver's message about the list names it by the path the user gave,
// whatever path the driver opened; other quoted texts stay as they are.
#include "ListLocation.h"

#include <gtest/gtest.h>

namespace {

const char kListFile[] = "~result.mdb";
const char kListPath[] = "Z:\\home\\op\\Trekora\\~result.mdb";

TEST(DriverText, NamesTheListByThePathGiven)
{
    const struct { const char* what; const char* text; const char* named; } cases[] = {
        { "the prefix's Unix path",
          "'/p/wineprefix/dosdevices/z:/home/op/Trekora/~result.mdb' is not an Access database file.",
          "'Z:\\home\\op\\Trekora\\~result.mdb' is not an Access database file." },
        { "another letter case, backslashes", "Could not read 'C:\\OTHER\\~RESULT.MDB' at page 3.",
          "Could not read 'Z:\\home\\op\\Trekora\\~result.mdb' at page 3." },
        { "a column's name", "The column 'band' does not exist in the table.",
          "The column 'band' does not exist in the table." },
        { "another file", "'/tmp/~result.mdb.bak' cannot be read.", "'/tmp/~result.mdb.bak' cannot be read." },
        { "a file named like the list without a folder", "'~result.mdb' is missing.", "'~result.mdb' is missing." },
        { "a quote left open", "it's '/p/~result.mdb", "it's '/p/~result.mdb" },
        { "no quotes", "Disk full.", "Disk full." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameListAsGiven(c.text, kListPath, kListFile), c.named) << c.what;
}

} // namespace

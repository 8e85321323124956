// The host's /export, run as its own process on a list written here, takes
// the bands, the name source and the comment source spelled in any letter
// case, accented letters included, as the list window's lists tell their
// items apart; a spelling that differs in more than letter case is still
// refused.
#include "HostedList.h"
#include "HostProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

const int kWritten = 0;
const int kUnknownBand = 6;
const int kUnknownSource = 10;

// Bands as the list holds them, in UTF-8.
const std::vector<ListRow> kRows = {
    { "2m", "146.940", "", "Q1ABC", "Ashcombe", "Radio Club", "Linked to Elmsby" },
    { "70cm", "443.350", "", "Q2XYZ", "Brindlemoor", "Radio Club", "Club net Tuesdays" },
    { "B\xC3\xA4nde", "147.000", "", "Q3SIM", "Corrowick", "Radio Club", "Hilltop site" },
    { "\xC3\x89t\xC3\xA9", "52.525", "", "Q4SIX", "Dunmere", "Radio Club", "Summer only" },
};

struct Channel
{
    std::string name, comment;
    bool operator==(const Channel& other) const { return name == other.name && comment == other.comment; }
};

std::ostream& operator<<(std::ostream& os, const Channel& channel)
{
    return os << "{" << channel.name << " | " << channel.comment << "}";
}

// The Name and Comment fields of each channel of the host's CSV (whose
// texts here hold no separator).
std::vector<Channel> CsvChannels(const std::string& strText)
{
    const int kNameField = 1, kCommentField = 13;
    std::vector<Channel> channels;
    std::istringstream lines(strText);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');)
            fields.push_back(field);
        if (fields.size() > (size_t)kCommentField)
            channels.push_back({ fields[kNameField], fields[kCommentField] });
    }
    return channels;
}

// Arguments are in the process's ANSI code page.
struct ExportCase
{
    const char* pszBands;
    const char* pszName;
    const char* pszComment;
    DWORD dwExit;
    std::vector<Channel> channels;
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << "/bands " << c.pszBands << " /name " << c.pszName << " /comment " << c.pszComment;
}

class ExportNamesInAnyLetterCase : public ::testing::TestWithParam<ExportCase>
{
};

TEST_P(ExportNamesInAnyLetterCase, TakesTheListsOwnItems)
{
    const ExportCase& c = GetParam();
    CTempFolder folder;
    WriteListFile(folder.AddFile("~result.mdb"), kRows);
    folder.WriteFile("~select.txt", FileTimeFromUnix(1700000000));
    const std::string strOut = folder.AddFile("out.csv");
    const std::string strArgs = "/export \"" + folder.Path() + "\" MX-8 \"" + strOut + "\" /bands \"" +
                                c.pszBands + "\" /name \"" + c.pszName + "\" /comment \"" + c.pszComment + "\"";
    std::string strError;
    EXPECT_EQ(RunHost(strArgs, &strError), c.dwExit) << strError;
    if (c.dwExit == kWritten) {
        EXPECT_EQ(CsvChannels(ReadWholeFile(strOut)), c.channels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ExportNamesInAnyLetterCase,
    ::testing::Values(
        ExportCase{ "2M", "city", "repeater notes", kWritten, { { "Ashcombe", "Linked to Elmsby" } } },
        ExportCase{ "B\xC4NDE,\xE9T\xC9", "CALLSIGN", "Sponsor", kWritten,
                    { { "Q3SIM", "Radio Club" }, { "Q4SIX", "Radio Club" } } },
        ExportCase{ "70CM,2m", "Callsign", "CITY", kWritten,
                    { { "Q1ABC", "Ashcombe" }, { "Q2XYZ", "Brindlemoor" } } },
        // Letters that differ beyond their case, and parts of a caption, are other texts.
        ExportCase{ "Bande", "City", "Sponsor", kUnknownBand, {} },
        ExportCase{ "2M", "City", "repeater note", kUnknownSource, {} }));

} // namespace

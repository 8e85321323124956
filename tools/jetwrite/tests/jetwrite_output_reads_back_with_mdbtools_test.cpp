// What the writer puts in comes out of mdbtools unchanged, in Jet 4 and in
// Jet 3 files: types, texts with non-ASCII characters, NULLs, full-length
// texts, rows longer than 256 bytes and tens of thousands of rows.
#include "jetwrite.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>

#include "mdbtools_runner.h"

namespace {

// Rows are positional, so the order here fixes the order of the values in each row and of the
// fields in the expected exports. The third member is a text's length limit; the other types go
// without one.
const std::vector<CJetColumn> kColumns = {
    {"Sequence", jetSingle}, {"Band", jetText, 255}, {"Count", jetLong}, {"Ratio", jetDouble},
    {"Open", jetBoolean},    {"Small", jetInteger},  {"Tiny", jetByte},  {"Seen", jetDateTime},
    {"Note", jetText, 20}};

// Every test runs on a file of each version.
class JetWrite : public ::testing::TestWithParam<JetVersion> {
protected:
    // The prefix keeps the two versions' files apart, so a run for one version never reads or
    // overwrites the other's.
    std::string Path(const std::string& strName) const {
        return TempPath((GetParam() == jetVersion3 ? "jet3-" : "jet4-") + strName);
    }
    // A text beyond Latin-1: UCS-2 in Jet 4; Jet 3 holds Windows-1252 only.
    std::string WideText() const {
        // The euro sign and U+0152 lie outside Latin-1 but have places in Windows-1252. The Jet 4
        // string uses Greek letters (U+0391, U+03B8), which Windows-1252 lacks.
        return GetParam() == jetVersion3 ? "Ziel\xc3\xb3wka \xe2\x82\xac \xc5\x92" : "Ziel\xc3\xb3wka \xce\x91\xce\xb8";
    }
};

INSTANTIATE_TEST_SUITE_P(, JetWrite, testing::Values(jetVersion3, jetVersion4),
                         [](const testing::TestParamInfo<JetVersion>& info) {
                             // The returned text becomes the end of the test name, so it must be
                             // unique for each version and hold only letters, digits or
                             // underscores.
                             return std::string(info.param == jetVersion3 ? "Jet3" : "Jet4");
                         });

// NULL is printed as ~, which keeps it distinct from an empty text, printed as "". The table name
// goes to the shell unquoted, so it must be a plain word.
std::string Export(const std::string& strPath, const std::string& strTable) {
    return RunCommand("mdb-export -0 '~' -T '%Y-%m-%d %H:%M:%S' '" + strPath + "' " + strTable);
}

std::string ExportLine(const std::string& strPath, int nLine) {
    std::istringstream lines(Export(strPath, "result"));
    std::string strLine;
    for (int i = 0; i <= nLine; i++) std::getline(lines, strLine);
    return strLine;
}

TEST_P(JetWrite, ValuesOfEveryTypeComeBackFromMdbExport) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("result", kColumns);
    std::string strLong(255, 'x');
    strLong.replace(0, 6, "\xc3\xa9t\xc3\xa9");    // accented letters in a full-length text
    table.AddRow({"1.5", "2M", "42", "3.25", "1", "-7", "200", "2024-02-29 13:45:10", "Gr\xc3\xbcnzell"});
    // NULL goes into every column but Open, which gets a plain 0: mdb-schema reports the boolean
    // as NOT NULL.
    table.AddRow({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0", std::nullopt,
                  std::nullopt, std::nullopt, WideText()});
    // Values at the edges: the lowest 32-bit and highest 16-bit integers, the lowest byte, and
    // 1899-12-30, the day from which Access counts its dates.
    table.AddRow({"-0.25", strLong, "-2147483648", "1e+300", "true", "32767", "0", "1899-12-30", ""});
    std::string strPath = Path("types.mdb");
    database.Write(strPath);

    EXPECT_EQ(ExportLine(strPath, 0), "Sequence,Band,Count,Ratio,Open,Small,Tiny,Seen,Note");
    EXPECT_EQ(ExportLine(strPath, 1), "1.5,\"2M\",42,3.25,1,-7,200,\"2024-02-29 13:45:10\",\"Gr\xc3\xbcnzell\"");
    // In Jet 4, characters beyond Latin-1 force the plain (uncompressed) text form.
    EXPECT_EQ(ExportLine(strPath, 2), "~,~,~,~,0,~,~,~,\"" + WideText() + "\"");
    // The empty Note comes back as ~, that is as NULL, "true" as 1, and the date without a time as
    // midnight.
    EXPECT_EQ(ExportLine(strPath, 3),
              "-0.25,\"" + strLong + "\",-2147483648,1e+300,1,32767,0,\"1899-12-30 00:00:00\",~");
    EXPECT_EQ(RunCommand("mdb-count '" + strPath + "' result"), "3\n");
}

// Currency to its four decimals, OLE and binary values byte for byte (as
// hexadecimal digits). mdb-export's own dates end in 1900, so a date from
// before it is checked through the driver, not here.
TEST_P(JetWrite, CurrencyAndBinaryValuesComeBackFromMdbExport) {
    CJetDatabase database(GetParam());
    CJetTable& table =
        database.AddTable("money", {{"Amount", jetCurrency}, {"Picture", jetOle}, {"Key", jetBinary}});
    // The picture has zero bytes in the middle and at the end, so a value cut at its first zero
    // would show up.
    table.AddRow({"1234.5", "00ff7f0080", "0a0b"});
    // Currency is a 64-bit integer counting ten-thousandths, so this is its lowest value,
    // -9223372036854775808 units; 0.0001 in the next row is a single unit.
    table.AddRow({"-922337203685477.5808", "", "ffffffff"});
    table.AddRow({"0.0001", std::nullopt, std::nullopt});
    std::string strPath = Path("money.mdb");
    database.Write(strPath);
    // Unlike an empty text, an empty OLE value stays distinct from NULL: "" in the second row, ~
    // in the third. Hexadecimal digits return in upper case.
    EXPECT_EQ(RunCommand("mdb-export -b hex -0 '~' '" + strPath + "' money"),
              "Amount,Picture,Key\n1234.5000,\"00FF7F0080\",\"0A0B\"\n"
              "-922337203685477.5808,\"\",\"FFFFFFFF\"\n0.0001,~,~\n");
    // Five decimals, a decimal comma, and one unit above the highest amount, 922337203685477.5807.
    for (const char* pszBad : {"1.23456", "12,5", "922337203685477.5808"})
        EXPECT_THROW(table.AddRow({pszBad, std::nullopt, std::nullopt}), CJetError) << pszBad;
    // The amount is valid here, so the error has to come from the picture's digit g.
    EXPECT_THROW(table.AddRow({"1", "0g", std::nullopt}), CJetError);
}

TEST_P(JetWrite, SchemaShowsTheColumnTypesAndLengths) {
    CJetDatabase database(GetParam());
    database.AddTable("result", kColumns);
    std::string strPath = Path("schema.mdb");
    database.Write(strPath);
    // The table has no rows, so the definition alone must be enough for mdbtools to read the file.
    std::string strSchema = RunCommand("mdb-schema '" + strPath + "'");
    for (const char* psz : {"[Sequence]\t\t\tSingle", "[Band]\t\t\tText (255)", "[Count]\t\t\tLong Integer",
                            "[Ratio]\t\t\tDouble", "[Open]\t\t\tBoolean NOT NULL", "[Small]\t\t\tInteger",
                            "[Tiny]\t\t\tByte", "[Seen]\t\t\tDateTime", "[Note]\t\t\tText (20)"})
        EXPECT_NE(strSchema.find(psz), std::string::npos) << psz << " in\n" << strSchema;
    EXPECT_EQ(RunCommand("mdb-tables -1 '" + strPath + "'"), "result\n");
}

// 40,000 rows need more than 512 data pages: the usage map must not drop any.
TEST_P(JetWrite, TensOfThousandsOfRowsAllComeBack) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("result", kColumns);
    const int nRows = 40000;
    for (int i = 0; i < nRows; i++)
        table.AddRow({std::to_string(i), "70CM", std::to_string(i * 3), "0.5", "yes", "1", "2",
                      "2001-01-01", "row " + std::to_string(i)});
    std::string strPath = Path("many.mdb");
    database.Write(strPath);

    EXPECT_EQ(RunCommand("mdb-count '" + strPath + "' result"), std::to_string(nRows) + "\n");
    std::string strExport = Export(strPath, "result");
    EXPECT_EQ(std::count(strExport.begin(), strExport.end(), '\n'), nRows + 1);
    // The line breaks at both ends pin the match to one whole line: 39999 * 3 = 119997, and "yes"
    // is read back as 1.
    EXPECT_NE(strExport.find("\n39999,\"70CM\",119997,0.5,1,1,2,\"2001-01-01 00:00:00\",\"row 39999\"\n"),
              std::string::npos);
}

// Rows of every length up to four full texts: in Jet 3 their offsets cross
// 256-byte segments at every column and just before the end of the data.
TEST_P(JetWrite, LongRowsKeepEveryValue) {
    CJetDatabase database(GetParam());
    std::vector<CJetColumn> columns = {{"Id", jetLong}};
    for (const char* pszName : {"A", "B", "C", "D"}) columns.push_back({pszName, jetText, 255});
    CJetTable& table = database.AddTable("wide", columns);
    std::string strExpected = "Id,A,B,C,D\n";
    for (int i = 0; i < 120; i++) {
        CJetRow row{std::to_string(i)};
        strExpected += std::to_string(i);
        for (int c = 0; c < 4; c++) {
            // For row 0 the lengths are 0, 101, 202 and 303 % 256 = 47. As 37 is odd, no length
            // repeats within a column over the 120 rows.
            int nLength = (i * 37 + c * 101) % 256;    // 0 to 255 characters
            std::string strText(nLength, (char)('a' + c));
            // A zero length is passed as NULL and expected back as ~.
            row.push_back(nLength ? CJetValue(strText) : std::nullopt);
            strExpected += nLength ? ",\"" + strText + "\"" : std::string(",~");
        }
        table.AddRow(row);
        strExpected += "\n";
    }
    std::string strPath = Path("wide.mdb");
    database.Write(strPath);
    EXPECT_EQ(Export(strPath, "wide"), strExpected);
}

TEST_P(JetWrite, MemosLongerThanATextComeBack) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("notes", {{"Id", jetLong}, {"Body", jetMemo}});
    // 309 characters, above the 255 that a text column can hold.
    std::string strLong = std::string(300, 'm') + " Gr\xc3\xbcnzell";
    table.AddRow({"1", strLong});
    table.AddRow({"2", std::nullopt});
    table.AddRow({"3", WideText()});
    std::string strPath = Path("memo.mdb");
    database.Write(strPath);
    EXPECT_NE(RunCommand("mdb-schema '" + strPath + "'").find("[Body]\t\t\tMemo/Hyperlink"), std::string::npos);
    EXPECT_EQ(Export(strPath, "notes"), "Id,Body\n1,\"" + strLong + "\"\n2,~\n3,\"" + WideText() + "\"\n");
}

TEST_P(JetWrite, TwoTablesInOneFileKeepTheirOwnRows) {
    CJetDatabase database(GetParam());
    // The reference to the first table is used up before the second is added, so none is held
    // across the second AddTable.
    database.AddTable("first", {{"A", jetLong}}).AddRow({"1"});
    CJetTable& second = database.AddTable("second", {{"B", jetText, 10}});
    second.AddRow({"x"});
    second.AddRow({"y"});
    std::string strPath = Path("two.mdb");
    database.Write(strPath);
    EXPECT_EQ(Export(strPath, "first"), "A\n1\n");
    EXPECT_EQ(Export(strPath, "second"), "B\n\"x\"\n\"y\"\n");
}

// Not parameterized, because a Jet 4 file accepts the same Greek letters.
TEST(JetWrite3, RejectsTextsBeyondItsCodePage) {
    CJetDatabase database(jetVersion3);
    CJetTable& table = database.AddTable("result", {{"Note", jetText, 20}});
    try {
        table.AddRow({std::string("\xce\x91\xce\xb8")});
        ADD_FAILURE() << "a Greek text in a Jet 3 file";
    } catch (const CJetError& e) {
        // The bytes ce 91 are U+0391, the first of the two letters; the message must name both the
        // column and that character.
        EXPECT_NE(std::string(e.what()).find("column Note: character U+0391 has no place in a Jet 3 text"),
                  std::string::npos) << e.what();
    }
}

TEST_P(JetWrite, RejectsValuesTheColumnCannotHold) {
    // Each case spoils one thing in an otherwise valid row, such as 40000 above the 16-bit limit
    // of 32767, 256 above a byte's 255, or month 13. The message is matched as a part of the
    // error's text.
    struct { CJetRow row; const char* pszMessage; } cases[] = {
        {{"x", "2M", "1", "1", "1", "1", "1", "2000-01-01", "n"}, "column Sequence: \"x\" is not a valid single"},
        {{"1", "2M", "99999999999", "1", "1", "1", "1", "2000-01-01", "n"}, "column Count"},
        {{"1", "2M", "1", "1", "maybe", "1", "1", "2000-01-01", "n"}, "not a valid boolean"},
        {{"1", "2M", "1", "1", "1", "40000", "1", "2000-01-01", "n"}, "column Small"},
        {{"1", "2M", "1", "1", "1", "1", "256", "2000-01-01", "n"}, "column Tiny"},
        {{"1", "2M", "1", "1", "1", "1", "1", "2000-13-01", "n"}, "not a valid date"},
        {{"1", "2M", "1", "1", "1", "1", "1", "2000-01-01", std::string(21, 'n')}, "longer than 20"},
        {{"1", "2M"}, "row has 2 values, the table 9 columns"},
        {{"1", "\xff", "1", "1", "1", "1", "1", "2000-01-01", "n"}, "not valid UTF-8"},
    };
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("result", kColumns);
    // All cases share one table, and a failed expectation doesn't stop the loop, so one run
    // reports every wrong case.
    for (const auto& c : cases) {
        try {
            table.AddRow(c.row);
            ADD_FAILURE() << "accepted: " << c.pszMessage;
        } catch (const CJetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.pszMessage), std::string::npos) << e.what();
        }
    }
    // A rejected row must leave nothing behind, even when the bad value is the last of nine, as
    // with the 21-character Note.
    EXPECT_EQ(table.GetRowCount(), 0u);
}

}  // namespace

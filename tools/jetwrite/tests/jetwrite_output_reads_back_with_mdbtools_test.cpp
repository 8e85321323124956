// What the writer puts in comes out of mdbtools unchanged: types, texts with
// non-ASCII characters, NULLs, full-length texts and tens of thousands of rows.
#include "jetwrite.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>

#include "mdbtools_runner.h"

namespace {

const std::vector<CJetColumn> kColumns = {
    {"Sequence", jetSingle}, {"Band", jetText, 255}, {"Count", jetLong}, {"Ratio", jetDouble},
    {"Open", jetBoolean},    {"Small", jetInteger},  {"Tiny", jetByte},  {"Seen", jetDateTime},
    {"Note", jetText, 20}};

std::string Export(const std::string& strPath, const std::string& strTable) {
    return RunCommand("mdb-export -0 '~' -T '%Y-%m-%d %H:%M:%S' '" + strPath + "' " + strTable);
}

std::string ExportLine(const std::string& strPath, int nLine) {
    std::istringstream lines(Export(strPath, "result"));
    std::string strLine;
    for (int i = 0; i <= nLine; i++) std::getline(lines, strLine);
    return strLine;
}

TEST(JetWrite, ValuesOfEveryTypeComeBackFromMdbExport) {
    CJetDatabase database;
    CJetTable& table = database.AddTable("result", kColumns);
    std::string strLong(255, 'x');
    strLong.replace(0, 6, "\xc3\xa9t\xc3\xa9");    // accented letters in a full-length text
    table.AddRow({"1.5", "2M", "42", "3.25", "1", "-7", "200", "2024-02-29 13:45:10", "Z\xc3\xbcrich"});
    table.AddRow({std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0", std::nullopt,
                  std::nullopt, std::nullopt, "Krak\xc3\xb3w \xce\x91\xce\xb8"});
    table.AddRow({"-0.25", strLong, "-2147483648", "1e+300", "true", "32767", "0", "1899-12-30", ""});
    std::string strPath = TempPath("types.mdb");
    database.Write(strPath);

    EXPECT_EQ(ExportLine(strPath, 0), "Sequence,Band,Count,Ratio,Open,Small,Tiny,Seen,Note");
    EXPECT_EQ(ExportLine(strPath, 1), "1.5,\"2M\",42,3.25,1,-7,200,\"2024-02-29 13:45:10\",\"Z\xc3\xbcrich\"");
    // Characters beyond Latin-1 force the plain (uncompressed) text form.
    EXPECT_EQ(ExportLine(strPath, 2), "~,~,~,~,0,~,~,~,\"Krak\xc3\xb3w \xce\x91\xce\xb8\"");
    EXPECT_EQ(ExportLine(strPath, 3),
              "-0.25,\"" + strLong + "\",-2147483648,1e+300,1,32767,0,\"1899-12-30 00:00:00\",~");
    EXPECT_EQ(RunCommand("mdb-count '" + strPath + "' result"), "3\n");
}

TEST(JetWrite, SchemaShowsTheColumnTypesAndLengths) {
    CJetDatabase database;
    database.AddTable("result", kColumns);
    std::string strPath = TempPath("schema.mdb");
    database.Write(strPath);
    std::string strSchema = RunCommand("mdb-schema '" + strPath + "'");
    for (const char* psz : {"[Sequence]\t\t\tSingle", "[Band]\t\t\tText (255)", "[Count]\t\t\tLong Integer",
                            "[Ratio]\t\t\tDouble", "[Open]\t\t\tBoolean NOT NULL", "[Small]\t\t\tInteger",
                            "[Tiny]\t\t\tByte", "[Seen]\t\t\tDateTime", "[Note]\t\t\tText (20)"})
        EXPECT_NE(strSchema.find(psz), std::string::npos) << psz << " in\n" << strSchema;
    EXPECT_EQ(RunCommand("mdb-tables -1 '" + strPath + "'"), "result\n");
}

// 40,000 rows need more than 512 data pages: the usage map must not drop any.
TEST(JetWrite, TensOfThousandsOfRowsAllComeBack) {
    CJetDatabase database;
    CJetTable& table = database.AddTable("result", kColumns);
    const int nRows = 40000;
    for (int i = 0; i < nRows; i++)
        table.AddRow({std::to_string(i), "70CM", std::to_string(i * 3), "0.5", "yes", "1", "2",
                      "2001-01-01", "row " + std::to_string(i)});
    std::string strPath = TempPath("many.mdb");
    database.Write(strPath);

    EXPECT_EQ(RunCommand("mdb-count '" + strPath + "' result"), std::to_string(nRows) + "\n");
    std::string strExport = Export(strPath, "result");
    EXPECT_EQ(std::count(strExport.begin(), strExport.end(), '\n'), nRows + 1);
    EXPECT_NE(strExport.find("\n39999,\"70CM\",119997,0.5,1,1,2,\"2001-01-01 00:00:00\",\"row 39999\"\n"),
              std::string::npos);
}

TEST(JetWrite, MemosLongerThanATextComeBack) {
    CJetDatabase database;
    CJetTable& table = database.AddTable("notes", {{"Id", jetLong}, {"Body", jetMemo}});
    std::string strLong = std::string(300, 'm') + " Z\xc3\xbcrich";
    table.AddRow({"1", strLong});
    table.AddRow({"2", std::nullopt});
    table.AddRow({"3", std::string("\xce\x91 plain UCS-2")});
    std::string strPath = TempPath("memo.mdb");
    database.Write(strPath);
    EXPECT_NE(RunCommand("mdb-schema '" + strPath + "'").find("[Body]\t\t\tMemo/Hyperlink"), std::string::npos);
    EXPECT_EQ(Export(strPath, "notes"), "Id,Body\n1,\"" + strLong + "\"\n2,~\n3,\"\xce\x91 plain UCS-2\"\n");
}

TEST(JetWrite, TwoTablesInOneFileKeepTheirOwnRows) {
    CJetDatabase database;
    database.AddTable("first", {{"A", jetLong}}).AddRow({"1"});
    CJetTable& second = database.AddTable("second", {{"B", jetText, 10}});
    second.AddRow({"x"});
    second.AddRow({"y"});
    std::string strPath = TempPath("two.mdb");
    database.Write(strPath);
    EXPECT_EQ(Export(strPath, "first"), "A\n1\n");
    EXPECT_EQ(Export(strPath, "second"), "B\n\"x\"\n\"y\"\n");
}

TEST(JetWrite, RejectsValuesTheColumnCannotHold) {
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
    CJetDatabase database;
    CJetTable& table = database.AddTable("result", kColumns);
    for (const auto& c : cases) {
        try {
            table.AddRow(c.row);
            ADD_FAILURE() << "accepted: " << c.pszMessage;
        } catch (const CJetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.pszMessage), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(table.GetRowCount(), 0u);
}

}  // namespace

// Texts reach the client in its ANSI code page (AnsiCodePage of the driver's
// section, 1252 in the project's odbcinst.ini), and the SQL text, the names
// of columns and the database's path are read in it. Jet 4 files hold
// Unicode texts, Jet 3 files texts of their code page (Windows-1252 here).
#include "odbc_session.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

// Three locations as the file holds them (UTF-8 here), and as clients of
// code pages 1252 and 1250 read them ('?' where the code page lacks one).
struct CLocations {
    std::vector<std::string> m_stored;
    std::vector<CTextRow> m_in1252, m_in1250;
};

const CLocations& LocationsOf(JetVersion nVersion) {
    static const CLocations jet4 = {
        {"Gr\xc3\xbcnzell", "\xc5\x81\xc3\xb3\xc5\xbamierz", "\xce\x98\xce\xb1\xce\xbb\xce\xae\xce\xbd"},  // Łóźmierz, Θαλήν
        {{"Gr\xfcnzell"}, {"?\xf3?mierz"}, {"?????"}},
        {{"Gr\xfcnzell"}, {"\xa3\xf3\x9fmierz"}, {"?????"}}};
    static const CLocations jet3 = {
        {"Gr\xc3\xbcnzell", "\xc5\x92uvre \xe2\x82\xac", "\xc3\x86rn\xc3\xb8s"},    // Œuvre €, Ærnøs
        {{"Gr\xfcnzell"}, {"\x8cuvre \x80"}, {"\xc6rn\xf8s"}},
        {{"Gr\xfcnzell"}, {"?uvre \x80"}, {"?rn?s"}}};
    return nVersion == jetVersion3 ? jet3 : jet4;
}

const char* const kStreetColumn = "Stra\xc3\x9f" "e";     // Straße

class ClientCodePage : public ::testing::TestWithParam<JetVersion> {
protected:
    static void SetUpTestSuite() {
        for (JetVersion nVersion : {jetVersion3, jetVersion4}) WriteList(nVersion, FixturePath("codepage.mdb", nVersion));
    }
    static void WriteList(JetVersion nVersion, const std::string& strPath) {
        CJetSchema schema = ResultSchema();
        schema.m_columns.push_back({kStreetColumn, jetText, 50});
        CJetDatabase database(nVersion);
        CJetTable& table = database.AddTable("result", schema.m_columns);
        const std::vector<std::string>& stored = LocationsOf(nVersion).m_stored;
        for (size_t i = 0; i < stored.size(); i++)
            table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(i + 1)}, {"Location", stored[i]},
                                            {kStreetColumn, "Bahnhofstra\xc3\x9f" "e"}}));
        database.Write(strPath);
    }
    std::vector<CTextRow> Read(const std::string& strConnect, const char* pszSql) {
        COdbcSession session;
        EXPECT_TRUE(SQL_SUCCEEDED(session.Connect(strConnect))) << session.ConnectionDiagnostic();
        EXPECT_TRUE(SQL_SUCCEEDED(session.Execute(pszSql))) << session.StatementDiagnostic();
        return session.FetchAllText();
    }
    std::vector<CTextRow> Locations(const std::string& strExtra, const char* pszSql) {
        return Read(COdbcSession::ModuleConnectString(FixturePath("codepage.mdb", GetParam())) + strExtra, pszSql);
    }
};

INSTANTIATE_TEST_SUITE_P(, ClientCodePage, kJetVersions, JetVersionName);

TEST_P(ClientCodePage, IsWindows1252FromTheDriverSection) {
    EXPECT_EQ(Locations("", "SELECT Location FROM result ORDER BY Sequence"), LocationsOf(GetParam()).m_in1252);
}

TEST_P(ClientCodePage, CanBeChosenInTheConnectionString) {
    EXPECT_EQ(Locations(";AnsiCodePage=1250", "SELECT Location FROM result ORDER BY Sequence"),
              LocationsOf(GetParam()).m_in1250);
}

TEST_P(ClientCodePage, AppliesToTheStatementText) {
    EXPECT_EQ(Locations("", "SELECT Sequence FROM result WHERE Location = 'Gr\xfcnzell'"),
              (std::vector<CTextRow>{{"1"}}));
}

TEST_P(ClientCodePage, AppliesToColumnNames) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(FixturePath("codepage.mdb", GetParam())))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT * FROM result WHERE Sequence = 1")));
    SQLSMALLINT nColumns = 0;
    SQLNumResultCols(session.m_stmt, &nColumns);
    SQLCHAR szName[64] = {};
    SQLSMALLINT nLength = 0;
    ASSERT_EQ(SQLDescribeCol(session.m_stmt, nColumns, szName, sizeof szName, &nLength, nullptr, nullptr, nullptr,
                             nullptr), SQL_SUCCESS);
    EXPECT_STREQ((char*)szName, "Stra\xdf" "e");
    EXPECT_EQ(nLength, 6);
    EXPECT_EQ(Locations("", "SELECT [Stra\xdf" "e] FROM result WHERE Sequence = 1"),
              (std::vector<CTextRow>{{"Bahnhofstra\xdf" "e"}}));
}

// A user's folder such as "Grünzell": the path arrives in the client's code page.
TEST_P(ClientCodePage, AppliesToTheDatabasePath) {
    std::string strFolder = FixturePath(std::string("Gr\xc3\xbcnzell-") + JetVersionName({GetParam(), 0}));
    mkdir(strFolder.c_str(), 0755);
    WriteList(GetParam(), strFolder + "/~result.mdb");
    std::string strClientPath = testing::TempDir() + "Gr\xfcnzell-" + JetVersionName({GetParam(), 0}) + "/~result.mdb";
    EXPECT_EQ(Read(COdbcSession::ModuleConnectString(strClientPath), "SELECT Location FROM result WHERE Sequence = 1"),
              (std::vector<CTextRow>{{"Gr\xfcnzell"}}));
}

// Jet 4 keeps a text as plain UCS-2 or compressed (one byte a character,
// with runs of two-byte characters between 0 bytes, as Access writes a text
// that mixes scripts); each reaches clients of one-byte, two-byte and UTF-8
// code pages with the characters the code page has, '?' for each other.
TEST(ClientCodePages, GetEveryFormOfJet4Text) {
    const char* const kMixedPlaceholder = "\xd0\xa0\xd0\xb0\xd0\xb4\xd0\xb8\xd0\xbe 123456";   // Радио 123456
    const std::vector<std::string> stored = {
        "Lake Road", "Gr\xc3\xbcnzell", "Funk \xf0\x9f\x93\xbb", "\xe8\x8a\xb1\xe7\x81\xab", kMixedPlaceholder};
    CJetSchema schema = ResultSchema();
    CJetDatabase database(jetVersion4);
    CJetTable& table = database.AddTable("result", schema.m_columns);
    for (size_t i = 0; i < stored.size(); i++)
        table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(i + 1)}, {"Location", stored[i]}}));
    std::vector<uint8_t> bytes = database.Build();
    // The placeholder's 24 bytes of UCS-2 become "Grünzell Радио!" compressed: FF FE, "Grünzell ",
    // 0, Радио in two bytes a character, 0, "!".
    const std::vector<uint8_t> placeholder = {0x20, 0x04, 0x30, 0x04, 0x34, 0x04, 0x38, 0x04, 0x3e, 0x04, 0x20, 0x00,
                                              0x31, 0x00, 0x32, 0x00, 0x33, 0x00, 0x34, 0x00, 0x35, 0x00, 0x36, 0x00};
    const std::vector<uint8_t> mixed = {0xff, 0xfe, 'G', 'r', 0xfc, 'n', 'z', 'e', 'l', 'l', ' ', 0x00, 0x20, 0x04,
                                        0x30, 0x04, 0x34, 0x04, 0x38, 0x04, 0x3e, 0x04, 0x00, '!'};
    auto at = std::search(bytes.begin(), bytes.end(), placeholder.begin(), placeholder.end());
    ASSERT_NE(at, bytes.end());
    std::copy(mixed.begin(), mixed.end(), at);
    const std::string strPath = FixturePath("textforms.mdb");
    std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());

    const struct {
        int nCodePage;
        std::vector<CTextRow> expected;
    } cases[] = {
        {1252, {{"Lake Road"}, {"Gr\xfcnzell"}, {"Funk ?"}, {"??"}, {"Gr\xfcnzell ?????" "!"}}},
        {1251, {{"Lake Road"}, {"Gr?nzell"}, {"Funk ?"}, {"??"}, {"Gr?nzell \xd0\xe0\xe4\xe8\xee!"}}},
        {932, {{"Lake Road"}, {"Gr?nzell"}, {"Funk ?"}, {"\x89\xd4\x89\xce"},
               {"Gr?nzell \x84Q\x84p\x84t\x84y\x84\x80!"}}},
        {65001, {{"Lake Road"}, {"Gr\xc3\xbcnzell"}, {"Funk \xf0\x9f\x93\xbb"}, {"\xe8\x8a\xb1\xe7\x81\xab"},
                 {"Gr\xc3\xbcnzell \xd0\xa0\xd0\xb0\xd0\xb4\xd0\xb8\xd0\xbe!"}}},
    };
    for (const auto& c : cases) {
        COdbcSession session;
        ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath) +
                                                  ";AnsiCodePage=" + std::to_string(c.nCodePage))))
            << c.nCodePage << ": " << session.ConnectionDiagnostic();
        ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Location FROM result ORDER BY Sequence")))
            << c.nCodePage << ": " << session.StatementDiagnostic();
        EXPECT_EQ(session.FetchAllText(), c.expected) << "code page " << c.nCodePage;
    }
}

}  // namespace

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
        {"Z\xc3\xbcrich", "\xc5\x81\xc3\xb3" "d\xc5\xba", "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1"},  // Łódź, Αθήνα
        {{"Z\xfcrich"}, {"?\xf3" "d?"}, {"?????"}},
        {{"Z\xfcrich"}, {"\xa3\xf3" "d\x9f"}, {"?????"}}};
    static const CLocations jet3 = {
        {"Z\xc3\xbcrich", "\xc5\x92uvre \xe2\x82\xac", "\xc3\x86r\xc3\xb8"},    // Œuvre €, Ærø
        {{"Z\xfcrich"}, {"\x8cuvre \x80"}, {"\xc6r\xf8"}},
        {{"Z\xfcrich"}, {"?uvre \x80"}, {"?r?"}}};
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
    EXPECT_EQ(Locations("", "SELECT Sequence FROM result WHERE Location = 'Z\xfcrich'"),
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

// A user's folder such as "Zürich": the path arrives in the client's code page.
TEST_P(ClientCodePage, AppliesToTheDatabasePath) {
    std::string strFolder = FixturePath(std::string("Z\xc3\xbcrich-") + JetVersionName({GetParam(), 0}));
    mkdir(strFolder.c_str(), 0755);
    WriteList(GetParam(), strFolder + "/~result.mdb");
    std::string strClientPath = testing::TempDir() + "Z\xfcrich-" + JetVersionName({GetParam(), 0}) + "/~result.mdb";
    EXPECT_EQ(Read(COdbcSession::ModuleConnectString(strClientPath), "SELECT Location FROM result WHERE Sequence = 1"),
              (std::vector<CTextRow>{{"Z\xfcrich"}}));
}

// Jet 4 keeps a text as plain UCS-2 or compressed (one byte a character,
// with runs of two-byte characters between 0 bytes, as Access writes a text
// that mixes scripts); each reaches clients of one-byte, two-byte and UTF-8
// code pages with the characters the code page has, '?' for each other.
TEST(ClientCodePages, GetEveryFormOfJet4Text) {
    const char* const kMixedPlaceholder = "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 12345";   // Москва 12345
    const std::vector<std::string> stored = {
        "Lake Road", "Z\xc3\xbcrich", "Funk \xf0\x9f\x93\xbb", "\xe6\x9d\xb1\xe4\xba\xac", kMixedPlaceholder};
    CJetSchema schema = ResultSchema();
    CJetDatabase database(jetVersion4);
    CJetTable& table = database.AddTable("result", schema.m_columns);
    for (size_t i = 0; i < stored.size(); i++)
        table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(i + 1)}, {"Location", stored[i]}}));
    std::vector<uint8_t> bytes = database.Build();
    // The placeholder's 24 bytes of UCS-2 become "Zürich Москва!" compressed: FF FE, "Zürich ",
    // 0, Москва in two bytes a character, 0, "!".
    const std::vector<uint8_t> placeholder = {0x1c, 0x04, 0x3e, 0x04, 0x41, 0x04, 0x3a, 0x04, 0x32, 0x04, 0x30,
                                              0x04, 0x20, 0x00, 0x31, 0x00, 0x32, 0x00, 0x33, 0x00, 0x34, 0x00, 0x35, 0x00};
    const std::vector<uint8_t> mixed = {0xff, 0xfe, 'Z', 0xfc, 'r', 'i', 'c', 'h', ' ', 0x00, 0x1c, 0x04, 0x3e, 0x04,
                                        0x41, 0x04, 0x3a, 0x04, 0x32, 0x04, 0x30, 0x04, 0x00, '!'};
    auto at = std::search(bytes.begin(), bytes.end(), placeholder.begin(), placeholder.end());
    ASSERT_NE(at, bytes.end());
    std::copy(mixed.begin(), mixed.end(), at);
    const std::string strPath = FixturePath("textforms.mdb");
    std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());

    const struct {
        int nCodePage;
        std::vector<CTextRow> expected;
    } cases[] = {
        {1252, {{"Lake Road"}, {"Z\xfcrich"}, {"Funk ?"}, {"??"}, {"Z\xfcrich ?????" "?!"}}},
        {1251, {{"Lake Road"}, {"Z?rich"}, {"Funk ?"}, {"??"}, {"Z?rich \xcc\xee\xf1\xea\xe2\xe0!"}}},
        {932, {{"Lake Road"}, {"Z?rich"}, {"Funk ?"}, {"\x93\x8c\x8b\x9e"},
               {"Z?rich \x84M\x84\x80\x84\x83\x84{\x84r\x84p!"}}},
        {65001, {{"Lake Road"}, {"Z\xc3\xbcrich"}, {"Funk \xf0\x9f\x93\xbb"}, {"\xe6\x9d\xb1\xe4\xba\xac"},
                 {"Z\xc3\xbcrich \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0!"}}},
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

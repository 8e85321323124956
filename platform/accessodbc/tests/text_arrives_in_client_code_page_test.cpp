// Texts reach the client in its ANSI code page (AnsiCodePage of the driver's
// section, 1252 in the project's odbcinst.ini), and the SQL text is read in it.
#include "odbc_session.h"

namespace {

class ClientCodePage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CJetSchema schema = ResultSchema();
        CJetDatabase database;
        CJetTable& table = database.AddTable("result", schema.m_columns);
        table.AddRow(ResultRow(schema, {{"Sequence", "1"}, {"Location", "Z\xc3\xbcrich"}}));
        table.AddRow(ResultRow(schema, {{"Sequence", "2"}, {"Location", "\xc5\x81\xc3\xb3" "d\xc5\xba"}}));  // Łódź
        table.AddRow(ResultRow(schema, {{"Sequence", "3"}, {"Location", "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1"}}));
        database.Write(FixturePath("codepage.mdb"));
    }
    std::vector<CTextRow> Locations(const std::string& strExtra, const char* pszSql) {
        COdbcSession session;
        EXPECT_TRUE(SQL_SUCCEEDED(
            session.Connect(COdbcSession::ModuleConnectString(FixturePath("codepage.mdb")) + strExtra)))
            << session.ConnectionDiagnostic();
        EXPECT_TRUE(SQL_SUCCEEDED(session.Execute(pszSql))) << session.StatementDiagnostic();
        return session.FetchAllText();
    }
};

TEST_F(ClientCodePage, IsWindows1252FromTheDriverSection) {
    EXPECT_EQ(Locations("", "SELECT Location FROM result ORDER BY Sequence"),
              (std::vector<CTextRow>{{"Z\xfcrich"}, {"?\xf3" "d?"}, {"?????"}}));
}

TEST_F(ClientCodePage, CanBeChosenInTheConnectionString) {
    EXPECT_EQ(Locations(";AnsiCodePage=1250", "SELECT Location FROM result ORDER BY Sequence"),
              (std::vector<CTextRow>{{"Z\xfcrich"}, {"\xa3\xf3" "d\x9f"}, {"?????"}}));
}

TEST_F(ClientCodePage, AppliesToTheStatementText) {
    EXPECT_EQ(Locations("", "SELECT Sequence FROM result WHERE Location = 'Z\xfcrich'"),
              (std::vector<CTextRow>{{"1"}}));
}

}  // namespace

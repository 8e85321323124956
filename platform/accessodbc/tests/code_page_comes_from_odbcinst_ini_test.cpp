// The client's code page is the AnsiCodePage of the driver's section in
// odbcinst.ini. A program of its own: unixODBC reads ODBCSYSINI once per process.
#include "odbc_session.h"

#include <sys/stat.h>

namespace {

TEST(CodePageSetting, IsReadFromTheDriversSectionOfOdbcinstIni) {
    std::string strSysIni = FixturePath("sysini1250");
    mkdir(strSysIni.c_str(), 0755);
    std::ofstream(strSysIni + "/odbcinst.ini") << "[Access 1250]\nDriver=" ACCESS_DRIVER_LIB "\nAnsiCodePage=1250\n";
    std::ofstream(strSysIni + "/odbc.ini") << "";
    CJetSchema schema = ResultSchema();
    CJetDatabase database;
    database.AddTable("result", schema.m_columns)
        .AddRow(ResultRow(schema, {{"Location", "\xc5\x81\xc3\xb3\xc5\xbamierz"}}));   // Łóźmierz
    database.Write(FixturePath("codepage1250.mdb"));

    COdbcSession session(strSysIni.c_str());
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect("DRIVER={Access 1250};DBQ=" + FixturePath("codepage1250.mdb"))))
        << session.ConnectionDiagnostic();
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Location FROM result"))) << session.StatementDiagnostic();
    EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{"\xa3\xf3\x9fmierz"}}));
}

}  // namespace

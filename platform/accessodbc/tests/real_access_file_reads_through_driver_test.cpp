// Monitor.mdb, written by the Access engine: queries of the module's shape,
// with Long, Numeric, Text, Boolean and Date/Time columns.
#include "odbc_session.h"

namespace {

// Each test gets a fresh instance, so it has its own connection to the file, which the session's
// destructor closes when the test ends.
class RealAccessFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. Testing the file first makes
        // a missing download show as that, not as a connection error.
        ASSERT_TRUE(std::ifstream(MONITOR_MDB).good())
            << MONITOR_MDB << " is missing: the build fetches it with apt-get download mrtg-contrib";
        ASSERT_TRUE(SQL_SUCCEEDED(m_session.Connect(COdbcSession::ModuleConnectString(MONITOR_MDB))))
            << m_session.ConnectionDiagnostic();
    }
    COdbcSession m_session;
};

TEST_F(RealAccessFile, CountsRowsWithANotInCondition) {
    ASSERT_TRUE(SQL_SUCCEEDED(m_session.Execute(
        "SELECT count(*) from Monitor_Authenticate where [EMail_Address] not in ('a@b.c', 'd@e.f')")))
        << m_session.StatementDiagnostic();
    EXPECT_EQ(m_session.FetchAllText(), (std::vector<CTextRow>{{"1"}}));
    // The same table and column in lower case: names must match whatever their case. The listed
    // value is that of the row counted above, so the count falls from 1 to 0.
    ASSERT_TRUE(SQL_SUCCEEDED(m_session.Execute(
        "SELECT count(*) from monitor_authenticate where [email_address] not in ('NOBODY@sunnyline.co.za')")));
    EXPECT_EQ(m_session.FetchAllText(), (std::vector<CTextRow>{{"0"}}));
}

TEST_F(RealAccessFile, RowQueryGivesEveryColumnWithItsType) {
    ASSERT_TRUE(SQL_SUCCEEDED(m_session.Execute(
        "SELECT * from Monitor_Authenticate where [LinePassword] not in ('x', 'y')")))
        << m_session.StatementDiagnostic();
    // The size is the ODBC column size: decimal digits for the numbers, characters for the texts,
    // and 19 for a timestamp written as yyyy-mm-dd hh:mm:ss.
    struct { const char* pszName; SQLSMALLINT nType; SQLULEN nSize; } expected[] = {
        {"ID", SQL_INTEGER, 10},          {"LineNumber", SQL_NUMERIC, 18}, {"LinePassword", SQL_VARCHAR, 8},
        {"LineSpeed", SQL_NUMERIC, 18},   {"EMail_Address", SQL_VARCHAR, 50}, {"Graph_Day", SQL_BIT, 1},
        {"Graph_Week", SQL_BIT, 1},       {"Graph_Month", SQL_BIT, 1},     {"Graph_Year", SQL_BIT, 1},
        {"Graph_EMail", SQL_BIT, 1},      {"LastVisit", SQL_TYPE_TIMESTAMP, 19}, {"Comment", SQL_VARCHAR, 255}};
    for (SQLUSMALLINT c = 1; c <= 12; c++) {
        SQLCHAR szName[64];
        SQLSMALLINT nType = 0, nNameLength = 0;
        SQLULEN nSize = 0;
        SQLDescribeCol(m_session.m_stmt, c, szName, sizeof szName, &nNameLength, &nType, &nSize, nullptr, nullptr);
        EXPECT_STREQ((char*)szName, expected[c - 1].pszName);
        EXPECT_EQ(nType, expected[c - 1].nType) << szName;
        EXPECT_EQ(nSize, expected[c - 1].nSize) << szName;
    }
    ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
    SQLINTEGER nId = 0;
    double dLineNumber = 0;
    // 9 is no value of a bit, so a call that succeeds without writing its result fails the checks
    // below.
    unsigned char bDay = 9, bMail = 9;
    SQL_TIMESTAMP_STRUCT visit{};
    // These C types have a fixed length, so the buffer length may be 0. Columns are read in
    // ascending order, the order every ODBC driver must support.
    EXPECT_EQ(SQLGetData(m_session.m_stmt, 1, SQL_C_SLONG, &nId, 0, nullptr), SQL_SUCCESS);
    EXPECT_EQ(SQLGetData(m_session.m_stmt, 2, SQL_C_DOUBLE, &dLineNumber, 0, nullptr), SQL_SUCCESS);
    EXPECT_EQ(SQLGetData(m_session.m_stmt, 6, SQL_C_BIT, &bDay, 0, nullptr), SQL_SUCCESS);
    EXPECT_EQ(SQLGetData(m_session.m_stmt, 10, SQL_C_BIT, &bMail, 0, nullptr), SQL_SUCCESS);
    EXPECT_EQ(SQLGetData(m_session.m_stmt, 11, SQL_C_TYPE_TIMESTAMP, &visit, sizeof visit, nullptr), SQL_SUCCESS);
    EXPECT_EQ(nId, 1);
    EXPECT_EQ(dLineNumber, 1234567890.0);
    EXPECT_EQ(bDay, 1);
    EXPECT_EQ(bMail, 0);
    EXPECT_EQ(visit.year, 2000);
    EXPECT_EQ(visit.month, 6);
    EXPECT_EQ(visit.day, 17);
    EXPECT_EQ(visit.hour, 20);
    EXPECT_EQ(visit.minute, 36);
    EXPECT_EQ(visit.second, 24);

    // A text read in pieces, as a client with a small buffer does.
    char szPiece[21];
    SQLLEN nIndicator = 0;
    std::string strComment;
    SQLRETURN rc;
    // Each call continues where the last one stopped and gives up to 20 characters and a
    // terminator. The 66 characters here come as 20, 20, 20 and 6, then SQL_NO_DATA ends the loop.
    while ((rc = SQLGetData(m_session.m_stmt, 12, SQL_C_CHAR, szPiece, sizeof szPiece, &nIndicator)) !=
           SQL_NO_DATA) {
        // A cut piece returns SQL_SUCCESS_WITH_INFO, which passes here; an error ends the test
        // instead of looping on.
        ASSERT_TRUE(SQL_SUCCEEDED(rc));
        strComment += szPiece;
    }
    EXPECT_EQ(strComment, "Example Circuit Added For Monitor Example To Potential New Clients");
    EXPECT_EQ(SQLFetch(m_session.m_stmt), SQL_NO_DATA);
}

}  // namespace

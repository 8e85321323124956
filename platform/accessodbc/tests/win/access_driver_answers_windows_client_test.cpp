// The driver seen from a Windows program, as the module's CDatabase sees it:
// plain ODBC calls through Wine's odbc32.dll, Z:\ and C:\ paths, the cursor
// library, text in Windows-1252 and diagnostics.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../odbc_diagnostic.h"

namespace {

// The tests open a list by its Windows path, run ANSI statements on it and check the rows that
// come back. The fixture owns one environment, one connection and one current statement; Connect
// must succeed before Execute, and FetchCount or the test's own bindings then read the result.
// Tests that need a particular path first copy a database to the temporary folder. Connect and
// Execute return the ODBC result unchecked, so each test decides whether success or failure is
// right.
const char* kCountQuery =
    "SELECT count(*) from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
// Its condition must stay the same as in kCountQuery, because tests compare the number of rows
// read here with that count.
const char* kRowQuery =
    "SELECT * from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";

class WindowsClient : public ::testing::Test {
protected:
    void SetUp() override {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // Has to precede the connection's allocation: the driver manager refuses a connection
        // handle while no ODBC version is set.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    }
    void TearDown() override {
        // Handles go in reverse order of their making, since a connection must be disconnected
        // before it is freed, and freed before its environment. The statement is still null when a
        // test executed nothing.
        if (m_stmt) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    SQLRETURN Connect(const std::string& strPath) {
        std::string strConnect = "DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=" + strPath;
        return SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)strConnect.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                SQL_DRIVER_NOPROMPT);
    }
    SQLRETURN Execute(const char* pszSql) {
        // Dropping the old statement ends its cursor and its column bindings with it, so columns
        // must be bound again after each Execute.
        if (m_stmt) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
        return SQLExecDirect(m_stmt, (SQLCHAR*)pszSql, SQL_NTS);
    }
    // Bound, not read with SQLGetData: the cursor library fetches only into
    // bound columns (SL009 otherwise), as the Windows one does, and unixODBC's
    // copies a value only to a column bound with a length indicator.
    long FetchCount() {
        // No count is negative, so -1 tells a failed fetch from an empty list.
        SQLINTEGER nCount = -1;
        SQLLEN nIndicator = 0;
        SQLBindCol(m_stmt, 1, SQL_C_SLONG, &nCount, 0, &nIndicator);
        bool bFetched = SQL_SUCCEEDED(SQLFetch(m_stmt));
        // The bound variables are locals of this function; a later fetch on the statement would
        // otherwise write to them after they are gone.
        SQLFreeStmt(m_stmt, SQL_UNBIND);
        return bFetched ? nCount : -1;
    }
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

TEST_F(WindowsClient, ReadsTheSampleListByItsZDrivePathThroughTheCursorLibrary) {
    // Must be set before connecting, as the driver manager decides then whether to load the cursor
    // library.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_ODBC_CURSORS, (SQLPOINTER)SQL_CUR_USE_ODBC, 0);
    ASSERT_TRUE(SQL_SUCCEEDED(Connect(SAMPLE_LIST_WINE))) << DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    ASSERT_TRUE(SQL_SUCCEEDED(Execute(kCountQuery))) << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    long nCount = FetchCount();
    // Only a lower bound; the exact check is that the row query below yields just as many rows.
    EXPECT_GE(nCount, 2000);

    ASSERT_TRUE(SQL_SUCCEEDED(Execute(kRowQuery))) << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    SQLSMALLINT nColumns = 0;
    SQLNumResultCols(m_stmt, &nColumns);
    ASSERT_EQ(nColumns, 44);
    float fSequence = 0;
    char szBand[256] = "";
    SQLLEN nSequence = 0, nBand = 0;
    SQLBindCol(m_stmt, 1, SQL_C_FLOAT, &fSequence, 0, &nSequence);
    SQLBindCol(m_stmt, 2, SQL_C_CHAR, szBand, sizeof szBand, &nBand);
    long nRows = 0;
    while (SQL_SUCCEEDED(SQLFetch(m_stmt))) nRows++;
    EXPECT_EQ(nRows, nCount);

    // 0xfc is ü in Windows-1252: the driver has to read it in the statement and give it back in
    // the value.
    ASSERT_TRUE(SQL_SUCCEEDED(Execute("SELECT Location FROM result WHERE Location = 'Gr\xfcnzell'")))
        << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    char szLocation[256] = "";
    SQLLEN nLocation = 0;
    SQLBindCol(m_stmt, 1, SQL_C_CHAR, szLocation, sizeof szLocation, &nLocation);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_stmt))) << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    EXPECT_STREQ(szLocation, "Gr\xfcnzell");
}

// As the module does: a second statement counts while the first reads; a
// statement closed, dropped or left with rows unread, as when the window
// closes in the middle of a load, leaves the connection reading whole lists.
TEST_F(WindowsClient, CountsWhileAnotherStatementReadsAndClosesAReadingStatement) {
    // The cursor library is not asked for here, so the driver itself has to keep several
    // statements apart on one connection.
    ASSERT_TRUE(SQL_SUCCEEDED(Connect(SAMPLE_LIST_WINE))) << DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    ASSERT_TRUE(SQL_SUCCEEDED(Execute(kRowQuery))) << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    float fSequence = 0;
    SQLLEN nSequence = 0;
    SQLBindCol(m_stmt, 1, SQL_C_FLOAT, &fSequence, 0, &nSequence);
    long nRows = 0;
    // The five rows stay counted in nRows, so the rest read after the second statement must bring
    // the sum to nCount exactly; a lost or restarted position would show.
    for (; nRows < 5; nRows++) ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_stmt)));
    SQLHSTMT count = SQL_NULL_HSTMT, unread = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &count);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(count, (SQLCHAR*)kCountQuery, SQL_NTS)));
    SQLINTEGER nCount = -1;
    SQLLEN nIndicator = 0;
    SQLBindCol(count, 1, SQL_C_SLONG, &nCount, 0, &nIndicator);
    ASSERT_EQ(SQLFetch(count), SQL_SUCCESS);
    // A count is a single row, so the second fetch must find the end.
    EXPECT_EQ(SQLFetch(count), SQL_NO_DATA);
    SQLFreeHandle(SQL_HANDLE_STMT, count);
    while (SQL_SUCCEEDED(SQLFetch(m_stmt))) nRows++;
    EXPECT_EQ(nRows, nCount);

    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &unread);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(unread, (SQLCHAR*)kRowQuery, SQL_NTS)));
    // SQL_CLOSE ends the cursor but keeps the bindings, so fSequence is still bound when the
    // statement runs again.
    SQLFreeStmt(m_stmt, SQL_CLOSE);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(m_stmt, (SQLCHAR*)kRowQuery, SQL_NTS)));
    for (int i = 0; i < 10; i++) ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_stmt)));
    SQLFreeStmt(m_stmt, SQL_CLOSE);
    // SQL_DROP frees the handle itself, none of its rows fetched; unread must not be used after
    // this.
    SQLFreeStmt(unread, SQL_DROP);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(m_stmt, (SQLCHAR*)kRowQuery, SQL_NTS)));
    // Counted anew: the statement closed after ten rows must start again at the first, not go on
    // at the eleventh.
    nRows = 0;
    while (SQL_SUCCEEDED(SQLFetch(m_stmt))) nRows++;
    EXPECT_EQ(nRows, nCount);
    // Disconnecting in the middle of a read ends it too.
    ASSERT_TRUE(SQL_SUCCEEDED(Execute(kRowQuery)));
    // TearDown follows at once and meets the statement with its rows unread.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_stmt)));
}

TEST_F(WindowsClient, FindsACDrivePathWhoseCaseDiffersFromTheDisk) {
    char szTemp[MAX_PATH];
    // The path ends in a backslash, so a folder's name can be appended directly.
    GetTempPathA(sizeof szTemp, szTemp);
    std::string strFolder = std::string(szTemp) + "AccessDriverTest";
    // The result is ignored because the folder may be there from an earlier run; if it could not
    // be made, CopyFileA fails below.
    CreateDirectoryA(strFolder.c_str(), nullptr);
    std::string strCopy = strFolder + "\\Monitor.mdb";
    ASSERT_TRUE(CopyFileA(MONITOR_MDB_WINE, strCopy.c_str(), FALSE)) << GetLastError();
    // Makes sure that the test covers a C: path; a temporary folder on another drive would prove
    // something else.
    ASSERT_EQ(strCopy.compare(0, 2, "C:"), 0) << strCopy;
    std::string strUpper = strCopy;
    // Changes the whole path in place, so folder and file both differ in case from the names just
    // created, as MONITOR.MDB from Monitor.mdb.
    CharUpperA(&strUpper[0]);
    ASSERT_TRUE(SQL_SUCCEEDED(Connect(strUpper))) << strUpper << ": " << DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    ASSERT_TRUE(SQL_SUCCEEDED(Execute(
        "SELECT count(*) from Monitor_Authenticate where [EMail_Address] not in ('a@b.c')")))
        << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    EXPECT_EQ(FetchCount(), 1);
}

// A user's folder such as "Grünzell": the ANSI path in Windows-1252 reaches the file.
TEST_F(WindowsClient, OpensAListInAFolderWithANonAsciiName) {
    char szTemp[MAX_PATH];
    GetTempPathA(sizeof szTemp, szTemp);
    // The same bytes go to CreateDirectoryA, CopyFileA and the connection string, so the driver
    // must read the path in the code page that Windows used to make the folder.
    std::string strFolder = std::string(szTemp) + "Gr\xfcnzell";
    CreateDirectoryA(strFolder.c_str(), nullptr);
    std::string strCopy = strFolder + "\\~result.mdb";
    ASSERT_TRUE(CopyFileA(SAMPLE_LIST_WINE, strCopy.c_str(), FALSE)) << GetLastError();
    ASSERT_TRUE(SQL_SUCCEEDED(Connect(strCopy))) << strCopy << ": " << DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    ASSERT_TRUE(SQL_SUCCEEDED(Execute(kCountQuery))) << DiagnosticText(SQL_HANDLE_STMT, m_stmt);
    EXPECT_GE(FetchCount(), 2000);
}

TEST_F(WindowsClient, GetsTheDriversDiagnosticForAMissingFile) {
    EXPECT_EQ(Connect("C:\\no such folder\\~result.mdb"), SQL_ERROR);
    // Read before any other call on the connection, since the next ODBC call on a handle clears
    // its diagnostics.
    std::string strDiagnostic = DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    // Searched for, not compared whole, because other text may surround the driver's message.
    EXPECT_NE(strDiagnostic.find("Could not find file 'C:\\no such folder\\~result.mdb'."), std::string::npos)
        << strDiagnostic;
}

}  // namespace

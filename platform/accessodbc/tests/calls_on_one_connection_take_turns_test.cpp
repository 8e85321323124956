// A client that calls the driver itself (no driver manager serialises its
// calls) from two threads on one statement handle, or disconnects while
// another thread fetches: each call holds the connection's lock, so the calls
// take turns and every value handed out is a whole one of the table.
#include "odbc_session.h"

#include <thread>

namespace {

const int kRows = 3000;

// Whether szLocation is one of the list's "Grünzell <n>" (in the client's code page).
bool IsWholeLocation(const char* pszLocation) {
    const std::string strPrefix = "Gr\xfcnzell ";
    if (strncmp(pszLocation, strPrefix.c_str(), strPrefix.size()) != 0) return false;
    char* pEnd = nullptr;
    long n = strtol(pszLocation + strPrefix.size(), &pEnd, 10);
    return *pEnd == 0 && n >= 0 && n < kRows;
}

// Executes, fetches and reads on the one statement, nPasses times. The other
// thread's calls come between any two: a fetch may find no cursor and a read
// no row then (24000), or the value read already by the other (no data), but
// never a broken value.
void UseTheStatement(SQLHSTMT stmt, int nPasses, int& nWhole, int& nBroken) {
    for (int nPass = 0; nPass < nPasses; nPass++) {
        if (SQLExecDirect(stmt, (SQLCHAR*)"SELECT Location FROM result", SQL_NTS) != SQL_SUCCESS) nBroken++;
        for (int i = 0; i < 200; i++) {
            SQLRETURN rc = SQLFetch(stmt);
            if (rc == SQL_NO_DATA) break;
            char szLocation[64] = "";
            SQLLEN nIndicator = 0;
            if (rc == SQL_SUCCESS) rc = SQLGetData(stmt, 1, SQL_C_CHAR, szLocation, sizeof szLocation, &nIndicator);
            if (rc == SQL_SUCCESS) (IsWholeLocation(szLocation) ? nWhole : nBroken)++;
            else if (rc != SQL_ERROR && rc != SQL_NO_DATA) nBroken++;
        }
    }
}

class CallsOnOneConnection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ConnectToNumberedList(m_session, m_file.Path(), kRows));
        ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, m_session.m_dbc, &m_session.m_stmt), SQL_SUCCESS);
    }

    CProcessFixture m_file{"turns.mdb"};
    COdbcSession m_session;
};

TEST_F(CallsOnOneConnection, OfTwoThreadsOnOneStatementTakeTurns) {
    int nWhole[2] = {}, nBroken[2] = {};
    std::thread other(UseTheStatement, m_session.m_stmt, 30, std::ref(nWhole[1]), std::ref(nBroken[1]));
    UseTheStatement(m_session.m_stmt, 30, nWhole[0], nBroken[0]);
    other.join();
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(nBroken[i], 0) << "thread " << i;
        EXPECT_GT(nWhole[i], 0) << "thread " << i;
    }
}

// The fetch of a rowset of every row is one call; the disconnect that
// comes while it runs waits for it, and then frees the statement.
TEST_F(CallsOnOneConnection, DisconnectWaitsForAFetchUnderWay) {
    const SQLHSTMT stmt = m_session.m_stmt;
    std::vector<char> locations((size_t)kRows * 32);
    std::vector<SQLLEN> indicators(kRows, 0);
    SQLULEN nFetched = 0;
    ASSERT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)kRows, 0), SQL_SUCCESS);
    ASSERT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &nFetched, 0), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(stmt, 1, SQL_C_CHAR, locations.data(), 32, indicators.data()), SQL_SUCCESS);
    ASSERT_EQ(SQLExecDirect(stmt, (SQLCHAR*)"SELECT Location FROM result", SQL_NTS), SQL_SUCCESS);
    // The first row's indicator is written inside the fetch, under the lock.
    std::thread disconnect([&] {
        while (__atomic_load_n(&indicators[0], __ATOMIC_ACQUIRE) == 0) std::this_thread::yield();
        SQLDisconnect(m_session.m_dbc);
    });
    SQLRETURN rc = SQLFetch(stmt);
    disconnect.join();
    m_session.m_stmt = SQL_NULL_HSTMT;     // freed with the connection
    ASSERT_EQ(rc, SQL_SUCCESS);
    ASSERT_EQ(nFetched, (SQLULEN)kRows);
    for (int i = 0; i < kRows; i++) EXPECT_TRUE(IsWholeLocation(&locations[i * 32u])) << i;
}

}  // namespace

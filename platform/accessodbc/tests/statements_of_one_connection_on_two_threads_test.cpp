// Two threads read the list through two statements of one connection at the
// same time, as an ODBC client may: each gets every row, whole.
#include "odbc_session.h"

#include <thread>

namespace {

const int kRows = 3000;
const int kPasses = 20;

// Reads the row query kPasses times on its own statement; the rows it read
// whole (Location as the row's Sequence says) in nGood, of nRead.
void ReadRows(SQLHDBC dbc, int& nRead, int& nGood) {
    nRead = nGood = 0;
    for (int nPass = 0; nPass < kPasses; nPass++) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT Sequence, Location FROM result", SQL_NTS))) {
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                char szSequence[32] = "", szLocation[64] = "";
                SQLLEN nIndicator = 0;
                SQLGetData(stmt, 1, SQL_C_CHAR, szSequence, sizeof szSequence, &nIndicator);
                SQLGetData(stmt, 2, SQL_C_CHAR, szLocation, sizeof szLocation, &nIndicator);
                nRead++;
                if (std::string(szLocation) == std::string("Gr\xfcnzell ") + szSequence) nGood++;
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
}

TEST(OneConnection, ServesTwoThreadsAtOnce) {
    const std::string strPath = FixturePath("twothreads.mdb");
    WriteNumberedList(strPath, kRows);
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
        << session.ConnectionDiagnostic();
    int nRead[2] = {}, nGood[2] = {};
    std::thread other(ReadRows, session.m_dbc, std::ref(nRead[1]), std::ref(nGood[1]));
    ReadRows(session.m_dbc, nRead[0], nGood[0]);
    other.join();
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(nRead[i], kPasses * kRows) << "thread " << i;
        EXPECT_EQ(nGood[i], kPasses * kRows) << "thread " << i;
    }
}

}  // namespace

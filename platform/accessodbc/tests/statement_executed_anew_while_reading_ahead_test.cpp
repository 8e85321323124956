// A client that calls the driver itself (with no driver manager to refuse
// it) may execute or prepare a statement again while its rows are read
// ahead: the reading thread ends, and the statement reads its new result.
#include "odbc_session.h"

namespace {

const int kRows = 2000;

TEST(StatementExecutedAnew, EndsTheReadingAheadOfItsLastResult) {
    const CProcessFixture file("anew.mdb");
    CJetDatabase database;
    CJetTable& table = database.AddTable("numbers", {{"Id", jetLong}});
    for (int i = 0; i < kRows; i++) table.AddRow({std::to_string(i)});
    database.Write(file.Path());
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(file.Path()))))
        << session.ConnectionDiagnostic();
    const size_t nThreadsBefore = ThreadCount();
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Id FROM numbers")));
    for (int nFetched : {0, 1, 300}) {
        for (int i = 0; i < nFetched; i++) ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS);
        ASSERT_EQ(SQLExecDirect(session.m_stmt, (SQLCHAR*)"SELECT count(*) FROM numbers", SQL_NTS), SQL_SUCCESS);
        EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{std::to_string(kRows)}})) << nFetched;
        ASSERT_EQ(SQLExecDirect(session.m_stmt, (SQLCHAR*)"SELECT Id FROM numbers", SQL_NTS), SQL_SUCCESS);
        for (int i = 0; i < nFetched; i++) ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS);
        ASSERT_EQ(SQLPrepare(session.m_stmt, (SQLCHAR*)"SELECT Id FROM numbers WHERE Id >= 1990", SQL_NTS), SQL_SUCCESS);
        EXPECT_EQ(ThreadCountSettledAt(nThreadsBefore), nThreadsBefore) << nFetched;
        ASSERT_EQ(SQLExecute(session.m_stmt), SQL_SUCCESS);
        EXPECT_EQ(session.FetchAllText().size(), 10u) << nFetched;
        ASSERT_EQ(SQLExecDirect(session.m_stmt, (SQLCHAR*)"SELECT Id FROM numbers", SQL_NTS), SQL_SUCCESS);
    }
    SQLFreeStmt(session.m_stmt, SQL_CLOSE);
    EXPECT_EQ(ThreadCountSettledAt(nThreadsBefore), nThreadsBefore);
}

}  // namespace

// The driver reads a statement's rows ahead on a thread of its own. The
// client sees the rows as it would read them one by one: in order, whole,
// with a second statement of the connection usable meanwhile; and whatever
// ends the cursor ends the reading thread with it, fetched from or not.
#include "odbc_session.h"

#include <functional>

namespace {

const int kRows = 3000;     // several times the rows the driver reads ahead

// Fetches one row; "" when there was none, else "Sequence|Location".
std::string FetchRow(SQLHSTMT stmt) {
    SQLRETURN rc = SQLFetch(stmt);
    if (!SQL_SUCCEEDED(rc)) return "";
    char szSequence[32] = "", szLocation[64] = "";
    SQLLEN nIndicator = 0;
    SQLGetData(stmt, 1, SQL_C_CHAR, szSequence, sizeof szSequence, &nIndicator);
    SQLGetData(stmt, 2, SQL_C_CHAR, szLocation, sizeof szLocation, &nIndicator);
    return std::string(szSequence) + "|" + szLocation;
}

std::string ExpectedRow(int i) { return std::to_string(i) + "|Gr\xfcnzell " + std::to_string(i); }

const char* const kSequenceQuery = "SELECT Sequence, Location FROM result";

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ConnectToNumberedList(m_session, m_file.Path(), kRows));
    }

    SQLHSTMT NewStatement() {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_session.m_dbc, &stmt);
        return stmt;
    }

    CProcessFixture m_file{"readahead.mdb"};
    COdbcSession m_session;
};

TEST_F(ReadAhead, EndsWithWhateverEndsTheCursor) {
    const size_t nThreadsBefore = ThreadCount();
    struct {
        const char* pszWhat;
        // Ends the cursor of stmt; false when it freed the statement too.
        std::function<bool(SQLHSTMT)> end;
    } cases[] = {
        {"SQLFreeStmt(SQL_CLOSE)", [](SQLHSTMT stmt) { return SQLFreeStmt(stmt, SQL_CLOSE) == SQL_SUCCESS; }},
        {"SQLCloseCursor", [](SQLHSTMT stmt) { return SQLCloseCursor(stmt) == SQL_SUCCESS; }},
        {"SQLFreeStmt(SQL_DROP)", [](SQLHSTMT stmt) { return SQLFreeStmt(stmt, SQL_DROP) != SQL_SUCCESS; }},
        {"SQLFreeHandle", [](SQLHSTMT stmt) { return SQLFreeHandle(SQL_HANDLE_STMT, stmt) != SQL_SUCCESS; }},
    };
    for (const auto& c : cases)
        for (int nFetched : {0, 1, 100, kRows - 10}) {
            const std::string strWhat = std::string(c.pszWhat) + " after " + std::to_string(nFetched) + " rows";
            SQLHSTMT stmt = NewStatement();
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)kSequenceQuery, SQL_NTS))) << strWhat;
            for (int i = 0; i < nFetched; i++) ASSERT_EQ(FetchRow(stmt), ExpectedRow(i)) << strWhat;
            bool bKept = c.end(stmt);
            EXPECT_EQ(ThreadCountSettledAt(nThreadsBefore), nThreadsBefore) << strWhat << ": a reading thread is left";
            if (!bKept) continue;
            // The statement reads the whole list again, from its first row.
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)kSequenceQuery, SQL_NTS))) << strWhat;
            int nRead = 0;
            while (FetchRow(stmt) == ExpectedRow(nRead)) nRead++;
            EXPECT_EQ(nRead, kRows) << strWhat;
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
    EXPECT_EQ(ThreadCountSettledAt(nThreadsBefore), nThreadsBefore);
}

TEST_F(ReadAhead, EndsWithTheConnection) {
    const size_t nThreadsBefore = ThreadCount();
    SQLHSTMT fetched = NewStatement(), unfetched = NewStatement();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(fetched, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    ASSERT_EQ(FetchRow(fetched), ExpectedRow(0));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(unfetched, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    EXPECT_EQ(SQLDisconnect(m_session.m_dbc), SQL_SUCCESS);
    EXPECT_EQ(ThreadCountSettledAt(nThreadsBefore), nThreadsBefore);
    // The connection opens again and reads the list whole.
    ASSERT_TRUE(SQL_SUCCEEDED(m_session.Connect(COdbcSession::ModuleConnectString(m_file.Path()))));
    ASSERT_TRUE(SQL_SUCCEEDED(m_session.Execute(kSequenceQuery)));
    EXPECT_EQ(m_session.FetchAllText().size(), (size_t)kRows);
}

// As the module does, a statement counts while another reads; and two
// statements read the list fetch by fetch in turn.
TEST_F(ReadAhead, LeavesTheOtherStatementsOfTheConnectionUsable) {
    SQLHSTMT reading = NewStatement(), other = NewStatement();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(reading, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    for (int i = 0; i < 10; i++) ASSERT_EQ(FetchRow(reading), ExpectedRow(i));
    for (int nPass = 0; nPass < 3; nPass++) {
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(other, (SQLCHAR*)"SELECT count(*) FROM result", SQL_NTS)));
        ASSERT_EQ(SQLFetch(other), SQL_SUCCESS);
        SQLINTEGER nCount = 0;
        SQLGetData(other, 1, SQL_C_SLONG, &nCount, 0, nullptr);
        EXPECT_EQ(nCount, kRows);
        EXPECT_EQ(SQLFetch(other), SQL_NO_DATA);
        SQLFreeStmt(other, SQL_CLOSE);
    }
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(other, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    for (int i = 10; i < kRows; i++) {
        ASSERT_EQ(FetchRow(reading), ExpectedRow(i));
        ASSERT_EQ(FetchRow(other), ExpectedRow(i - 10));
    }
    EXPECT_EQ(SQLFetch(reading), SQL_NO_DATA);
    for (int i = kRows - 10; i < kRows; i++) ASSERT_EQ(FetchRow(other), ExpectedRow(i));
    EXPECT_EQ(SQLFetch(other), SQL_NO_DATA);
    SQLFreeHandle(SQL_HANDLE_STMT, reading);
    SQLFreeHandle(SQL_HANDLE_STMT, other);
}

// Queries other than a scan of the table: a condition, an order, a limit
// on the rows, and a condition that skips almost every row.
TEST_F(ReadAhead, GivesTheRowsOfEveryKindOfQuery) {
    auto sequences = [&](const std::string& strSql) {
        EXPECT_TRUE(SQL_SUCCEEDED(m_session.Execute(strSql))) << strSql << ": " << m_session.StatementDiagnostic();
        std::vector<int> result;
        for (const CTextRow& row : m_session.FetchAllText()) result.push_back(std::stoi(*row[0]));
        return result;
    };
    std::vector<int> ordered(kRows), descending(kRows);
    for (int i = 0; i < kRows; i++) ordered[i] = i, descending[i] = kRows - 1 - i;
    EXPECT_EQ(sequences("SELECT Sequence FROM result"), ordered);
    EXPECT_EQ(sequences("SELECT Sequence FROM result ORDER BY Sequence DESC"), descending);
    EXPECT_EQ(sequences("SELECT Sequence FROM result WHERE Sequence = 2999 OR Sequence = 5"), (std::vector<int>{5, 2999}));
    EXPECT_EQ(sequences("SELECT Sequence FROM result WHERE Sequence < 0"), std::vector<int>());
    EXPECT_EQ(sequences("SELECT count(*) FROM result WHERE Sequence >= 1000"), std::vector<int>{kRows - 1000});

    SQLHSTMT stmt = NewStatement();
    SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)7, 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    int nRead = 0;
    while (FetchRow(stmt) == ExpectedRow(nRead)) nRead++;
    EXPECT_EQ(nRead, 7);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

// A list cut short while it is read (as its program rewrites it) gives the
// rows read before, whole and in order, then the damaged diagnostic.
TEST_F(ReadAhead, OfAListCutWhileItIsReadEndsWithTheDamage) {
    SQLHSTMT stmt = NewStatement();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)kSequenceQuery, SQL_NTS)));
    int nRead = 0;
    for (; nRead < 10; nRead++) ASSERT_EQ(FetchRow(stmt), ExpectedRow(nRead));
    CJetDatabase empty;
    empty.AddTable("result", ResultSchema().m_columns);
    const std::vector<uint8_t> bytes = empty.Build();
    {
        // Rewritten in place, as a program writes a file anew: shorter than before.
        std::ofstream out(m_file.Path(), std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    SQLRETURN rc = SQL_SUCCESS;
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt))) {
        char szSequence[32] = "";
        SQLLEN nIndicator = 0;
        SQLGetData(stmt, 1, SQL_C_CHAR, szSequence, sizeof szSequence, &nIndicator);
        ASSERT_EQ(szSequence, std::to_string(nRead)) << "row " << nRead;
        nRead++;
    }
    EXPECT_EQ(rc, SQL_ERROR) << nRead << " rows";
    std::string strDiagnostic = DiagnosticText(SQL_HANDLE_STMT, stmt);
    EXPECT_EQ(strDiagnostic.substr(0, 5), "HY000") << strDiagnostic;
    EXPECT_NE(strDiagnostic.find("is damaged"), std::string::npos) << strDiagnostic;
    EXPECT_LT(nRead, kRows);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

}  // namespace

// Proves that the native tree reaches ODBC drivers through unixODBC with the
// project's own odbcinst.ini (ODBCSYSINI), not the machine's.
#include <sql.h>
#include <sqlext.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Connects through the driver manager with the project's ini directory in force, then runs one
// query or expects a refusal. The fixture gives each test its own environment and connection
// handle, and the tests connect by a DRIVER= string, so no data source has to be set up. When a
// call fails, the first diagnostic record of the handle concerned supplies the text for the
// message or the check.
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len)))
        return std::string((char*)state) + ": " + (char*)text;
    return "no diagnostic";
}

class ProjectOdbc : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first ODBC call, so that the driver manager finds this directory
        // when it looks for its ini files.
        setenv("ODBCSYSINI", ODBC_SYSINI_DIR, 1);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)));
        // The version has to be declared before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc)));
    }
    void TearDown() override {
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    SQLRETURN Connect(const std::string& text) {
        return SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS,
                                nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    }
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
};

TEST_F(ProjectOdbc, ConnectsToADriverOfTheProjectIniAndRunsAQuery) {
    // mkstemp writes the unique name into this array, so it cannot be a string literal. The empty
    // file it creates is a valid empty SQLite database.
    char path[] = "/tmp/odbc-setup-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DRIVER={SQLite3};Database=") + path)))
        << Diagnostic(SQL_HANDLE_DBC, m_dbc);

    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT 6 * 7", SQL_NTS)))
        << Diagnostic(SQL_HANDLE_STMT, stmt);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(stmt)));
    SQLINTEGER answer = 0;
    SQLGetData(stmt, 1, SQL_C_SLONG, &answer, 0, nullptr);
    EXPECT_EQ(answer, 42);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    // A connection handle can be freed only once disconnected, so this has to precede TearDown.
    SQLDisconnect(m_dbc);
    unlink(path);
}

TEST_F(ProjectOdbc, NamesADriverThatTheIniDoesNotHold) {
    EXPECT_FALSE(SQL_SUCCEEDED(Connect("DRIVER={No Such Driver};DBQ=/nowhere")));
    EXPECT_NE(Diagnostic(SQL_HANDLE_DBC, m_dbc).find("No Such Driver"), std::string::npos)
        << Diagnostic(SQL_HANDLE_DBC, m_dbc);
}

} // namespace

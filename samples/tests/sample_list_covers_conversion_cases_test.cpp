// The built sample list holds every case that the row conversion handles,
// read as the module reads it: through the driver.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <string>

namespace {

// Opens the sample list anew for each test and offers Count, which runs one condition against its
// table "result".
class SampleList : public ::testing::Test {
protected:
    void SetUp() override {
        // Tells the driver manager where its configuration is. It has to be set before the
        // environment handle is made and the driver is looked up.
        setenv("ODBCSYSINI", ODBC_SYSINI_DIR, 1);
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // ODBC wants the version declared before a connection handle is allocated from the
        // environment.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        std::string strConnect = std::string("DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=") + SAMPLE_LIST;
        // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)strConnect.c_str(), SQL_NTS, nullptr,
                                                   0, nullptr, SQL_DRIVER_NOPROMPT)));
    }
    void TearDown() override {
        // The order is fixed: disconnect, then free the connection, then the environment it came
        // from.
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    long Count(const std::string& strCondition) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        std::string strSql = "SELECT count(*) FROM result WHERE " + strCondition;
        // Stays -1 when the statement fails, so a mistake in a condition fails the "greater than
        // 0" checks and the exact counts alike, instead of passing for "no rows".
        SQLINTEGER nCount = -1;
        if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)strSql.c_str(), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(stmt)))
            SQLGetData(stmt, 1, SQL_C_SLONG, &nCount, 0, nullptr);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nCount;
    }
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
};

TEST_F(SampleList, IsARealListOutsideTheExcludedBands) {
    EXPECT_GE(Count("[band] not in ('Radio Points of Interest', 'Call Sign Information')"), 2000);
    EXPECT_EQ(Count("Band = 'Radio Points of Interest'"), 2);
    EXPECT_EQ(Count("Band = 'Call Sign Information'"), 2);
}

TEST_F(SampleList, HasEveryBandWithMinusPlusSimplexAndSplitInputs) {
    // For each band the input column must occur as "-", as "+", empty, and as a frequency of its
    // own.
    for (const char* pszBand : {"10M", "6M", "2M", "1.25M", "70CM", "33CM", "23CM"}) {
        std::string strBand = std::string("Band = '") + pszBand + "' AND ";
        EXPECT_GT(Count(strBand + "Input_Frequency = '-'"), 0) << pszBand;
        EXPECT_GT(Count(strBand + "Input_Frequency = '+'"), 0) << pszBand;
        EXPECT_GT(Count(strBand + "Input_Frequency = ''"), 0) << pszBand;
        // GLOB is SQLite's pattern operator: a digit, anything, a point, a digit, anything.
        // "147.500" matches, "-" does not.
        EXPECT_GT(Count(strBand + "Input_Frequency GLOB '[0-9]*.[0-9]*'"), 0) << pszBand;
    }
}

TEST_F(SampleList, HasTheSpecialRowsOfTheConversion) {
    // Each condition stands for one case and needs at least one row. The \xfc and \xe9 escapes end
    // at the following "n", which is not a hex digit.
    const char* conditions[] = {
        "CTCSS_Tones <> '' AND instr(CTCSS_Tones, '.') = 0",              // tone without a decimal point
        "instr(CTCSS_Tones, '.') > 0",                                     // tone with one
        "DCS = 'Y' AND Repeater_Notes LIKE 'DCS(0%)%'",                    // DCS(023) style codes
        "DCS = 'Y' AND instr(Repeater_Notes, 'DCS(') = 0",                 // DCS without a code: "Yes"
        "DCS = 'Y' AND CTCSS_Tones <> ''",                                 // tone and code together
        "Band = 'TV Broadcast' AND instr(Repeater_Notes, 'Audio=') > 0",
        "Band = 'AM Commercial' AND instr(Output_Frequency, '.') = 0",     // kHz
        "Band = ''",
        "instr(Band, ',') > 0",                                            // holds a list separator
        "Band LIKE '% ' AND Call_Sign LIKE '% '",                          // trailing blanks
        "Input_Frequency = ' -'",
        "length(Call_Sign) > 15",
        "length(Repeater_Notes) > 80",
        "Location = 'Gr\xfcnzell'",                                        // Windows-1252 text
        "Location = 'F\xe9nelac'",
    };
    for (const char* pszCondition : conditions) EXPECT_GT(Count(pszCondition), 0) << pszCondition;
}

}  // namespace

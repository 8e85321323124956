// Times the list module's count query and row query through the driver
// (unixODBC, columns bound as CRecordset binds them) against mdb-export of
// the same table, on a table result of the sample list's rows repeated to
// 50,000 rows. Each figure is the best of several runs.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "jetwrite.h"

namespace {

const char* kCountQuery =
    "SELECT count(*) from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
const char* kRowQuery =
    "SELECT * from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
const int kRuns = 5;

double BestSeconds(const std::function<void()>& run) {
    double dBest = 1e9;
    for (int i = 0; i < kRuns; i++) {
        auto start = std::chrono::steady_clock::now();
        run();
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return dBest;
}

std::string BuildTable(int nRows) {
    std::ifstream schemaFile(SAMPLE_SCHEMA), csv(SAMPLE_CSV, std::ios::binary);
    CJetSchema schema = ReadJetSchema(schemaFile);
    CCsvReader reader(csv);
    std::vector<CJetRow> sample;
    CJetRow row;
    reader.ReadRow(row);    // header
    while (reader.ReadRow(row)) sample.push_back(row);
    CJetDatabase database;
    CJetTable& table = database.AddTable("result", schema.m_columns);
    for (int i = 0; i < nRows; i++) table.AddRow(sample[i % sample.size()]);
    std::string strPath = "/tmp/accessodbc-bench.mdb";
    database.Write(strPath);
    return strPath;
}

class CClient {
public:
    explicit CClient(const std::string& strPath) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        std::string strConnect = "DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=" + strPath;
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)strConnect.c_str(), SQL_NTS, nullptr, 0,
                                            nullptr, SQL_DRIVER_NOPROMPT))) {
            fprintf(stderr, "cannot connect to %s\n", strPath.c_str());
            exit(1);
        }
    }
    ~CClient() {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    long Count() {
        SQLHSTMT stmt = Open(kCountQuery);
        SQLINTEGER nCount = -1;
        SQLLEN nIndicator = 0;
        SQLBindCol(stmt, 1, SQL_C_SLONG, &nCount, 0, &nIndicator);
        SQLFetch(stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nCount;
    }
    long ReadRows() {
        SQLHSTMT stmt = Open(kRowQuery);
        SQLSMALLINT nColumns = 0;
        SQLNumResultCols(stmt, &nColumns);
        std::vector<std::array<char, 256>> texts(nColumns);
        std::vector<float> singles(nColumns);
        std::vector<SQLLEN> indicators(nColumns);
        for (SQLUSMALLINT c = 1; c <= nColumns; c++) {
            SQLSMALLINT nType = 0;
            SQLDescribeCol(stmt, c, nullptr, 0, nullptr, &nType, nullptr, nullptr, nullptr);
            if (nType == SQL_REAL) SQLBindCol(stmt, c, SQL_C_FLOAT, &singles[c - 1], 0, &indicators[c - 1]);
            else SQLBindCol(stmt, c, SQL_C_CHAR, texts[c - 1].data(), 256, &indicators[c - 1]);
        }
        long nRows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt))) nRows++;
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nRows;
    }

private:
    SQLHSTMT Open(const char* pszSql) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)pszSql, SQL_NTS))) {
            fprintf(stderr, "query failed: %s\n", pszSql);
            exit(1);
        }
        return stmt;
    }
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("ODBCSYSINI", ODBC_SYSINI_DIR, 1);
    int nRows = argc > 1 ? atoi(argv[1]) : 50000;
    std::string strPath = BuildTable(nRows);
    CClient client(strPath);
    long nCounted = 0, nRead = 0;
    double dCount = BestSeconds([&] { nCounted = client.Count(); });
    double dRows = BestSeconds([&] { nRead = client.ReadRows(); });
    std::string strExport = "mdb-export '" + strPath + "' result > /dev/null";
    double dExport = BestSeconds([&] {
        if (system(strExport.c_str()) != 0) { fprintf(stderr, "mdb-export failed\n"); exit(1); }
    });
    printf("table result: %d rows, 44 columns (%s)\n", nRows, strPath.c_str());
    printf("%-34s %10s %8s\n", "best of 5", "seconds", "rows");
    printf("%-34s %10.3f %8ld\n", "driver: count query", dCount, nCounted);
    printf("%-34s %10.3f %8ld\n", "driver: row query, 44 bound cols", dRows, nRead);
    printf("%-34s %10.3f %8d\n", "mdb-export of the table", dExport, nRows);
    printf("row query / mdb-export: %.2f (goal: at most 2.00)\n", dRows / dExport);
    return 0;
}

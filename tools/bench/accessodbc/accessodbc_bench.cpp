// Times the list module's count query and row query through the driver
// (unixODBC, columns bound as CRecordset binds them, and a client that reads
// every field with SQLGetData) against mdb-export of the same table, on a
// table result of the sample list's rows repeated to 50,000 rows. Each
// figure is the best of several runs, all measured side by side in one run.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "jetwrite.h"

namespace {

// Builds a throwaway .mdb in a private temporary folder, reads it through ODBC in three ways and
// compares each time with that of an mdb-export process over the same file. main settles the row
// count and the driver configuration, then has the table written before anything opens it. One
// CClient holds the connection for the three driver timings and is gone before mdb-export starts.
// BestSeconds does the timing, while the lambdas hand row counts back through variables in main. A
// failed connection, query or export ends the process at once with status 1.
const char* kCountQuery =
    "SELECT count(*) from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
const char* kRowQuery =
    "SELECT * from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
const int kRuns = 5;
const int kDefaultRows = 50000;
const char* kUsage = "usage: accessodbc_bench [rows]   (rows: a positive number, %d if not given)\n";

double BestSeconds(const std::function<void()>& run) {
    // Starts far above any real run, so the first run replaces it. The minimum is kept because
    // other work on the machine adds time but takes none away: 0.9, 0.7 and 0.8 s give 0.7.
    double dBest = 1e9;
    for (int i = 0; i < kRuns; i++) {
        auto start = std::chrono::steady_clock::now();
        run();
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return dBest;
}

// The benchmark's own folder: another user's run cannot hold or change its file.
class CPrivateFolder {
public:
    CPrivateFolder() {
        const char* pszTemp = getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the XXXXXX in place, so
        // the template goes into a writable, zero-terminated buffer and the final name is read
        // back from there.
        std::string strTemplate = std::string(pszTemp && *pszTemp ? pszTemp : "/tmp") + "/accessodbc-bench-XXXXXX";
        std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
        buffer.push_back(0);
        if (!mkdtemp(buffer.data())) {
            perror("accessodbc_bench: mkdtemp");
            exit(1);
        }
        m_strPath = buffer.data();
    }
    ~CPrivateFolder() {
        // rmdir removes only an empty folder, so the file has to go first.
        unlink(File().c_str());
        rmdir(m_strPath.c_str());
    }
    std::string File() const { return m_strPath + "/result.mdb"; }

private:
    std::string m_strPath;
};

void BuildTable(int nRows, const std::string& strPath) {
    std::ifstream schemaFile(SAMPLE_SCHEMA), csv(SAMPLE_CSV, std::ios::binary);
    CJetSchema schema = ReadJetSchema(schemaFile);
    CCsvReader reader(csv);
    std::vector<CJetRow> sample;
    CJetRow row;
    reader.ReadRow(row);    // header
    while (reader.ReadRow(row)) sample.push_back(row);
    CJetDatabase database;
    CJetTable& table = database.AddTable("result", schema.m_columns);
    // Rows cycle through the sample: with 3 sample rows and nRows 5 the indexes are 0, 1, 2, 0, 1.
    // The modulo needs at least one data row in the CSV.
    for (int i = 0; i < nRows; i++) table.AddRow(sample[i % sample.size()]);
    database.Write(strPath);
}

class CClient {
public:
    explicit CClient(const std::string& strPath) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // ODBC wants the version set on the environment before a connection is allocated from it.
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
        // Teardown runs in reverse order: a connection must be disconnected before it is freed,
        // and freed before its environment.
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
    long ReadBoundRows() {
        SQLHSTMT stmt = Open(kRowQuery);
        SQLSMALLINT nColumns = 0;
        SQLNumResultCols(stmt, &nColumns);
        // SQLBindCol keeps these addresses and each fetch writes through them, so the vectors get
        // their full size here and must not grow until the statement is freed. Columns count from
        // 1 and the vectors from 0, hence c - 1. A text buffer has room for 255 bytes and the
        // terminator.
        std::vector<std::array<char, 256>> texts(nColumns);
        std::vector<float> singles(nColumns);
        std::vector<SQLLEN> indicators(nColumns);
        for (SQLUSMALLINT c = 1; c <= nColumns; c++) {
            if (IsSingle(stmt, c)) SQLBindCol(stmt, c, SQL_C_FLOAT, &singles[c - 1], 0, &indicators[c - 1]);
            else SQLBindCol(stmt, c, SQL_C_CHAR, texts[c - 1].data(), 256, &indicators[c - 1]);
        }
        long nRows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt))) nRows++;
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nRows;
    }
    // As a client without bound columns reads a row: every field by SQLGetData.
    long ReadRowsByGetData() {
        SQLHSTMT stmt = Open(kRowQuery);
        SQLSMALLINT nColumns = 0;
        SQLNumResultCols(stmt, &nColumns);
        // The spare element lets the ODBC column number, which starts at 1, serve as the index.
        std::vector<bool> singles(nColumns + 1);
        for (SQLUSMALLINT c = 1; c <= nColumns; c++) singles[c] = IsSingle(stmt, c);
        char szText[256];
        float fValue = 0;
        SQLLEN nIndicator = 0;
        long nRows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            for (SQLUSMALLINT c = 1; c <= nColumns; c++) {
                if (singles[c]) SQLGetData(stmt, c, SQL_C_FLOAT, &fValue, 0, &nIndicator);
                else SQLGetData(stmt, c, SQL_C_CHAR, szText, sizeof szText, &nIndicator);
            }
            nRows++;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nRows;
    }

private:
    static bool IsSingle(SQLHSTMT stmt, SQLUSMALLINT nColumn) {
        SQLSMALLINT nType = 0;
        SQLDescribeCol(stmt, nColumn, nullptr, 0, nullptr, &nType, nullptr, nullptr, nullptr);
        return nType == SQL_REAL;
    }
    // The caller owns the returned statement and must free it, which also closes its cursor and
    // drops its bindings.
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

// The row count of the command line, or 0 when it is not one.
int ParseRows(int argc, char** argv) {
    if (argc == 1) return kDefaultRows;
    if (argc != 2) return 0;
    char* pEnd = nullptr;
    long n = strtol(argv[1], &pEnd, 10);
    // An empty argument, trailing characters as in "500x", zero, negatives and anything above
    // 10,000,000 give 0. The upper limit also keeps the cast to int lossless.
    return *argv[1] && *pEnd == 0 && n > 0 && n <= 10000000 ? (int)n : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int nRows = ParseRows(argc, argv);
    if (nRows == 0) {
        fprintf(stderr, kUsage, kDefaultRows);
        return 2;
    }
    // Must come before the first ODBC call, since unixODBC looks for its driver configuration in
    // this folder.
    setenv("ODBCSYSINI", ODBC_SYSINI_DIR, 1);
    CPrivateFolder folder;
    std::string strPath = folder.File();
    BuildTable(nRows, strPath);
    long nCounted = 0, nBound = 0, nGetData = 0;
    double dCount = 0, dBound = 0, dGetData = 0;
    {
        CClient client(strPath);
        dCount = BestSeconds([&] { nCounted = client.Count(); });
        dBound = BestSeconds([&] { nBound = client.ReadBoundRows(); });
        dGetData = BestSeconds([&] { nGetData = client.ReadRowsByGetData(); });
    }
    std::string strExport = "mdb-export '" + strPath + "' result > /dev/null";
    double dExport = BestSeconds([&] {
        if (system(strExport.c_str()) != 0) { fprintf(stderr, "mdb-export failed\n"); exit(1); }
    });
    printf("table result: %d rows, 44 columns\n", nRows);
    printf("%-36s %10s %8s %14s\n", "best of 5", "seconds", "rows", "/ mdb-export");
    // The last column divides by mdb-export's time: 0.6 s against 0.5 s prints 1.20, and below
    // 1.00 is faster than the export.
    printf("%-36s %10.3f %8ld %14.2f\n", "driver: count query", dCount, nCounted, dCount / dExport);
    printf("%-36s %10.3f %8ld %14.2f\n", "driver: row query, 44 bound cols", dBound, nBound, dBound / dExport);
    printf("%-36s %10.3f %8ld %14.2f\n", "driver: row query, SQLGetData", dGetData, nGetData, dGetData / dExport);
    printf("%-36s %10.3f %8d %14.2f\n", "mdb-export of the table", dExport, nRows, 1.0);
    printf("goals: bound at most 1.00, SQLGetData at most 1.30\n");
    return 0;
}

// The floor of the list window's load: a bare ODBC client doing what the
// load asks of the driver and nothing else. It connects to the list as the
// view does, runs the count query and reads its value, runs the row query
// with every column bound as the recordset binds it, fetches every row and
// disconnects. Nothing is done with the rows.
//
//   floor_bench <list file, a Windows path> <rows>
//
// It prints its time in ms, the best of 3, for run.sh to hand to load_bench,
// which reports it as the row "floor" of make bench.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include "RowConversion.h"
#include "Stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kConnectFormat[] = "DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=";
const int kRuns = 3;
const SQLLEN kTextBuffer = 256;     // a text column of at most 255 characters, and its terminator

// A value's place, as the recordset keeps one per bound column.
struct CBoundValue
{
    std::vector<char> buffer;
    SQLLEN nIndicator = 0;
};

void PrintDiagnostic(SQLSMALLINT nType, SQLHANDLE hHandle)
{
    SQLCHAR szState[6] = "", szMessage[512] = "";
    SQLINTEGER nNative = 0;
    SQLSMALLINT nLength = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(nType, hHandle, 1, szState, &nNative, szMessage, sizeof szMessage, &nLength)))
        fprintf(stderr, "%s: %s\n", (const char*)szState, (const char*)szMessage);
}

long CountRows(SQLHDBC hDbc, const char* pszQuery)
{
    SQLHSTMT hStmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, hDbc, &hStmt);
    SQLINTEGER nCount = -1;
    SQLLEN nIndicator = 0;
    if (!SQL_SUCCEEDED(SQLExecDirect(hStmt, (SQLCHAR*)pszQuery, SQL_NTS)) || !SQL_SUCCEEDED(SQLFetch(hStmt)) ||
        !SQL_SUCCEEDED(SQLGetData(hStmt, 1, SQL_C_SLONG, &nCount, 0, &nIndicator))) {
        PrintDiagnostic(SQL_HANDLE_STMT, hStmt);
        nCount = -1;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hStmt);
    return nCount;
}

// Every column bound: a text as text, a number as a single.
long FetchEveryRow(SQLHDBC hDbc, const char* pszQuery)
{
    SQLHSTMT hStmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, hDbc, &hStmt);
    long nRows = -1;
    SQLSMALLINT nColumns = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(hStmt, (SQLCHAR*)pszQuery, SQL_NTS)) &&
        SQL_SUCCEEDED(SQLNumResultCols(hStmt, &nColumns))) {
        std::vector<CBoundValue> values(nColumns);
        for (SQLSMALLINT i = 0; i < nColumns; i++) {
            SQLSMALLINT nSqlType = 0, nScale = 0, nNullable = 0, nNameLength = 0;
            SQLULEN nSize = 0;
            SQLCHAR szName[256] = "";
            SQLDescribeCol(hStmt, i + 1, szName, sizeof szName, &nNameLength, &nSqlType, &nSize, &nScale, &nNullable);
            const bool bText = nSqlType == SQL_VARCHAR || nSqlType == SQL_CHAR;
            values[i].buffer.assign(bText ? kTextBuffer : sizeof(double), 0);
            SQLBindCol(hStmt, i + 1, bText ? SQL_C_CHAR : SQL_C_FLOAT, values[i].buffer.data(),
                       (SQLLEN)values[i].buffer.size(), &values[i].nIndicator);
        }
        nRows = 0;
        SQLRETURN nResult;
        while (SQL_SUCCEEDED(nResult = SQLFetch(hStmt)))
            nRows++;
        if (nResult != SQL_NO_DATA)
            nRows = -1;
    }
    if (nRows < 0)
        PrintDiagnostic(SQL_HANDLE_STMT, hStmt);
    SQLFreeHandle(SQL_HANDLE_STMT, hStmt);
    return nRows;
}

// One load's work; the rows fetched, or -1.
long ReadList(SQLHENV hEnv, const std::string& strConnect, long& nCounted)
{
    SQLHDBC hDbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_DBC, hEnv, &hDbc);
    long nRows = -1;
    if (SQL_SUCCEEDED(SQLDriverConnect(hDbc, NULL, (SQLCHAR*)strConnect.c_str(), SQL_NTS, NULL, 0, NULL,
                                       SQL_DRIVER_NOPROMPT))) {
        nCounted = CountRows(hDbc, COUNT_QUERY);
        nRows = FetchEveryRow(hDbc, RowQueryFromCountQuery(COUNT_QUERY));
        SQLDisconnect(hDbc);
    } else {
        PrintDiagnostic(SQL_HANDLE_DBC, hDbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, hDbc);
    return nRows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: floor_bench <list file> <rows>\n");
        return 2;
    }
    const long nExpected = atol(argv[2]);
    const std::string strConnect = std::string(kConnectFormat) + argv[1];
    SQLHENV hEnv = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &hEnv);
    SQLSetEnvAttr(hEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    double dBest = 0;
    bool bRead = true;
    for (int nRun = 0; nRun < kRuns && bRead; nRun++) {
        long nCounted = -1;
        CStopwatch watch;
        const long nRows = ReadList(hEnv, strConnect, nCounted);
        const double dMilliseconds = watch.Milliseconds();
        bRead = nRows == nExpected && nCounted == nExpected;
        if (!bRead)
            fprintf(stderr, "floor_bench: %ld rows counted and %ld fetched, not %ld\n", nCounted, nRows, nExpected);
        if (nRun == 0 || dMilliseconds < dBest)
            dBest = dMilliseconds;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, hEnv);
    if (!bRead)
        return 1;
    printf("%.1f\n", dBest);
    return 0;
}

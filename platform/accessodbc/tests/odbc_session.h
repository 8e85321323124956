// A client of the driver through unixODBC, using the project's odbcinst.ini,
// as the module's CDatabase does.
#pragma once
#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "jetwrite.h"
#include "odbc_diagnostic.h"

const char* const kDriverName = "MICROSOFT ACCESS DRIVER (*.mdb)";

typedef std::vector<std::optional<std::string>> CTextRow;

class COdbcSession {
public:
    // unixODBC reads ODBCSYSINI once per process: one folder per test program.
    explicit COdbcSession(const char* pszSysIni = ODBC_SYSINI_DIR) {
        setenv("ODBCSYSINI", pszSysIni, 1);
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    }
    ~COdbcSession() {
        if (m_stmt) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    // The connection string exactly as the module builds it.
    static std::string ModuleConnectString(const std::string& strPath) {
        return std::string("DRIVER={") + kDriverName + "};DSN='';DBQ=" + strPath;
    }

    SQLRETURN Connect(const std::string& strConnect) {
        SQLCHAR szOut[1024];
        SQLSMALLINT nOut = 0;
        return SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)strConnect.c_str(), SQL_NTS, szOut, sizeof szOut, &nOut,
                                SQL_DRIVER_NOPROMPT);
    }

    SQLRETURN Execute(const std::string& strSql) {
        if (m_stmt) SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = SQL_NULL_HSTMT;
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
        if (!SQL_SUCCEEDED(rc)) return rc;
        return SQLExecDirect(m_stmt, (SQLCHAR*)strSql.c_str(), SQL_NTS);
    }

    // Every row of the open result, each value fetched as text with SQLGetData.
    std::vector<CTextRow> FetchAllText() {
        std::vector<CTextRow> rows;
        SQLSMALLINT nColumns = 0;
        SQLNumResultCols(m_stmt, &nColumns);
        while (SQL_SUCCEEDED(SQLFetch(m_stmt))) {
            CTextRow row;
            for (SQLUSMALLINT c = 1; c <= nColumns; c++) {
                char szValue[1024];
                SQLLEN nIndicator = 0;
                SQLGetData(m_stmt, c, SQL_C_CHAR, szValue, sizeof szValue, &nIndicator);
                row.push_back(nIndicator == SQL_NULL_DATA ? std::nullopt : std::optional<std::string>(szValue));
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::string ConnectionDiagnostic() const { return DiagnosticText(SQL_HANDLE_DBC, m_dbc); }
    std::string StatementDiagnostic() const { return DiagnosticText(SQL_HANDLE_STMT, m_stmt); }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

// The module's two queries.
const char* const kCountQuery =
    "SELECT count(*) from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";
const char* const kRowQuery =
    "SELECT * from result where [band] not in ('Radio Points of Interest', 'Call Sign Information')";

inline std::string FixturePath(const std::string& strName) { return testing::TempDir() + strName; }

// A file of this process alone, for a test that rewrites its file while
// reading it: another build's run of the test cannot change it meanwhile.
class CProcessFixture {
public:
    explicit CProcessFixture(const std::string& strName)
        : m_strPath(FixturePath(std::to_string(getpid()) + "-" + strName)) {}
    ~CProcessFixture() { unlink(m_strPath.c_str()); }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// The driver reads Access 97 (Jet 3) and Access 2000 (Jet 4) files: its
// tests run on both, as tests with the version as their parameter.
const auto kJetVersions = testing::Values(jetVersion3, jetVersion4);
inline std::string JetVersionName(const testing::TestParamInfo<JetVersion>& info) {
    return info.param == jetVersion3 ? "Jet3" : "Jet4";
}
// A table notes (Id, Body memo) with one row whose memo is held in the row.
inline std::vector<uint8_t> InlineMemoFile(JetVersion nVersion, const std::string& strText) {
    CJetDatabase database(nVersion);
    database.AddTable("notes", {{"Id", jetLong}, {"Body", jetMemo}}).AddRow({"1", strText});
    return database.Build();
}

// Where such a memo's 12-byte header lies: its length with the in-row flag
// (0x80 in its last byte), eight zero bytes, then the text, whose first byte
// is given (0xff: compressed Jet 4 text); 0 when there is none.
inline size_t InlineMemoHeader(const std::vector<uint8_t>& bytes, uint8_t chFirst) {
    for (size_t i = 0; i + 13 <= bytes.size(); i++)
        if (bytes[i + 3] == 0x80 && !bytes[i + 2] && !bytes[i + 1] && bytes[i + 12] == chFirst &&
            std::all_of(bytes.begin() + i + 4, bytes.begin() + i + 12, [](uint8_t b) { return b == 0; }))
            return i;
    return 0;
}

// "name.mdb" of one version: "name-jet3.mdb".
inline std::string FixturePath(const std::string& strName, JetVersion nVersion) {
    std::string strVersioned = strName;
    strVersioned.insert(strName.rfind('.'), nVersion == jetVersion3 ? "-jet3" : "-jet4");
    return FixturePath(strVersioned);
}

// Threads of this process: the test's own, unixODBC's and the driver's.
inline size_t ThreadCount() {
    size_t nThreads = 0;
    DIR* pDir = opendir("/proc/self/task");
    while (dirent* pEntry = readdir(pDir))
        if (pEntry->d_name[0] != '.') nThreads++;
    closedir(pDir);
    return nThreads;
}

// The thread count once the threads that ended have left the kernel's list:
// pthread_join returns as soon as a thread has exited, which can be a moment
// before /proc stops listing it, so the count is read again until it is the
// expected one or a second has passed.
inline size_t ThreadCountSettledAt(size_t nExpected) {
    size_t nThreads = ThreadCount();
    for (int i = 0; i < 1000 && nThreads != nExpected; i++) {
        usleep(1000);
        nThreads = ThreadCount();
    }
    return nThreads;
}

// Table result of a list, with the 44 columns of the sample's schema.
inline CJetSchema ResultSchema() {
    std::ifstream in(SAMPLES_DIR "/result.schema");
    return ReadJetSchema(in);
}

// A result row: every column NULL except the ones given by name.
inline CJetRow ResultRow(const CJetSchema& schema, std::initializer_list<std::pair<const char*, CJetValue>> values) {
    CJetRow row(schema.m_columns.size());
    for (const auto& v : values)
        for (size_t i = 0; i < schema.m_columns.size(); i++)
            if (schema.m_columns[i].m_strName == v.first) row[i] = v.second;
    return row;
}

// Rows 0 .. nRows - 1 of band 2M, each Location naming its Sequence: "Grünzell 7".
inline void AddNumberedRows(CJetTable& table, const CJetSchema& schema, int nRows) {
    for (int i = 0; i < nRows; i++)
        table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(i)}, {"Band", "2M"},
                                        {"Location", "Gr\xc3\xbcnzell " + std::to_string(i)}}));
}

// A list of nRows such rows alone.
inline void WriteNumberedList(const std::string& strPath, int nRows) {
    CJetSchema schema = ResultSchema();
    CJetDatabase database;
    AddNumberedRows(database.AddTable("result", schema.m_columns), schema, nRows);
    database.Write(strPath);
}

// Such a list written at strPath, and the session connected to it.
inline void ConnectToNumberedList(COdbcSession& session, const std::string& strPath, int nRows) {
    WriteNumberedList(strPath, nRows);
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
        << session.ConnectionDiagnostic();
}

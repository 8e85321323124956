// The ODBC entry points that the driver manager calls: those that MFC's
// CDatabase and CRecordset use (through the cursor library as well).
#include <sqlite3.h>

#include "odbc_objects.h"

namespace {

// A handle reaches the client as a void* and is read back as a CHandle*, so CHandle has to lie at
// the start of each handle class. The type tag is compared before the downcast: a null handle, or
// a statement handle passed where a connection is expected, gives nullptr, which the entry points
// turn into SQL_INVALID_HANDLE.
template <typename T> T* HandleOf(SQLHANDLE h, SQLSMALLINT nType) {
    CHandle* p = static_cast<CHandle*>(h);
    return p && p->m_nHandleType == nType ? static_cast<T*>(p) : nullptr;
}
CEnvironment* EnvOf(SQLHANDLE h) { return HandleOf<CEnvironment>(h, SQL_HANDLE_ENV); }
CConnection* DbcOf(SQLHANDLE h) { return HandleOf<CConnection>(h, SQL_HANDLE_DBC); }
CStatement* StmtOf(SQLHANDLE h) { return HandleOf<CStatement>(h, SQL_HANDLE_STMT); }

// The mutex is recursive because entry points call one another while holding it: SQLExtendedFetch
// calls FetchNext, and SQLFreeStmt calls SQLFreeHandle. With a plain mutex these would deadlock on
// their own thread.
typedef std::lock_guard<std::recursive_mutex> CConnectionCall;

// A call on a statement: it holds the statement's connection until it
// returns, and begins with no diagnostics.
class CStatementCall {
public:
    explicit CStatementCall(SQLHSTMT h) : m_pStmt(StmtOf(h)) {
        if (!m_pStmt) return;
        // The lock is taken here rather than in the initialiser list, because a null statement has
        // no connection to lock. It is held on the connection's mutex, so statements of one
        // connection run one at a time, and it can still be released after the statement itself is
        // deleted.
        m_lock = std::unique_lock<std::recursive_mutex>(m_pStmt->m_pConnection->m_calls);
        m_pStmt->ClearDiagnostics();
    }
    // Lets a caller test the call object like a pointer and pass it on as one. The arrow operator
    // does not check for null, so this test has to come first.
    operator CStatement*() const { return m_pStmt; }
    CStatement* operator->() const { return m_pStmt; }

private:
    CStatement* m_pStmt;
    std::unique_lock<std::recursive_mutex> m_lock;
};

// Takes a client's text as std::string. A null pointer gives an empty string; SQL_NTS reads up to
// the terminator; otherwise nLength counts bytes and no terminator is needed, so "SELECT 1;xyz"
// with length 8 gives "SELECT 1".
std::string TextArgument(SQLCHAR* psz, SQLINTEGER nLength) {
    if (!psz) return std::string();
    return nLength == SQL_NTS ? std::string((const char*)psz) : std::string((const char*)psz, nLength);
}

// Turns CopyOut's "did not fit" result into the ODBC form: a 01004 record on the handle, and
// SQL_SUCCESS_WITH_INFO so that the client knows to fetch it. It adds a record, so the functions
// that read diagnostics do not use it.
SQLRETURN Truncated(CHandle* pHandle) {
    pHandle->Warn("01004", "String data, right truncated.");
    return SQL_SUCCESS_WITH_INFO;
}

// SQLGetInfo answers: a text, a 16-bit or a 32-bit number.
struct CInfo {
    SQLUSMALLINT m_nType;
    char m_chKind;      // 's', 'h' (16-bit), 'i' (32-bit)
    // Set for kind 's' only, where it must not be null because GetInfo builds a std::string from
    // it. The numeric kinds leave it null and use m_nValue.
    const char* m_pszText;
    SQLUINTEGER m_nValue;
};

// GetInfo searches this table from the top. The kind has to match what ODBC defines for the type,
// since it decides how many bytes are written to the client: an 'i' on a 16-bit type would write
// four bytes into a two-byte variable. Several answers describe limits kept elsewhere in the
// driver and must change with them: forward-only scrolling (FetchNext), no multiple results
// (SQLMoreResults) and no transactions (SQLEndTran).
const CInfo kInfos[] = {
    {SQL_DRIVER_NAME, 's', "libaccessodbc.so", 0},
    {SQL_DRIVER_VER, 's', "01.00.0000", 0},
    {SQL_DRIVER_ODBC_VER, 's', "03.00", 0},
    {SQL_DBMS_NAME, 's', "ACCESS", 0},
    {SQL_DBMS_VER, 's', "04.00.0000", 0},
    {SQL_SERVER_NAME, 's', "ACCESS", 0},
    {SQL_DATA_SOURCE_NAME, 's', "", 0},
    {SQL_DATA_SOURCE_READ_ONLY, 's', "Y", 0},
    {SQL_ACCESSIBLE_TABLES, 's', "Y", 0},
    {SQL_ACCESSIBLE_PROCEDURES, 's', "N", 0},
    {SQL_PROCEDURES, 's', "N", 0},
    {SQL_IDENTIFIER_QUOTE_CHAR, 's', "`", 0},
    {SQL_SEARCH_PATTERN_ESCAPE, 's', "\\", 0},
    {SQL_CATALOG_NAME_SEPARATOR, 's', ".", 0},
    {SQL_CATALOG_TERM, 's', "DATABASE", 0},
    {SQL_SCHEMA_TERM, 's', "", 0},
    {SQL_TABLE_TERM, 's', "TABLE", 0},
    {SQL_PROCEDURE_TERM, 's', "QUERY", 0},
    {SQL_USER_NAME, 's', "admin", 0},
    {SQL_SPECIAL_CHARACTERS, 's', "~@#$%^&*_-+=\\}{\"';:?/><,.![]|", 0},
    {SQL_KEYWORDS, 's', "", 0},
    {SQL_MULT_RESULT_SETS, 's', "N", 0},
    {SQL_MULTIPLE_ACTIVE_TXN, 's', "Y", 0},
    {SQL_NEED_LONG_DATA_LEN, 's', "N", 0},
    {SQL_ROW_UPDATES, 's', "N", 0},
    {SQL_EXPRESSIONS_IN_ORDERBY, 's', "Y", 0},
    {SQL_ORDER_BY_COLUMNS_IN_SELECT, 's', "N", 0},
    {SQL_DESCRIBE_PARAMETER, 's', "N", 0},
    {SQL_COLUMN_ALIAS, 's', "Y", 0},
    {SQL_LIKE_ESCAPE_CLAUSE, 's', "N", 0},
    {SQL_MAX_ROW_SIZE_INCLUDES_LONG, 's', "N", 0},
    {SQL_INTEGRITY, 's', "N", 0},
    {SQL_CURSOR_COMMIT_BEHAVIOR, 'h', nullptr, SQL_CB_PRESERVE},
    {SQL_CURSOR_ROLLBACK_BEHAVIOR, 'h', nullptr, SQL_CB_PRESERVE},
    {SQL_TXN_CAPABLE, 'h', nullptr, SQL_TC_NONE},
    {SQL_MAX_CONCURRENT_ACTIVITIES, 'h', nullptr, 0},
    {SQL_MAX_DRIVER_CONNECTIONS, 'h', nullptr, 0},
    {SQL_ODBC_API_CONFORMANCE, 'h', nullptr, SQL_OAC_LEVEL1},
    {SQL_ODBC_SQL_CONFORMANCE, 'h', nullptr, SQL_OSC_MINIMUM},
    {SQL_ODBC_SAG_CLI_CONFORMANCE, 'h', nullptr, SQL_OSCC_NOT_COMPLIANT},
    {SQL_CONCAT_NULL_BEHAVIOR, 'h', nullptr, SQL_CB_NULL},
    {SQL_CORRELATION_NAME, 'h', nullptr, SQL_CN_ANY},
    {SQL_NON_NULLABLE_COLUMNS, 'h', nullptr, SQL_NNC_NON_NULL},
    {SQL_NULL_COLLATION, 'h', nullptr, SQL_NC_LOW},
    {SQL_IDENTIFIER_CASE, 'h', nullptr, SQL_IC_MIXED},
    {SQL_QUOTED_IDENTIFIER_CASE, 'h', nullptr, SQL_IC_MIXED},
    {SQL_GROUP_BY, 'h', nullptr, SQL_GB_GROUP_BY_CONTAINS_SELECT},
    {SQL_CATALOG_LOCATION, 'h', nullptr, SQL_CL_START},
    {SQL_FILE_USAGE, 'h', nullptr, SQL_FILE_QUALIFIER},
    {SQL_MAX_COLUMN_NAME_LEN, 'h', nullptr, 64},
    {SQL_MAX_TABLE_NAME_LEN, 'h', nullptr, 64},
    {SQL_MAX_CURSOR_NAME_LEN, 'h', nullptr, 64},
    {SQL_MAX_SCHEMA_NAME_LEN, 'h', nullptr, 0},
    {SQL_MAX_CATALOG_NAME_LEN, 'h', nullptr, 260},
    {SQL_MAX_COLUMNS_IN_SELECT, 'h', nullptr, 255},
    {SQL_MAX_COLUMNS_IN_TABLE, 'h', nullptr, 255},
    {SQL_MAX_COLUMNS_IN_ORDER_BY, 'h', nullptr, 10},
    {SQL_MAX_COLUMNS_IN_GROUP_BY, 'h', nullptr, 10},
    {SQL_MAX_TABLES_IN_SELECT, 'h', nullptr, 16},
    {SQL_ACTIVE_ENVIRONMENTS, 'h', nullptr, 0},
    {SQL_SCROLL_OPTIONS, 'i', nullptr, SQL_SO_FORWARD_ONLY},
    {SQL_SCROLL_CONCURRENCY, 'i', nullptr, SQL_SCCO_READ_ONLY},
    {SQL_FETCH_DIRECTION, 'i', nullptr, SQL_FD_FETCH_NEXT},
    {SQL_POS_OPERATIONS, 'i', nullptr, 0},
    {SQL_POSITIONED_STATEMENTS, 'i', nullptr, 0},
    {SQL_LOCK_TYPES, 'i', nullptr, 0},
    {SQL_STATIC_SENSITIVITY, 'i', nullptr, 0},
    {SQL_BOOKMARK_PERSISTENCE, 'i', nullptr, 0},
    {SQL_GETDATA_EXTENSIONS, 'i', nullptr, SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND | SQL_GD_BLOCK},
    {SQL_TXN_ISOLATION_OPTION, 'i', nullptr, 0},
    {SQL_DEFAULT_TXN_ISOLATION, 'i', nullptr, 0},
    {SQL_ASYNC_MODE, 'i', nullptr, SQL_AM_NONE},
    {SQL_MAX_ASYNC_CONCURRENT_STATEMENTS, 'i', nullptr, 0},
    {SQL_CURSOR_SENSITIVITY, 'i', nullptr, SQL_INSENSITIVE},
    {SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, 'i', nullptr, SQL_CA1_NEXT},
    {SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2, 'i', nullptr, SQL_CA2_READ_ONLY_CONCURRENCY | SQL_CA2_MAX_ROWS_SELECT},
    {SQL_STATIC_CURSOR_ATTRIBUTES1, 'i', nullptr, 0},
    {SQL_STATIC_CURSOR_ATTRIBUTES2, 'i', nullptr, 0},
    {SQL_KEYSET_CURSOR_ATTRIBUTES1, 'i', nullptr, 0},
    {SQL_KEYSET_CURSOR_ATTRIBUTES2, 'i', nullptr, 0},
    {SQL_DYNAMIC_CURSOR_ATTRIBUTES1, 'i', nullptr, 0},
    {SQL_DYNAMIC_CURSOR_ATTRIBUTES2, 'i', nullptr, 0},
    {SQL_BATCH_SUPPORT, 'i', nullptr, 0},
    {SQL_PARAM_ARRAY_ROW_COUNTS, 'i', nullptr, SQL_PARC_NO_BATCH},
    {SQL_PARAM_ARRAY_SELECTS, 'i', nullptr, SQL_PAS_NO_SELECT},
    {SQL_CATALOG_USAGE, 'i', nullptr, 0},
    {SQL_SCHEMA_USAGE, 'i', nullptr, 0},
    {SQL_SQL_CONFORMANCE, 'i', nullptr, SQL_SC_SQL92_ENTRY},
    {SQL_ODBC_INTERFACE_CONFORMANCE, 'i', nullptr, SQL_OIC_CORE},
    {SQL_STRING_FUNCTIONS, 'i', nullptr, 0},
    {SQL_NUMERIC_FUNCTIONS, 'i', nullptr, 0},
    {SQL_TIMEDATE_FUNCTIONS, 'i', nullptr, 0},
    {SQL_SYSTEM_FUNCTIONS, 'i', nullptr, 0},
    {SQL_CONVERT_FUNCTIONS, 'i', nullptr, 0},
    {SQL_OJ_CAPABILITIES, 'i', nullptr, SQL_OJ_LEFT | SQL_OJ_NOT_ORDERED},
    {SQL_SUBQUERIES, 'i', nullptr, SQL_SQ_EXISTS | SQL_SQ_IN | SQL_SQ_CORRELATED_SUBQUERIES},
    {SQL_UNION, 'i', nullptr, SQL_U_UNION | SQL_U_UNION_ALL},
    {SQL_MAX_ROW_SIZE, 'i', nullptr, 4000},
    {SQL_MAX_STATEMENT_LEN, 'i', nullptr, 65000},
    {SQL_MAX_CHAR_LITERAL_LEN, 'i', nullptr, 255},
    {SQL_MAX_BINARY_LITERAL_LEN, 'i', nullptr, 255},
    {SQL_MAX_INDEX_SIZE, 'i', nullptr, 0},
};

// Answers from kInfos first, then the one value that depends on the connection. The caller clears
// the diagnostics beforehand, so a record left afterwards belongs to this request.
SQLRETURN GetInfo(CConnection* pDbc, SQLUSMALLINT nType, SQLPOINTER pValue, SQLSMALLINT nBufferLength,
                  SQLSMALLINT* pnLength) {
    for (const CInfo& info : kInfos) {
        if (info.m_nType != nType) continue;
        if (info.m_chKind == 's')
            return CopyOut(std::string(info.m_pszText), (SQLCHAR*)pValue, nBufferLength, pnLength) ? Truncated(pDbc)
                                                                                                    : SQL_SUCCESS;
        // Either output pointer may be null. The length is given even without a value buffer, and
        // is the size of the number written: 2 for 'h', 4 for 'i'.
        if (info.m_chKind == 'h') {
            if (pValue) *(SQLUSMALLINT*)pValue = (SQLUSMALLINT)info.m_nValue;
            if (pnLength) *pnLength = sizeof(SQLUSMALLINT);
        } else {
            if (pValue) *(SQLUINTEGER*)pValue = info.m_nValue;
            if (pnLength) *pnLength = sizeof(SQLUINTEGER);
        }
        return SQL_SUCCESS;
    }
    // The path differs per connection, so it cannot stand in the constant table. It is kept as
    // UTF-8 and converted to the connection's code page on the way out.
    if (nType == SQL_DATABASE_NAME)
        return CopyOut(pDbc->m_codePage.FromUtf8(pDbc->m_strPath), (SQLCHAR*)pValue, nBufferLength, pnLength)
                   ? Truncated(pDbc) : SQL_SUCCESS;
    return pDbc->Fail("HY096", "Information type " + std::to_string(nType) + " is not supported.");
}

// SQLGetFunctions answers all its forms from this list, so it has to stay in step with the entry
// points below: one that is defined but not listed is reported to the driver manager as
// unsupported.
const SQLUSMALLINT kFunctions[] = {
    SQL_API_SQLALLOCHANDLE, SQL_API_SQLFREEHANDLE, SQL_API_SQLSETENVATTR, SQL_API_SQLGETENVATTR,
    SQL_API_SQLSETCONNECTATTR, SQL_API_SQLGETCONNECTATTR, SQL_API_SQLDRIVERCONNECT, SQL_API_SQLDISCONNECT,
    SQL_API_SQLGETINFO, SQL_API_SQLGETFUNCTIONS, SQL_API_SQLSETSTMTATTR, SQL_API_SQLGETSTMTATTR,
    SQL_API_SQLPREPARE, SQL_API_SQLEXECUTE, SQL_API_SQLEXECDIRECT, SQL_API_SQLNUMRESULTCOLS,
    SQL_API_SQLDESCRIBECOL, SQL_API_SQLCOLATTRIBUTE, SQL_API_SQLBINDCOL, SQL_API_SQLFETCH,
    SQL_API_SQLFETCHSCROLL, SQL_API_SQLEXTENDEDFETCH, SQL_API_SQLGETDATA, SQL_API_SQLFREESTMT,
    SQL_API_SQLCLOSECURSOR, SQL_API_SQLROWCOUNT, SQL_API_SQLGETDIAGREC, SQL_API_SQLGETDIAGFIELD,
    SQL_API_SQLENDTRAN, SQL_API_SQLNUMPARAMS, SQL_API_SQLCANCEL, SQL_API_SQLMORERESULTS,
};

// The counterpart of GetInfo's text answers for calls whose lengths are SQLINTEGER rather than
// SQLSMALLINT.
SQLRETURN ReturnText(CHandle* pHandle, const std::string& str, SQLPOINTER pValue, SQLINTEGER nBufferLength,
                     SQLINTEGER* pnLength) {
    return CopyOut(str, (SQLCHAR*)pValue, nBufferLength, pnLength) ? Truncated(pHandle) : SQL_SUCCESS;
}

// Prepares and runs in one step for SQLExecDirect. The connection is tested first, so a closed one
// gives 08003 rather than an error from Prepare. Execute runs only after a plain SQL_SUCCESS; any
// other code from Prepare is returned as it is, with the records Prepare left on the statement.
SQLRETURN ExecuteText(CStatement* pStmt, SQLCHAR* pszText, SQLINTEGER nLength) {
    if (!pStmt->m_pConnection->IsConnected()) return pStmt->Fail("08003", "The connection is not open.");
    SQLRETURN rc = pStmt->Prepare(TextArgument(pszText, nLength));
    return rc == SQL_SUCCESS ? pStmt->Execute() : rc;
}

// The common path of SQLFetch, SQLFetchScroll and SQLExtendedFetch. The last two drop their row
// offset, which has no meaning for SQL_FETCH_NEXT; any other orientation is refused with HY106
// before the cursor moves.
SQLRETURN FetchNext(SQLHSTMT hStmt, SQLSMALLINT nOrientation) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    if (nOrientation != SQL_FETCH_NEXT)
        return pStmt->Fail("HY106", "Only forward fetching (SQL_FETCH_NEXT) is supported.");
    return pStmt->Fetch();
}

}  // namespace

extern "C" {

SQLRETURN SQLAllocHandle(SQLSMALLINT nType, SQLHANDLE hInput, SQLHANDLE* phOutput) {
    // Without an output pointer there is nowhere to put a handle, and no new handle that could
    // carry a diagnostic, so only the code is returned. Otherwise the output is set to null first,
    // so each failing path below leaves the client a null handle.
    if (!phOutput) return SQL_ERROR;
    *phOutput = SQL_NULL_HANDLE;
    switch (nType) {
    case SQL_HANDLE_ENV:
        *phOutput = new CEnvironment();
        return SQL_SUCCESS;
    // The environment is checked before anything is allocated, because the new connection is built
    // on it.
    case SQL_HANDLE_DBC: {
        CEnvironment* pEnv = EnvOf(hInput);
        if (!pEnv) return SQL_INVALID_HANDLE;
        *phOutput = new CConnection(pEnv);
        return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
        CConnection* pDbc = DbcOf(hInput);
        if (!pDbc) return SQL_INVALID_HANDLE;
        // Guards m_statements, which SQLFreeHandle changes under the same mutex.
        CConnectionCall call(pDbc->m_calls);
        // The failure is recorded on the connection, since no statement exists yet to hold it.
        if (!pDbc->IsConnected()) return pDbc->Fail("08003", "The connection is not open.");
        CStatement* pStmt = new CStatement(pDbc);
        // The connection keeps a list of its statements, and SQLFreeHandle takes the entry out
        // again. Both sides have to be kept together, or the list would hold a pointer to a
        // deleted statement.
        pDbc->m_statements.push_back(pStmt);
        *phOutput = pStmt;
        return SQL_SUCCESS;
    }
    // Explicit descriptor handles end here too: the driver knows environments, connections and
    // statements only.
    default:
        return SQL_ERROR;
    }
}

SQLRETURN SQLFreeHandle(SQLSMALLINT nType, SQLHANDLE h) {
    switch (nType) {
    case SQL_HANDLE_ENV:
        if (!EnvOf(h)) return SQL_INVALID_HANDLE;
        delete EnvOf(h);
        return SQL_SUCCESS;
    // No lock is taken, because the mutex is part of the connection being deleted and could not be
    // released afterwards. The caller must have no other call running on this connection.
    case SQL_HANDLE_DBC:
        if (!DbcOf(h)) return SQL_INVALID_HANDLE;
        delete DbcOf(h);
        return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
        CStatement* pStmt = StmtOf(h);
        if (!pStmt) return SQL_INVALID_HANDLE;
        // The guard refers to the connection's mutex, which outlives the statement, so unlocking
        // after the delete below is valid.
        CConnectionCall call(pStmt->m_pConnection->m_calls);
        auto& list = pStmt->m_pConnection->m_statements;
        // The statement leaves the connection's list before it is deleted, so that no holder of
        // the lock can find a dangling pointer there.
        list.erase(std::remove(list.begin(), list.end(), pStmt), list.end());
        delete pStmt;
        return SQL_SUCCESS;
    }
    default:
        return SQL_ERROR;
    }
}

SQLRETURN SQLSetEnvAttr(SQLHENV hEnv, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER) {
    CEnvironment* pEnv = EnvOf(hEnv);
    if (!pEnv) return SQL_INVALID_HANDLE;
    pEnv->ClearDiagnostics();
    // An integer attribute travels in the pointer argument itself, so pValue is cast and not
    // dereferenced. The step through SQLLEN, which is as wide as a pointer, makes the narrowing
    // explicit. Other attributes are accepted without effect.
    if (nAttribute == SQL_ATTR_ODBC_VERSION) pEnv->m_nOdbcVersion = (SQLINTEGER)(SQLLEN)pValue;
    return SQL_SUCCESS;
}

SQLRETURN SQLGetEnvAttr(SQLHENV hEnv, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER, SQLINTEGER* pnLength) {
    CEnvironment* pEnv = EnvOf(hEnv);
    if (!pEnv) return SQL_INVALID_HANDLE;
    // SQL_ATTR_OUTPUT_NTS is true because strings are returned with a terminator. Attributes not
    // known here read as 0 rather than failing.
    SQLINTEGER nValue = nAttribute == SQL_ATTR_ODBC_VERSION ? pEnv->m_nOdbcVersion
                        : nAttribute == SQL_ATTR_OUTPUT_NTS ? SQL_TRUE : 0;
    if (pValue) *(SQLINTEGER*)pValue = nValue;
    if (pnLength) *pnLength = sizeof nValue;
    return SQL_SUCCESS;
}

SQLRETURN SQLSetConnectAttr(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER) {
    CConnection* pDbc = DbcOf(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    pDbc->ClearDiagnostics();
    switch (nAttribute) {
    case SQL_ATTR_LOGIN_TIMEOUT: pDbc->m_nLoginTimeout = (SQLUINTEGER)(SQLULEN)pValue; return SQL_SUCCESS;
    case SQL_ATTR_AUTOCOMMIT: pDbc->m_nAutoCommit = (SQLUINTEGER)(SQLULEN)pValue; return SQL_SUCCESS;
    // Asking for read-only is what the driver does anyway. Asking for read-write does not fail the
    // client's connection sequence: it gets 01S02, the state for a substituted option value, and
    // SQLGetConnectAttr goes on answering SQL_MODE_READ_ONLY.
    case SQL_ATTR_ACCESS_MODE:
        if ((SQLULEN)pValue == SQL_MODE_READ_ONLY) return SQL_SUCCESS;
        pDbc->Warn("01S02", "The file is always opened read-only.");
        return SQL_SUCCESS_WITH_INFO;
    // These are accepted and not stored, so that a client which sets them as a matter of routine
    // can go on. An attribute outside this switch fails with HY092.
    case SQL_ATTR_CONNECTION_TIMEOUT:
    case SQL_ATTR_TXN_ISOLATION:
    case SQL_ATTR_CURRENT_CATALOG:
    case SQL_ATTR_QUIET_MODE:
    case SQL_ATTR_PACKET_SIZE:
    case SQL_ATTR_TRACE:
    case SQL_ATTR_TRACEFILE:
    case SQL_ATTR_ODBC_CURSORS:
        return SQL_SUCCESS;
    default:
        return pDbc->Fail("HY092", "Connection attribute " + std::to_string(nAttribute) + " is not supported.");
    }
}

SQLRETURN SQLGetConnectAttr(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nBufferLength,
                            SQLINTEGER* pnLength) {
    CConnection* pDbc = DbcOf(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    pDbc->ClearDiagnostics();
    SQLUINTEGER nValue = 0;
    switch (nAttribute) {
    case SQL_ATTR_LOGIN_TIMEOUT: nValue = pDbc->m_nLoginTimeout; break;
    case SQL_ATTR_AUTOCOMMIT: nValue = pDbc->m_nAutoCommit; break;
    case SQL_ATTR_ACCESS_MODE: nValue = SQL_MODE_READ_ONLY; break;
    // Worked out at the time of the call and inverted, since the attribute asks whether the
    // connection is dead: an open one answers SQL_CD_FALSE.
    case SQL_ATTR_CONNECTION_DEAD: nValue = pDbc->IsConnected() ? SQL_CD_FALSE : SQL_CD_TRUE; break;
    case SQL_ATTR_TXN_ISOLATION: case SQL_ATTR_CONNECTION_TIMEOUT: nValue = 0; break;
    // The only text among these attributes, so it returns here, before the code below that writes
    // a 32-bit number. It gives the same path as SQL_DATABASE_NAME in GetInfo.
    case SQL_ATTR_CURRENT_CATALOG:
        return ReturnText(pDbc, pDbc->m_codePage.FromUtf8(pDbc->m_strPath), pValue, nBufferLength, pnLength);
    default:
        return pDbc->Fail("HY092", "Connection attribute " + std::to_string(nAttribute) + " is not supported.");
    }
    if (pValue) *(SQLUINTEGER*)pValue = nValue;
    if (pnLength) *pnLength = sizeof nValue;
    return SQL_SUCCESS;
}

// Takes the connection's mutex, so no statement call runs while the file is being opened. The
// window handle and the completion mode are ignored.
SQLRETURN SQLDriverConnect(SQLHDBC hDbc, SQLHWND, SQLCHAR* pszIn, SQLSMALLINT nIn, SQLCHAR* pszOut,
                           SQLSMALLINT nOutMax, SQLSMALLINT* pnOut, SQLUSMALLINT) {
    CConnection* pDbc = DbcOf(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    CConnectionCall call(pDbc->m_calls);
    pDbc->ClearDiagnostics();
    // No dialog: the connection string must name the file.
    SQLRETURN rc = pDbc->Connect(TextArgument(pszIn, nIn));
    if (rc != SQL_SUCCESS) return rc;
    // By now the file is open. A completed connection string that does not fit the client's buffer
    // therefore only adds a warning: the result is SQL_SUCCESS_WITH_INFO and the connection stays
    // usable.
    return CopyOut(pDbc->m_strConnectOut, pszOut, nOutMax, pnOut) ? Truncated(pDbc) : SQL_SUCCESS;
}

SQLRETURN SQLDisconnect(SQLHDBC hDbc) {
    CConnection* pDbc = DbcOf(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    // Waits for a call in progress on one of the connection's statements, so that the database is
    // not closed under it.
    CConnectionCall call(pDbc->m_calls);
    pDbc->ClearDiagnostics();
    pDbc->Disconnect();
    return SQL_SUCCESS;
}

SQLRETURN SQLGetInfo(SQLHDBC hDbc, SQLUSMALLINT nType, SQLPOINTER pValue, SQLSMALLINT nBufferLength,
                     SQLSMALLINT* pnLength) {
    CConnection* pDbc = DbcOf(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    pDbc->ClearDiagnostics();
    return GetInfo(pDbc, nType, pValue, nBufferLength, pnLength);
}

// Has three forms: a bitmap of the ODBC 3 function numbers, an array of 100 flags for ODBC 2, or
// one flag for a single function. pSupported must be large enough for the form asked for.
SQLRETURN SQLGetFunctions(SQLHDBC hDbc, SQLUSMALLINT nFunction, SQLUSMALLINT* pSupported) {
    if (!DbcOf(hDbc)) return SQL_INVALID_HANDLE;
    if (nFunction == SQL_API_ODBC3_ALL_FUNCTIONS) {
        memset(pSupported, 0, sizeof(SQLUSMALLINT) * SQL_API_ODBC3_ALL_FUNCTIONS_SIZE);
        // Sixteen functions share a word: the upper bits of the number pick the word, the low four
        // the bit. SQLFetch, number 13, is bit 13 of word 0; SQLAllocHandle, number 1001, is bit 9
        // of word 62.
        for (SQLUSMALLINT f : kFunctions) pSupported[f >> 4] |= (SQLUSMALLINT)(1 << (f & 0xf));
    } else if (nFunction == SQL_API_ALL_FUNCTIONS) {
        memset(pSupported, 0, sizeof(SQLUSMALLINT) * 100);
        // The ODBC 3 functions have numbers from 1001 up, which would lie far beyond this array,
        // so they are left out of this form.
        for (SQLUSMALLINT f : kFunctions)
            if (f < 100) pSupported[f] = SQL_TRUE;
    } else {
        *pSupported = std::find(std::begin(kFunctions), std::end(kFunctions), nFunction) != std::end(kFunctions);
    }
    return SQL_SUCCESS;
}

SQLRETURN SQLSetStmtAttr(SQLHSTMT hStmt, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->SetAttribute(nAttribute, pValue) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLGetStmtAttr(SQLHSTMT hStmt, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER, SQLINTEGER*) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->GetAttribute(nAttribute, pValue) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLPrepare(SQLHSTMT hStmt, SQLCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    return pStmt->Prepare(TextArgument(pszText, nLength));
}

SQLRETURN SQLExecute(SQLHSTMT hStmt) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->Execute() : SQL_INVALID_HANDLE;
}

SQLRETURN SQLExecDirect(SQLHSTMT hStmt, SQLCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    return pStmt ? ExecuteText(pStmt, pszText, nLength) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLNumResultCols(SQLHSTMT hStmt, SQLSMALLINT* pnColumns) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // A count of 0 tells the client that the statement has no result set to fetch.
    if (pnColumns) *pnColumns = pStmt->HasResult() ? (SQLSMALLINT)pStmt->Columns().size() : 0;
    return SQL_SUCCESS;
}

SQLRETURN SQLDescribeCol(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLCHAR* pszName, SQLSMALLINT nNameMax,
                         SQLSMALLINT* pnNameLength, SQLSMALLINT* pnType, SQLULEN* pnSize, SQLSMALLINT* pnDecimals,
                         SQLSMALLINT* pnNullable) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // CheckColumn has to pass before the column is looked up: ODBC counts columns from 1, so
    // column 1 is Columns()[0]. Its own return code and diagnostic go to the client.
    if (SQLRETURN rc = pStmt->CheckColumn(nColumn); rc != SQL_SUCCESS) return rc;
    const CColumnDesc& desc = pStmt->Columns()[nColumn - 1];
    if (pnType) *pnType = desc.m_nSqlType;
    if (pnSize) *pnSize = desc.m_nSize;
    if (pnDecimals) *pnDecimals = desc.m_nDecimals;
    if (pnNullable) *pnNullable = desc.m_nNullable;
    std::string strName = pStmt->m_pConnection->m_codePage.FromUtf8(desc.m_strName);
    // The name comes last, so a name cut short still leaves the type, size, decimals and
    // nullability filled in.
    return CopyOut(strName, pszName, nNameMax, pnNameLength) ? Truncated(pStmt) : SQL_SUCCESS;
}

SQLRETURN SQLColAttribute(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLUSMALLINT nField, SQLPOINTER pText,
                          SQLSMALLINT nTextMax, SQLSMALLINT* pnTextLength, SQLLEN* pnValue) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // The count belongs to the whole result and not to a column, so it is answered before
    // CheckColumn: nColumn may be anything here, and a statement without a result gives 0.
    if (nField == SQL_DESC_COUNT || nField == SQL_COLUMN_COUNT) {
        if (pnValue) *pnValue = pStmt->HasResult() ? (SQLLEN)pStmt->Columns().size() : 0;
        return SQL_SUCCESS;
    }
    if (SQLRETURN rc = pStmt->CheckColumn(nColumn); rc != SQL_SUCCESS) return rc;
    const CColumnDesc& desc = pStmt->Columns()[nColumn - 1];
    bool bText = desc.m_nSqlType == SQL_VARCHAR;
    // The bytes a value takes when it is transferred in its default C type. A timestamp takes 16:
    // six 2-byte fields and a 4-byte fraction. It is tested under both its ODBC 3 and ODBC 2 type
    // codes. The remaining types use the column size, so a VARCHAR(50) gives 50.
    SQLLEN nOctets = desc.m_nSqlType == SQL_REAL ? 4 : desc.m_nSqlType == SQL_DOUBLE ? 8
                     : desc.m_nSqlType == SQL_INTEGER ? 4 : desc.m_nSqlType == SQL_SMALLINT ? 2
                     : desc.m_nSqlType == SQL_TINYINT || desc.m_nSqlType == SQL_BIT ? 1
                     : desc.m_nSqlType == SQL_TYPE_TIMESTAMP || desc.m_nSqlType == SQL_TIMESTAMP ? 16
                     : (SQLLEN)desc.m_nSize;
    std::string strText;
    SQLLEN nValue = 0;
    switch (nField) {
    // ODBC 2 and ODBC 3 have different numbers for some of the same attributes, which is why
    // SQL_COLUMN_ and SQL_DESC_ labels stand side by side here and below.
    case SQL_DESC_NAME: case SQL_DESC_LABEL: case SQL_COLUMN_NAME: case SQL_DESC_BASE_COLUMN_NAME:
        strText = pStmt->m_pConnection->m_codePage.FromUtf8(desc.m_strName);
        break;
    case SQL_DESC_TYPE_NAME: strText = desc.m_strTypeName; break;
    // Known attributes with nothing to report: they succeed with an empty text, where an unknown
    // one fails with HY091.
    case SQL_DESC_TABLE_NAME: case SQL_DESC_BASE_TABLE_NAME: case SQL_DESC_SCHEMA_NAME:
    case SQL_DESC_CATALOG_NAME: case SQL_DESC_LITERAL_PREFIX: case SQL_DESC_LITERAL_SUFFIX:
    case SQL_DESC_LOCAL_TYPE_NAME:
        break;
    case SQL_DESC_TYPE: case SQL_DESC_CONCISE_TYPE: nValue = desc.m_nSqlType; break;
    case SQL_COLUMN_LENGTH: case SQL_DESC_OCTET_LENGTH: nValue = nOctets; break;
    case SQL_DESC_LENGTH: case SQL_COLUMN_PRECISION: case SQL_DESC_PRECISION: case SQL_DESC_DISPLAY_SIZE:
        nValue = (SQLLEN)desc.m_nSize;
        break;
    case SQL_COLUMN_SCALE: case SQL_DESC_SCALE: nValue = desc.m_nDecimals; break;
    case SQL_COLUMN_NULLABLE: case SQL_DESC_NULLABLE: nValue = desc.m_nNullable; break;
    // A Jet byte holds 0 to 255, hence unsigned. Texts also answer true, as ODBC asks for columns
    // that are not numeric.
    case SQL_DESC_UNSIGNED: nValue = bText || desc.m_nSqlType == SQL_TINYINT ? SQL_TRUE : SQL_FALSE; break;
    case SQL_DESC_UPDATABLE: nValue = SQL_ATTR_READONLY; break;
    case SQL_DESC_AUTO_UNIQUE_VALUE: case SQL_DESC_CASE_SENSITIVE: nValue = SQL_FALSE; break;
    // Currency is recognised by its declared type name, the one CJetReader::DeclaredType gives to
    // MDB_MONEY columns.
    case SQL_DESC_FIXED_PREC_SCALE: nValue = desc.m_strTypeName == "CURRENCY" ? SQL_TRUE : SQL_FALSE; break;
    case SQL_DESC_SEARCHABLE: nValue = bText ? SQL_PRED_SEARCHABLE : SQL_PRED_BASIC; break;
    case SQL_DESC_UNNAMED: nValue = desc.m_strName.empty() ? SQL_UNNAMED : SQL_NAMED; break;
    case SQL_DESC_NUM_PREC_RADIX: nValue = bText ? 0 : 10; break;
    default:
        return pStmt->Fail("HY091", "Column attribute " + std::to_string(nField) + " is not supported.");
    }
    if (pnValue) *pnValue = nValue;
    // Both outputs are served whatever the attribute: a number leaves strText empty, a text leaves
    // nValue at 0. CopyOut stands first in the condition so that it runs even when pText is null;
    // a client that asks only for the length then gets no truncation warning.
    return CopyOut(strText, (SQLCHAR*)pText, nTextMax, pnTextLength) && pText ? Truncated(pStmt) : SQL_SUCCESS;
}

SQLRETURN SQLBindCol(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget,
                     SQLLEN nBufferLength, SQLLEN* pIndicator) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->Bind(nColumn, nCType, pTarget, nBufferLength, pIndicator) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLFetch(SQLHSTMT hStmt) { return FetchNext(hStmt, SQL_FETCH_NEXT); }

SQLRETURN SQLFetchScroll(SQLHSTMT hStmt, SQLSMALLINT nOrientation, SQLLEN) { return FetchNext(hStmt, nOrientation); }

SQLRETURN SQLExtendedFetch(SQLHSTMT hStmt, SQLUSMALLINT nOrientation, SQLLEN, SQLULEN* pnRows,
                           SQLUSMALLINT* pRowStatus) {
    // This outer call keeps the connection locked over all the steps below, so no other thread can
    // fetch while the statement points at this caller's variables. FetchNext locks again on the
    // same thread.
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // The ODBC 2 form reports rows and states through its own arguments.
    pStmt->SetAttribute(SQL_ATTR_ROWS_FETCHED_PTR, pnRows);
    pStmt->SetAttribute(SQL_ATTR_ROW_STATUS_PTR, pRowStatus);
    SQLRETURN rc = FetchNext(hStmt, (SQLSMALLINT)nOrientation);
    // The pointers are valid only during this call. Left in place, a later SQLFetch would write
    // its row count and states into memory the client may have released.
    pStmt->SetAttribute(SQL_ATTR_ROWS_FETCHED_PTR, nullptr);
    pStmt->SetAttribute(SQL_ATTR_ROW_STATUS_PTR, nullptr);
    return rc;
}

SQLRETURN SQLGetData(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget,
                     SQLLEN nBufferLength, SQLLEN* pIndicator) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->GetData(nColumn, nCType, pTarget, nBufferLength, pIndicator) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLFreeStmt(SQLHSTMT hStmt, SQLUSMALLINT nOption) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    switch (nOption) {
    case SQL_CLOSE: pStmt->CloseCursor(); return SQL_SUCCESS;
    // Forgets the bound buffers only; the cursor stays open at its row.
    case SQL_UNBIND: pStmt->m_bindings.clear(); return SQL_SUCCESS;
    // There is nothing to reset, since the driver takes no parameters: SQLNumParams answers 0.
    case SQL_RESET_PARAMS: return SQL_SUCCESS;
    // SQLFreeHandle deletes the statement while pStmt still holds the lock. That works because the
    // lock belongs to the connection and pStmt's destructor does not touch the statement; nothing
    // may use pStmt after this call.
    case SQL_DROP: return SQLFreeHandle(SQL_HANDLE_STMT, hStmt);
    default: return pStmt->Fail("HY092", "Unknown SQLFreeStmt option.");
    }
}

SQLRETURN SQLCloseCursor(SQLHSTMT hStmt) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    pStmt->CloseCursor();
    return SQL_SUCCESS;
}

SQLRETURN SQLRowCount(SQLHSTMT hStmt, SQLLEN* pnRows) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    if (pnRows) *pnRows = -1;   // a SELECT changes no rows
    return SQL_SUCCESS;
}

SQLRETURN SQLNumParams(SQLHSTMT hStmt, SQLSMALLINT* pnParams) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    if (pnParams) *pnParams = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQLCancel(SQLHSTMT hStmt) { return CStatementCall(hStmt) ? SQL_SUCCESS : SQL_INVALID_HANDLE; }

// A statement gives one result at most, so there is never a next one, in line with "N" for
// SQL_MULT_RESULT_SETS.
SQLRETURN SQLMoreResults(SQLHSTMT hStmt) { return CStatementCall(hStmt) ? SQL_NO_DATA : SQL_INVALID_HANDLE; }

// Nothing is ever written, so commit and rollback both succeed without looking at the handle.
// GetInfo reports SQL_TC_NONE to match.
SQLRETURN SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQLGetDiagRec(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLCHAR* pszState,
                        SQLINTEGER* pnNative, SQLCHAR* pszMessage, SQLSMALLINT nMessageMax,
                        SQLSMALLINT* pnMessageLength) {
    // The handle may be of any kind, so it is checked against the type the client names and used
    // through the base class. Unlike the other statement calls this one does not go through
    // CStatementCall, which would clear the very records being asked for.
    CHandle* pHandle = HandleOf<CHandle>(h, nType);
    if (!pHandle) return SQL_INVALID_HANDLE;
    // Records count from 1. Clients read them in a loop until SQL_NO_DATA, so a number past the
    // last one is the normal end and not an error.
    if (nRecord < 1 || (size_t)nRecord > pHandle->m_diagnostics.size()) return SQL_NO_DATA;
    const CDiagRecord& record = pHandle->m_diagnostics[nRecord - 1];
    // Copies the five characters of the state and its terminator, so the client's buffer needs 6
    // bytes and each recorded state must be five characters long.
    if (pszState) memcpy(pszState, record.m_strState.c_str(), 6);
    if (pnNative) *pnNative = 0;
    // A message cut short is reported by the return code alone. Calling Truncated here would add a
    // record to the list the client is reading.
    return CopyOut(pHandle->ClientMessage(record), pszMessage, nMessageMax, pnMessageLength) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN SQLGetDiagField(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLSMALLINT nField,
                          SQLPOINTER pValue, SQLSMALLINT nBufferLength, SQLSMALLINT* pnLength) {
    CHandle* pHandle = HandleOf<CHandle>(h, nType);
    if (!pHandle) return SQL_INVALID_HANDLE;
    // Fields of the whole handle are answered before the record number is checked, as they need no
    // record: with no diagnostics the count is simply 0.
    if (nField == SQL_DIAG_NUMBER) {
        if (pValue) *(SQLINTEGER*)pValue = (SQLINTEGER)pHandle->m_diagnostics.size();
        return SQL_SUCCESS;
    }
    if (nField == SQL_DIAG_RETURNCODE || nField == SQL_DIAG_ROW_COUNT || nField == SQL_DIAG_CURSOR_ROW_COUNT) {
        if (pValue) *(SQLLEN*)pValue = 0;
        return SQL_SUCCESS;
    }
    if (nRecord < 1 || (size_t)nRecord > pHandle->m_diagnostics.size()) return SQL_NO_DATA;
    const CDiagRecord& record = pHandle->m_diagnostics[nRecord - 1];
    std::string strText;
    switch (nField) {
    case SQL_DIAG_SQLSTATE: strText = record.m_strState; break;
    case SQL_DIAG_MESSAGE_TEXT: strText = pHandle->ClientMessage(record); break;
    case SQL_DIAG_NATIVE:
        if (pValue) *(SQLINTEGER*)pValue = 0;
        return SQL_SUCCESS;
    case SQL_DIAG_ROW_NUMBER: case SQL_DIAG_COLUMN_NUMBER:
        if (pValue) *(SQLLEN*)pValue = SQL_NO_ROW_NUMBER;
        return SQL_SUCCESS;
    case SQL_DIAG_CLASS_ORIGIN: case SQL_DIAG_SUBCLASS_ORIGIN:
        // Tells which standard defines the state. Classes IM and HY, and the subclasses 01S02 and
        // 01S07, come from ODBC; the rest count as ISO. So "HY092" and "01S02" give "ODBC 3.0",
        // while "01004" gives "ISO 9075".
        strText = record.m_strState.compare(0, 2, "IM") == 0 || record.m_strState.compare(0, 2, "HY") == 0 ||
                          record.m_strState == "01S02" || record.m_strState == "01S07"
                      ? "ODBC 3.0" : "ISO 9075";
        break;
    case SQL_DIAG_CONNECTION_NAME: case SQL_DIAG_SERVER_NAME: break;
    default: return SQL_ERROR;
    }
    return CopyOut(strText, (SQLCHAR*)pValue, nBufferLength, pnLength) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // extern "C"

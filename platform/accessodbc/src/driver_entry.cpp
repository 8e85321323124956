// The ODBC entry points that the driver manager calls: those that MFC's
// CDatabase and CRecordset use (through the cursor library as well), and
// the wide (UTF-16) forms of those with texts, which a general client calls.
// Each entry point with texts is one function for both forms: the ANSI
// export and the wide one only say how the client's texts are held.
#include <sqlite3.h>

#include "odbc_objects.h"

namespace {

// Turns the client's opaque handle into a typed pointer, or null when it is null or of another
// kind; callers answer that with SQL_INVALID_HANDLE. The kind is read from the object itself, so
// the handle must not have been freed. SQLAllocHandle hands out the derived pointer as a void
// pointer, and it is read back here as a CHandle: CHandle therefore has to lie at the very start
// of the handle classes.
template <typename T> T* HandleOf(SQLHANDLE h, SQLSMALLINT nType) {
    CHandle* p = static_cast<CHandle*>(h);
    return p && p->m_nHandleType == nType ? static_cast<T*>(p) : nullptr;
}
CEnvironment* EnvOf(SQLHANDLE h) { return HandleOf<CEnvironment>(h, SQL_HANDLE_ENV); }
CConnection* DbcOf(SQLHANDLE h) { return HandleOf<CConnection>(h, SQL_HANDLE_DBC); }
CStatement* StmtOf(SQLHANDLE h) { return HandleOf<CStatement>(h, SQL_HANDLE_STMT); }

// The two overloads let CHandleCall find the mutex to lock without knowing which kind of handle it
// holds. Statements have no lock of their own here: they share their connection's.
CConnection* ConnectionOf(CConnection* pDbc) { return pDbc; }
CConnection* ConnectionOf(CStatement* pStmt) { return pStmt->m_pConnection; }

// A call on a connection or one of its statements: it holds the connection
// until it returns, and begins with no diagnostics.
template <typename T, T* (*Find)(SQLHANDLE)> class CHandleCall {
public:
    // For a bad handle m_p stays null and nothing is locked, which the entry points test before
    // anything else. The lock is taken before the diagnostics are cleared, so the records of a
    // call still running on another thread are not wiped. The mutex is recursive because entry
    // points nest: SQLExtendedFetch holds a call while FetchNext makes a second one on the same
    // statement.
    explicit CHandleCall(SQLHANDLE h) : m_p(Find(h)) {
        if (!m_p) return;
        m_lock = std::unique_lock<std::recursive_mutex>(ConnectionOf(m_p)->m_calls);
        m_p->ClearDiagnostics();
    }
    // Lets a call object be tested like a pointer and be passed where a plain one is expected, as
    // to ExecuteText.
    operator T*() const { return m_p; }
    T* operator->() const { return m_p; }

private:
    T* m_p;
    // Refers to the connection's mutex, not to anything in the statement, so it can still be
    // released after the statement was deleted during the call, as SQL_DROP does.
    std::unique_lock<std::recursive_mutex> m_lock;
};
typedef CHandleCall<CConnection, DbcOf> CConnectionCall;
typedef CHandleCall<CStatement, StmtOf> CStatementCall;

// A text argument as the client holds it; nLength counts bytes (ANSI) or characters (wide).
std::string AnsiArgument(SQLCHAR* psz, SQLINTEGER nLength) {
    // A null pointer counts as an empty text. SQLTables, where null and empty differ, tests the
    // pointer itself before it calls this.
    if (!psz) return std::string();
    return nLength == SQL_NTS ? std::string((const char*)psz) : std::string((const char*)psz, nLength);
}

// A wide text argument in UTF-8.
std::string WideArgument(SQLWCHAR* psz, SQLINTEGER nLength) {
    std::string strUtf8;
    if (!psz) return strUtf8;
    // Counts 16-bit units, not bytes: a character outside the basic plane takes two. For SQL_NTS
    // the units before the terminating zero are counted by the loop below.
    size_t nUnits = (size_t)nLength;
    if (nLength == SQL_NTS)
        for (nUnits = 0; psz[nUnits];) nUnits++;
    CCodePage::AppendUtf16Le((const unsigned char*)psz, nUnits, strUtf8);
    return strUtf8;
}

// An ANSI text argument of a connection's call in UTF-8.
std::string Utf8Argument(const CConnection* pDbc, SQLCHAR* psz, SQLINTEGER nLength) {
    // The code page is the one that Connect opened on this connection, so the text is read the
    // same way as the connection string was.
    return pDbc->m_codePage.ToUtf8(AnsiArgument(psz, nLength));
}

// SQLGetInfo answers: a text, a 16-bit or a 32-bit number.
struct CInfo {
    SQLUSMALLINT m_nType;
    char m_chKind;      // 's', 'h' (16-bit), 'i' (32-bit)
    // Set for kind 's' only; null in the numeric rows.
    const char* m_pszText;
    // Also holds the 16-bit answers, which GetInfo narrows when it writes them. It is 0 and not
    // used for texts.
    SQLUINTEGER m_nValue;
};

// Fixed answers, the same for all connections; GetInfo takes the first row whose type matches. The
// kind decides how many bytes are written into the client's buffer, so it must be the width that
// ODBC defines for that type: an 'i' on a 16-bit answer would write two bytes too many. The
// capabilities must agree with the entry points: SQL_FD_FETCH_NEXT with FetchNext, SQL_TC_NONE
// with SQLEndTran, and "N" for SQL_MULT_RESULT_SETS with SQLMoreResults. Change both sides
// together.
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

// Looks the type up in kInfos and writes the answer in the width of its kind.
// SQL_MAX_COLUMN_NAME_LEN, for instance, writes 64 as two bytes and a length of 2, while
// SQL_MAX_ROW_SIZE writes 4000 as four bytes and a length of 4. nBufferLength and nForm matter for
// texts only. Either pointer may be null for a number, which then skips that part of the answer.
SQLRETURN GetInfo(SQLHDBC hDbc, SQLUSMALLINT nType, SQLPOINTER pValue, SQLSMALLINT nBufferLength,
                  SQLSMALLINT* pnLength, CTextBuffer::EForm nForm) {
    CConnectionCall pDbc(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    const CTextBuffer out{pValue, nBufferLength, nForm};
    for (const CInfo& info : kInfos) {
        if (info.m_nType != nType) continue;
        if (info.m_chKind == 's') return pDbc->ReturnText(info.m_pszText, out, pnLength);
        if (info.m_chKind == 'h') {
            if (pValue) *(SQLUSMALLINT*)pValue = (SQLUSMALLINT)info.m_nValue;
            if (pnLength) *pnLength = sizeof(SQLUSMALLINT);
        } else {
            if (pValue) *(SQLUINTEGER*)pValue = info.m_nValue;
            if (pnLength) *pnLength = sizeof(SQLUINTEGER);
        }
        return SQL_SUCCESS;
    }
    // Not a row of the table because the answer differs from one connection to the next: it is the
    // resolved path that Connect stored.
    if (nType == SQL_DATABASE_NAME) return pDbc->ReturnText(pDbc->m_strPath, out, pnLength);
    return pDbc->Fail("HY096", "Information type " + std::to_string(nType) + " is not supported.");
}

// What SQLGetFunctions reports as supported. An entry point added below has to be added here too,
// or a client that asks first will take it for missing. The wide forms are not listed, as ODBC
// gives them no numbers of their own.
const SQLUSMALLINT kFunctions[] = {
    SQL_API_SQLALLOCHANDLE, SQL_API_SQLFREEHANDLE, SQL_API_SQLSETENVATTR, SQL_API_SQLGETENVATTR,
    SQL_API_SQLSETCONNECTATTR, SQL_API_SQLGETCONNECTATTR, SQL_API_SQLDRIVERCONNECT, SQL_API_SQLDISCONNECT,
    SQL_API_SQLGETINFO, SQL_API_SQLGETFUNCTIONS, SQL_API_SQLSETSTMTATTR, SQL_API_SQLGETSTMTATTR,
    SQL_API_SQLPREPARE, SQL_API_SQLEXECUTE, SQL_API_SQLEXECDIRECT, SQL_API_SQLNUMRESULTCOLS,
    SQL_API_SQLDESCRIBECOL, SQL_API_SQLCOLATTRIBUTE, SQL_API_SQLBINDCOL, SQL_API_SQLFETCH,
    SQL_API_SQLFETCHSCROLL, SQL_API_SQLEXTENDEDFETCH, SQL_API_SQLGETDATA, SQL_API_SQLFREESTMT,
    SQL_API_SQLCLOSECURSOR, SQL_API_SQLROWCOUNT, SQL_API_SQLGETDIAGREC, SQL_API_SQLGETDIAGFIELD,
    SQL_API_SQLENDTRAN, SQL_API_SQLNUMPARAMS, SQL_API_SQLCANCEL, SQL_API_SQLMORERESULTS,
    SQL_API_SQLTABLES,
};

// Prepares and runs a text in one step, for both forms of SQLExecDirect. It takes no lock itself:
// the caller's CStatementCall must be alive. Anything but SQL_SUCCESS from Prepare is returned as
// it is, and the statement is not run.
SQLRETURN ExecuteText(CStatement* pStmt, const std::string& strSql) {
    if (!pStmt->m_pConnection->IsConnected()) return pStmt->Fail("08003", "The connection is not open.");
    SQLRETURN rc = pStmt->Prepare(strSql);
    return rc == SQL_SUCCESS ? pStmt->Execute() : rc;
}

// Numeric attributes set nValue and share the write at the end; the catalog is a text and returns
// on its own. nBufferLength and nForm are used for that text only.
SQLRETURN GetConnectAttr(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nBufferLength,
                         SQLINTEGER* pnLength, CTextBuffer::EForm nForm) {
    CConnectionCall pDbc(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    SQLUINTEGER nValue = 0;
    switch (nAttribute) {
    case SQL_ATTR_LOGIN_TIMEOUT: nValue = pDbc->m_nLoginTimeout; break;
    case SQL_ATTR_AUTOCOMMIT: nValue = pDbc->m_nAutoCommit; break;
    // Constant, whatever the client asked for: SQLSetConnectAttr answers a request for write
    // access with a warning and stores nothing.
    case SQL_ATTR_ACCESS_MODE: nValue = SQL_MODE_READ_ONLY; break;
    case SQL_ATTR_CONNECTION_DEAD: nValue = pDbc->IsConnected() ? SQL_CD_FALSE : SQL_CD_TRUE; break;
    // SQLSetConnectAttr accepts these two without storing them, so they read back as 0.
    case SQL_ATTR_TXN_ISOLATION: case SQL_ATTR_CONNECTION_TIMEOUT: nValue = 0; break;
    case SQL_ATTR_CURRENT_CATALOG: return pDbc->ReturnText(pDbc->m_strPath, {pValue, nBufferLength, nForm}, pnLength);
    default:
        return pDbc->Fail("HY092", "Connection attribute " + std::to_string(nAttribute) + " is not supported.");
    }
    if (pValue) *(SQLUINTEGER*)pValue = nValue;
    if (pnLength) *pnLength = sizeof nValue;
    return SQL_SUCCESS;
}

// pszIn is in UTF-8 (a wide client's) or in the code page it names.
SQLRETURN DriverConnect(SQLHDBC hDbc, const std::string& strIn, bool bAnsi, const CTextBuffer& out,
                        SQLSMALLINT* pnOut) {
    CConnectionCall pDbc(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    // No dialog: the connection string must name the file.
    SQLRETURN rc = pDbc->Connect(strIn, bAnsi);
    // On an error the output buffer and its length stay untouched; the reason is in the
    // connection's diagnostics.
    if (rc != SQL_SUCCESS) return rc;
    // The connection is open by now and stays so even if the completed string does not fit into
    // the client's buffer.
    return pDbc->ReturnText(pDbc->m_strConnectOut, out, pnOut);
}

SQLRETURN DescribeCol(SQLHSTMT hStmt, SQLUSMALLINT nColumn, const CTextBuffer& name, SQLSMALLINT* pnNameLength,
                      SQLSMALLINT* pnType, SQLULEN* pnSize, SQLSMALLINT* pnDecimals, SQLSMALLINT* pnNullable) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // Has to pass before the index below is used: ODBC numbers the columns from 1 and the vector
    // from 0, so column 1 is element 0.
    if (SQLRETURN rc = pStmt->CheckColumn(nColumn); rc != SQL_SUCCESS) return rc;
    const CColumnDesc& desc = pStmt->Columns()[nColumn - 1];
    if (pnType) *pnType = desc.m_nSqlType;
    if (pnSize) *pnSize = desc.m_nSize;
    if (pnDecimals) *pnDecimals = desc.m_nDecimals;
    if (pnNullable) *pnNullable = desc.m_nNullable;
    // Comes last because its result is the result of the call. When the name does not fit, the
    // type, size, decimals and nullability have already been handed over.
    return pStmt->ReturnText(desc.m_strName, name, pnNameLength);
}

// Common to SQLFetch, SQLFetchScroll and SQLExtendedFetch. An orientation other than
// SQL_FETCH_NEXT fails before Fetch is called, so the cursor does not move.
SQLRETURN FetchNext(SQLHSTMT hStmt, SQLSMALLINT nOrientation) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    if (nOrientation != SQL_FETCH_NEXT)
        return pStmt->Fail("HY106", "Only forward fetching (SQL_FETCH_NEXT) is supported.");
    return pStmt->Fetch();
}

// Answers one field of one column, either as a text in strText or as a number in nValue; the field
// decides which of the two is filled, and the other keeps its empty value. The ODBC 2 names
// (SQL_COLUMN_...) and the ODBC 3 names (SQL_DESC_...) have different numbers for some fields, so
// both stand in the cases.
SQLRETURN ColAttribute(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLUSMALLINT nField, const CTextBuffer& text,
                       SQLSMALLINT* pnTextLength, SQLLEN* pnValue) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // Handled before the column is checked, because the count belongs to the whole result: nColumn
    // plays no part in it, and a statement without a result answers 0 instead of failing.
    if (nField == SQL_DESC_COUNT || nField == SQL_COLUMN_COUNT) {
        if (pnValue) *pnValue = pStmt->HasResult() ? (SQLLEN)pStmt->Columns().size() : 0;
        return SQL_SUCCESS;
    }
    if (SQLRETURN rc = pStmt->CheckColumn(nColumn); rc != SQL_SUCCESS) return rc;
    const CColumnDesc& desc = pStmt->Columns()[nColumn - 1];
    bool bText = desc.m_nSqlType == SQL_VARCHAR;
    // The size in bytes of a value in its C form, where the type fixes it: a double takes 8
    // whatever its m_nSize says, and a timestamp 16, which is six 16-bit fields and a 32-bit
    // fraction. Other types fall back on m_nSize, so a text column of size 50 answers 50.
    SQLLEN nOctets = desc.m_nSqlType == SQL_REAL ? 4 : desc.m_nSqlType == SQL_DOUBLE ? 8
                     : desc.m_nSqlType == SQL_INTEGER ? 4 : desc.m_nSqlType == SQL_SMALLINT ? 2
                     : desc.m_nSqlType == SQL_TINYINT || desc.m_nSqlType == SQL_BIT ? 1
                     : desc.m_nSqlType == SQL_TYPE_TIMESTAMP || desc.m_nSqlType == SQL_TIMESTAMP ? 16
                     : (SQLLEN)desc.m_nSize;
    std::string strText;
    SQLLEN nValue = 0;
    switch (nField) {
    case SQL_DESC_NAME: case SQL_DESC_LABEL: case SQL_COLUMN_NAME: case SQL_DESC_BASE_COLUMN_NAME:
        strText = desc.m_strName;
        break;
    case SQL_DESC_TYPE_NAME: strText = desc.m_strTypeName; break;
    // Known fields for which the driver has nothing to tell. They answer with an empty text, while
    // a field that is not listed at all fails with HY091.
    case SQL_DESC_TABLE_NAME: case SQL_DESC_BASE_TABLE_NAME: case SQL_DESC_SCHEMA_NAME:
    case SQL_DESC_CATALOG_NAME: case SQL_DESC_LITERAL_PREFIX: case SQL_DESC_LITERAL_SUFFIX:
    case SQL_DESC_LOCAL_TYPE_NAME:
        break;
    case SQL_DESC_TYPE: case SQL_DESC_CONCISE_TYPE: nValue = desc.m_nSqlType; break;
    // The size in bytes, in contrast to the length and precision below, which come from m_nSize.
    case SQL_COLUMN_LENGTH: case SQL_DESC_OCTET_LENGTH: nValue = nOctets; break;
    case SQL_DESC_LENGTH: case SQL_COLUMN_PRECISION: case SQL_DESC_PRECISION: case SQL_DESC_DISPLAY_SIZE:
        nValue = (SQLLEN)desc.m_nSize;
        break;
    case SQL_COLUMN_SCALE: case SQL_DESC_SCALE: nValue = desc.m_nDecimals; break;
    case SQL_COLUMN_NULLABLE: case SQL_DESC_NULLABLE: nValue = desc.m_nNullable; break;
    // SQL_TINYINT is an unsigned byte here; texts count as unsigned because they have no sign. The
    // other types answer SQL_FALSE.
    case SQL_DESC_UNSIGNED: nValue = bText || desc.m_nSqlType == SQL_TINYINT ? SQL_TRUE : SQL_FALSE; break;
    case SQL_DESC_UPDATABLE: nValue = SQL_ATTR_READONLY; break;
    case SQL_DESC_AUTO_UNIQUE_VALUE: case SQL_DESC_CASE_SENSITIVE: nValue = SQL_FALSE; break;
    // Decided by the type's name and not by its SQL type, so the name set in the column
    // description must stay exactly "CURRENCY".
    case SQL_DESC_FIXED_PREC_SCALE: nValue = desc.m_strTypeName == "CURRENCY" ? SQL_TRUE : SQL_FALSE; break;
    // Texts can be used with LIKE as well as with comparisons; the other types with comparisons,
    // but not LIKE.
    case SQL_DESC_SEARCHABLE: nValue = bText ? SQL_PRED_SEARCHABLE : SQL_PRED_BASIC; break;
    case SQL_DESC_UNNAMED: nValue = desc.m_strName.empty() ? SQL_UNNAMED : SQL_NAMED; break;
    case SQL_DESC_NUM_PREC_RADIX: nValue = bText ? 0 : 10; break;
    default:
        return pStmt->Fail("HY091", "Column attribute " + std::to_string(nField) + " is not supported.");
    }
    if (pnValue) *pnValue = nValue;
    // Without a buffer CopyOut would count a text that is not empty as cut. Its result is dropped
    // below, so that a client which only asks for the length gets SQL_SUCCESS and not a warning.
    if (text.m_pBuffer) return pStmt->ReturnText(strText, text, pnTextLength);
    pStmt->CopyOut(strText, text, pnTextLength);     // the length alone
    return SQL_SUCCESS;
}

// A diagnostic record; the state's buffer holds its five characters and a zero.
SQLRETURN GetDiagRec(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, const CTextBuffer& state,
                     SQLINTEGER* pnNative, const CTextBuffer& message, SQLSMALLINT* pnMessageLength) {
    // Does not use CHandleCall, which would clear the very records that the client is asking for.
    // HandleOf with CHandle accepts an environment, a connection or a statement, as long as nType
    // names the handle's real kind.
    CHandle* pHandle = HandleOf<CHandle>(h, nType);
    if (!pHandle) return SQL_INVALID_HANDLE;
    // Records are numbered from 1. A client usually reads them in a loop until SQL_NO_DATA: with
    // two records, the third call ends it.
    if (nRecord < 1 || (size_t)nRecord > pHandle->m_diagnostics.size()) return SQL_NO_DATA;
    const CDiagRecord& record = pHandle->m_diagnostics[nRecord - 1];
    if (state.m_pBuffer) pHandle->CopyOut(record.m_strState, state, (SQLSMALLINT*)nullptr);
    if (pnNative) *pnNative = record.m_nNative;
    // A cut message is reported by the return value alone. Adding a record about it would change
    // the list that the client is stepping through.
    return pHandle->CopyOut(record.m_strMessage, message, pnMessageLength) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN GetDiagField(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLSMALLINT nField, SQLPOINTER pValue,
                       SQLSMALLINT nBufferLength, SQLSMALLINT* pnLength, CTextBuffer::EForm nForm) {
    CHandle* pHandle = HandleOf<CHandle>(h, nType);
    if (!pHandle) return SQL_INVALID_HANDLE;
    // The count belongs to the handle and not to one record, so it is answered before nRecord is
    // checked: a handle without records gives 0, not SQL_NO_DATA.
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
    // Numbers are written and returned inside the switch; texts are left in strText and copied out
    // in the client's form at the end.
    switch (nField) {
    case SQL_DIAG_SQLSTATE: strText = record.m_strState; break;
    case SQL_DIAG_MESSAGE_TEXT: strText = record.m_strMessage; break;
    case SQL_DIAG_NATIVE:
        if (pValue) *(SQLINTEGER*)pValue = record.m_nNative;
        return SQL_SUCCESS;
    case SQL_DIAG_ROW_NUMBER: case SQL_DIAG_COLUMN_NUMBER:
        if (pValue) *(SQLLEN*)pValue = SQL_NO_ROW_NUMBER;
        return SQL_SUCCESS;
    case SQL_DIAG_CLASS_ORIGIN: case SQL_DIAG_SUBCLASS_ORIGIN:
        // Says which standard defines the state. Those that begin with IM or HY, and the two
        // single states named here, come from ODBC, the others from ISO: "HY092" gives "ODBC 3.0"
        // and "08003" gives "ISO 9075". The class and the subclass get the same answer.
        strText = record.m_strState.compare(0, 2, "IM") == 0 || record.m_strState.compare(0, 2, "HY") == 0 ||
                          record.m_strState == "01S02" || record.m_strState == "01S07"
                      ? "ODBC 3.0" : "ISO 9075";
        break;
    // Known fields, answered with an empty text.
    case SQL_DIAG_CONNECTION_NAME: case SQL_DIAG_SERVER_NAME: break;
    default: return SQL_ERROR;
    }
    return pHandle->CopyOut(strText, {pValue, nBufferLength, nForm}, pnLength) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // namespace

extern "C" {

// Creates the handle of the given kind under its parent: a connection needs an environment, a
// statement an open connection. The output is set to SQL_NULL_HANDLE first, so the exits with an
// error below leave no stray value in it.
SQLRETURN SQLAllocHandle(SQLSMALLINT nType, SQLHANDLE hInput, SQLHANDLE* phOutput) {
    if (!phOutput) return SQL_ERROR;
    *phOutput = SQL_NULL_HANDLE;
    switch (nType) {
    case SQL_HANDLE_ENV:
        *phOutput = new CEnvironment();
        return SQL_SUCCESS;
    case SQL_HANDLE_DBC: {
        CEnvironment* pEnv = EnvOf(hInput);
        if (!pEnv) return SQL_INVALID_HANDLE;
        *phOutput = new CConnection(pEnv);
        return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
        CConnection* pDbc = DbcOf(hInput);
        if (!pDbc) return SQL_INVALID_HANDLE;
        // Guards m_statements, which SQLFreeHandle and Disconnect change as well, and keeps the
        // connection from being closed between the check and the new statement's entry in the
        // list.
        std::lock_guard<std::recursive_mutex> call(pDbc->m_calls);
        // Recorded on the connection, since there is no statement yet that could hold the message.
        if (!pDbc->IsConnected()) return pDbc->Fail("08003", "The connection is not open.");
        CStatement* pStmt = new CStatement(pDbc);
        // The list is how Disconnect finds the statements that the client has not freed.
        pDbc->m_statements.push_back(pStmt);
        *phOutput = pStmt;
        return SQL_SUCCESS;
    }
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
    case SQL_HANDLE_DBC:
        // Works on the bare pointer and not through a CConnectionCall: that would still hold the
        // connection's mutex while the mutex is destroyed with the connection. The destructor
        // disconnects, so statements that are left go with it.
        if (!DbcOf(h)) return SQL_INVALID_HANDLE;
        delete DbcOf(h);
        return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
        CStatement* pStmt = StmtOf(h);
        if (!pStmt) return SQL_INVALID_HANDLE;
        // The mutex lives in the connection, so it can be released after the statement is gone.
        // With SQL_DROP this thread already holds it through SQLFreeStmt, which works because it
        // is recursive.
        std::lock_guard<std::recursive_mutex> call(pStmt->m_pConnection->m_calls);
        auto& list = pStmt->m_pConnection->m_statements;
        // Must happen before the delete: a pointer left in the list would be deleted a second time
        // by Disconnect.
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
    // The number comes in the pointer argument itself, not behind it. The cast goes through SQLLEN
    // because C++ does not convert a pointer straight to a narrower integer. Other attributes are
    // accepted without effect.
    if (nAttribute == SQL_ATTR_ODBC_VERSION) pEnv->m_nOdbcVersion = (SQLINTEGER)(SQLLEN)pValue;
    return SQL_SUCCESS;
}

SQLRETURN SQLGetEnvAttr(SQLHENV hEnv, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER, SQLINTEGER* pnLength) {
    CEnvironment* pEnv = EnvOf(hEnv);
    if (!pEnv) return SQL_INVALID_HANDLE;
    // Texts end with a zero in this driver, hence SQL_TRUE for SQL_ATTR_OUTPUT_NTS. Attributes
    // that are not known read as 0 and do not fail.
    SQLINTEGER nValue = nAttribute == SQL_ATTR_ODBC_VERSION ? pEnv->m_nOdbcVersion
                        : nAttribute == SQL_ATTR_OUTPUT_NTS ? SQL_TRUE : 0;
    if (pValue) *(SQLINTEGER*)pValue = nValue;
    if (pnLength) *pnLength = sizeof nValue;
    return SQL_SUCCESS;
}

// The attributes with texts (the current catalog, the trace file) are
// accepted and passed over, so the wide form is the same call.
SQLRETURN SQLSetConnectAttrW(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nLength) {
    return SQLSetConnectAttr(hDbc, nAttribute, pValue, nLength);
}

// Numeric values arrive in pValue itself. The login timeout and autocommit are stored for
// GetConnectAttr to read back; nothing else in these entry points acts on them.
SQLRETURN SQLSetConnectAttr(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER) {
    CConnectionCall pDbc(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    switch (nAttribute) {
    case SQL_ATTR_LOGIN_TIMEOUT: pDbc->m_nLoginTimeout = (SQLUINTEGER)(SQLULEN)pValue; return SQL_SUCCESS;
    case SQL_ATTR_AUTOCOMMIT: pDbc->m_nAutoCommit = (SQLUINTEGER)(SQLULEN)pValue; return SQL_SUCCESS;
    case SQL_ATTR_ACCESS_MODE:
        // Asking for read-only is what the driver does anyway. For another mode the call succeeds
        // with a warning instead of failing, so a client that asks for write access by habit can
        // still connect and read.
        if ((SQLULEN)pValue == SQL_MODE_READ_ONLY) return SQL_SUCCESS;
        pDbc->Warn("01S02", "The file is always opened read-only.");
        return SQL_SUCCESS_WITH_INFO;
    // Accepted without being stored, so that a client which sets them as a matter of course is not
    // turned away.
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
    return GetConnectAttr(hDbc, nAttribute, pValue, nBufferLength, pnLength, CTextBuffer::formAnsi);
}

SQLRETURN SQLGetConnectAttrW(SQLHDBC hDbc, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nBufferLength,
                             SQLINTEGER* pnLength) {
    // ODBC gives this buffer's length in bytes even in the wide form, hence formWideBytes: a
    // length of 10 holds four characters and the zero.
    return GetConnectAttr(hDbc, nAttribute, pValue, nBufferLength, pnLength, CTextBuffer::formWideBytes);
}

SQLRETURN SQLDriverConnect(SQLHDBC hDbc, SQLHWND, SQLCHAR* pszIn, SQLSMALLINT nIn, SQLCHAR* pszOut,
                           SQLSMALLINT nOutMax, SQLSMALLINT* pnOut, SQLUSMALLINT) {
    // The bytes are passed on undecoded, because the code page may be named in this very string;
    // Connect decodes them once it knows it. The window and the completion mode are not used.
    return DriverConnect(hDbc, AnsiArgument(pszIn, nIn), true, {pszOut, nOutMax, CTextBuffer::formAnsi}, pnOut);
}

SQLRETURN SQLDriverConnectW(SQLHDBC hDbc, SQLHWND, SQLWCHAR* pszIn, SQLSMALLINT nIn, SQLWCHAR* pszOut,
                            SQLSMALLINT nOutMax, SQLSMALLINT* pnOut, SQLUSMALLINT) {
    // Here ODBC counts the output buffer in characters, hence formWideCharacters: a length of 10
    // holds nine characters and the zero. Choosing the wrong form would halve the room or write
    // past the buffer.
    return DriverConnect(hDbc, WideArgument(pszIn, nIn), false, {pszOut, nOutMax, CTextBuffer::formWideCharacters},
                         pnOut);
}

SQLRETURN SQLDisconnect(SQLHDBC hDbc) {
    CConnectionCall pDbc(hDbc);
    if (!pDbc) return SQL_INVALID_HANDLE;
    // Also deletes the connection's statements, so their handles must not be used afterwards. On a
    // connection that is not open there is nothing to free, and the call succeeds.
    pDbc->Disconnect();
    return SQL_SUCCESS;
}

SQLRETURN SQLGetInfo(SQLHDBC hDbc, SQLUSMALLINT nType, SQLPOINTER pValue, SQLSMALLINT nBufferLength,
                     SQLSMALLINT* pnLength) {
    return GetInfo(hDbc, nType, pValue, nBufferLength, pnLength, CTextBuffer::formAnsi);
}

SQLRETURN SQLGetInfoW(SQLHDBC hDbc, SQLUSMALLINT nType, SQLPOINTER pValue, SQLSMALLINT nBufferLength,
                      SQLSMALLINT* pnLength) {
    return GetInfo(hDbc, nType, pValue, nBufferLength, pnLength, CTextBuffer::formWideBytes);
}

SQLRETURN SQLGetFunctions(SQLHDBC hDbc, SQLUSMALLINT nFunction, SQLUSMALLINT* pSupported) {
    if (!DbcOf(hDbc)) return SQL_INVALID_HANDLE;
    if (nFunction == SQL_API_ODBC3_ALL_FUNCTIONS) {
        memset(pSupported, 0, sizeof(SQLUSMALLINT) * SQL_API_ODBC3_ALL_FUNCTIONS_SIZE);
        // One bit for each function number, 16 to a word: the number 1001 sets bit 9 of word 62,
        // as 62 * 16 + 9 = 1001.
        for (SQLUSMALLINT f : kFunctions) pSupported[f >> 4] |= (SQLUSMALLINT)(1 << (f & 0xf));
    } else if (nFunction == SQL_API_ALL_FUNCTIONS) {
        // The ODBC 2 form: an array of 100 elements with the function number as the index. Higher
        // numbers, such as 1001, have no place in it and are skipped, as they would be written
        // behind its end.
        memset(pSupported, 0, sizeof(SQLUSMALLINT) * 100);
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

// No statement attribute is a text: the wide forms are the same calls.
SQLRETURN SQLSetStmtAttrW(SQLHSTMT hStmt, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nLength) {
    return SQLSetStmtAttr(hStmt, nAttribute, pValue, nLength);
}

SQLRETURN SQLGetStmtAttrW(SQLHSTMT hStmt, SQLINTEGER nAttribute, SQLPOINTER pValue, SQLINTEGER nLength,
                          SQLINTEGER* pnLength) {
    return SQLGetStmtAttr(hStmt, nAttribute, pValue, nLength, pnLength);
}

SQLRETURN SQLPrepare(SQLHSTMT hStmt, SQLCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    // The text is decoded with the connection's code page, so Prepare gets UTF-8 from both this
    // and the wide form.
    return pStmt ? pStmt->Prepare(Utf8Argument(pStmt->m_pConnection, pszText, nLength)) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLPrepareW(SQLHSTMT hStmt, SQLWCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->Prepare(WideArgument(pszText, nLength)) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLExecute(SQLHSTMT hStmt) {
    CStatementCall pStmt(hStmt);
    return pStmt ? pStmt->Execute() : SQL_INVALID_HANDLE;
}

SQLRETURN SQLExecDirect(SQLHSTMT hStmt, SQLCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    return pStmt ? ExecuteText(pStmt, Utf8Argument(pStmt->m_pConnection, pszText, nLength)) : SQL_INVALID_HANDLE;
}

SQLRETURN SQLExecDirectW(SQLHSTMT hStmt, SQLWCHAR* pszText, SQLINTEGER nLength) {
    CStatementCall pStmt(hStmt);
    return pStmt ? ExecuteText(pStmt, WideArgument(pszText, nLength)) : SQL_INVALID_HANDLE;
}

// Catalog and schema are not offered: their arguments are passed over.
SQLRETURN SQLTables(SQLHSTMT hStmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* pszTable,
                    SQLSMALLINT nTable, SQLCHAR* pszTypes, SQLSMALLINT nTypes) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // A null table name means that the client sets no condition, so the pattern becomes "%", which
    // matches any name. An empty name is not the same and is passed on as an empty pattern.
    const std::string strPattern = pszTable ? Utf8Argument(pStmt->m_pConnection, pszTable, nTable) : "%";
    // The list of types is passed on without the code page, unlike the table name: type names such
    // as TABLE are plain ASCII. A null list arrives as an empty text.
    return pStmt->ExecuteTables(strPattern, AnsiArgument(pszTypes, nTypes));
}

SQLRETURN SQLTablesW(SQLHSTMT hStmt, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR* pszTable,
                     SQLSMALLINT nTable, SQLWCHAR* pszTypes, SQLSMALLINT nTypes) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    const std::string strPattern = pszTable ? WideArgument(pszTable, nTable) : "%";
    return pStmt->ExecuteTables(strPattern, WideArgument(pszTypes, nTypes));
}

SQLRETURN SQLNumResultCols(SQLHSTMT hStmt, SQLSMALLINT* pnColumns) {
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // A statement without a result has 0 columns, and that is not an error: general clients ask
    // this to learn whether there is anything to fetch.
    if (pnColumns) *pnColumns = pStmt->HasResult() ? (SQLSMALLINT)pStmt->Columns().size() : 0;
    return SQL_SUCCESS;
}

SQLRETURN SQLDescribeCol(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLCHAR* pszName, SQLSMALLINT nNameMax,
                         SQLSMALLINT* pnNameLength, SQLSMALLINT* pnType, SQLULEN* pnSize, SQLSMALLINT* pnDecimals,
                         SQLSMALLINT* pnNullable) {
    return DescribeCol(hStmt, nColumn, {pszName, nNameMax, CTextBuffer::formAnsi}, pnNameLength, pnType, pnSize,
                       pnDecimals, pnNullable);
}

SQLRETURN SQLDescribeColW(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLWCHAR* pszName, SQLSMALLINT nNameMax,
                          SQLSMALLINT* pnNameLength, SQLSMALLINT* pnType, SQLULEN* pnSize, SQLSMALLINT* pnDecimals,
                          SQLSMALLINT* pnNullable) {
    // The name's room is counted in characters here, while SQLColAttributeW counts its text in
    // bytes. The two forms must not be exchanged.
    return DescribeCol(hStmt, nColumn, {pszName, nNameMax, CTextBuffer::formWideCharacters}, pnNameLength, pnType,
                       pnSize, pnDecimals, pnNullable);
}

SQLRETURN SQLColAttribute(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLUSMALLINT nField, SQLPOINTER pText,
                          SQLSMALLINT nTextMax, SQLSMALLINT* pnTextLength, SQLLEN* pnValue) {
    return ColAttribute(hStmt, nColumn, nField, {pText, nTextMax, CTextBuffer::formAnsi}, pnTextLength, pnValue);
}

SQLRETURN SQLColAttributeW(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLUSMALLINT nField, SQLPOINTER pText,
                           SQLSMALLINT nTextMax, SQLSMALLINT* pnTextLength, SQLLEN* pnValue) {
    return ColAttribute(hStmt, nColumn, nField, {pText, nTextMax, CTextBuffer::formWideBytes}, pnTextLength, pnValue);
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
    // Held until the end, so that no other thread can use the statement while the client's
    // pointers are set on it.
    CStatementCall pStmt(hStmt);
    if (!pStmt) return SQL_INVALID_HANDLE;
    // The ODBC 2 form reports rows and states through its own arguments.
    pStmt->SetAttribute(SQL_ATTR_ROWS_FETCHED_PTR, pnRows);
    pStmt->SetAttribute(SQL_ATTR_ROW_STATUS_PTR, pRowStatus);
    SQLRETURN rc = FetchNext(hStmt, (SQLSMALLINT)nOrientation);
    // The two pointers belong to this call alone. Left in place, a later SQLFetch would write
    // through them into memory that the client may have released by then. The fetch's result was
    // kept in rc and is what the client gets.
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
    // Forgets the bound columns only; an open cursor stays open and can be fetched from further.
    case SQL_UNBIND: pStmt->m_bindings.clear(); return SQL_SUCCESS;
    // Nothing to reset, as the driver takes no parameters: SQLNumParams answers 0.
    case SQL_RESET_PARAMS: return SQL_SUCCESS;
    // Deletes the statement while pStmt still points to it. That works because nothing here
    // touches it afterwards, and the lock that is released on return belongs to the connection.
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

// A statement has one result at most, so there is no next one to move to. The temporary call
// object checks the handle and clears its diagnostics.
SQLRETURN SQLMoreResults(SQLHSTMT hStmt) { return CStatementCall(hStmt) ? SQL_NO_DATA : SQL_INVALID_HANDLE; }

// There are no transactions and the driver changes no data, so commit and rollback both have
// nothing to do and succeed, whatever the handle.
SQLRETURN SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQLGetDiagRec(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLCHAR* pszState,
                        SQLINTEGER* pnNative, SQLCHAR* pszMessage, SQLSMALLINT nMessageMax,
                        SQLSMALLINT* pnMessageLength) {
    // The size 6 is the state's five characters and the zero. ODBC passes no length for this
    // buffer, so the client has to provide that much.
    return GetDiagRec(nType, h, nRecord, {pszState, 6, CTextBuffer::formAnsi}, pnNative,
                      {pszMessage, nMessageMax, CTextBuffer::formAnsi}, pnMessageLength);
}

SQLRETURN SQLGetDiagRecW(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLWCHAR* pszState,
                         SQLINTEGER* pnNative, SQLWCHAR* pszMessage, SQLSMALLINT nMessageMax,
                         SQLSMALLINT* pnMessageLength) {
    // Both buffers are counted in characters, so the state again takes 6, which is 12 bytes.
    return GetDiagRec(nType, h, nRecord, {pszState, 6, CTextBuffer::formWideCharacters}, pnNative,
                      {pszMessage, nMessageMax, CTextBuffer::formWideCharacters}, pnMessageLength);
}

SQLRETURN SQLGetDiagField(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLSMALLINT nField,
                          SQLPOINTER pValue, SQLSMALLINT nBufferLength, SQLSMALLINT* pnLength) {
    return GetDiagField(nType, h, nRecord, nField, pValue, nBufferLength, pnLength, CTextBuffer::formAnsi);
}

SQLRETURN SQLGetDiagFieldW(SQLSMALLINT nType, SQLHANDLE h, SQLSMALLINT nRecord, SQLSMALLINT nField,
                           SQLPOINTER pValue, SQLSMALLINT nBufferLength, SQLSMALLINT* pnLength) {
    // In contrast to SQLGetDiagRecW, the length is in bytes here, because pValue can hold a number
    // as well as a text.
    return GetDiagField(nType, h, nRecord, nField, pValue, nBufferLength, pnLength, CTextBuffer::formWideBytes);
}

}  // extern "C"

/*
 * Runs one ODBC statement over a SQLite prepared statement and hands its rows to the client in the
 * C types it asks for. Prepare compiles the SQL; Execute steps to the first row, describes the
 * columns and starts the read-ahead thread, which steps and captures the later rows. Fetch takes
 * rows from the ring in order and writes them to the bound buffers, while GetData converts single
 * values of the current row. Both read m_pRow, which points into the ring. Work on the shared
 * connection is done under a CSqliteUse, and the reading thread has to be stopped before the
 * prepared statement is reset or finalized.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

#include "odbc_objects.h"
#include "short_text.h"

namespace {

// Links a declared type name to what the client is told about the column. Size and decimals are
// defaults that numbers in the declaration's parentheses override.
struct CTypeInfo {
    const char* m_pszDeclared;      // type name as the virtual tables declare it
    SQLSMALLINT m_nSqlType;
    SQLULEN m_nSize;                // column size when the declaration gives none
    SQLSMALLINT m_nDecimals;
};

// Names are matched whole and with their case, without the parentheses; a name that is not listed
// here is described as VARCHAR.
const CTypeInfo kTypes[] = {
    {"VARCHAR", SQL_VARCHAR, 255, 0},         {"LONGCHAR", SQL_VARCHAR, 65535, 0},
    {"REAL", SQL_REAL, 7, 0},                 {"DOUBLE", SQL_DOUBLE, 15, 0},
    {"SMALLINT", SQL_SMALLINT, 5, 0},         {"INTEGER", SQL_INTEGER, 10, 0},
    {"BYTE", SQL_TINYINT, 3, 0},              {"BIT", SQL_BIT, 1, 0},
    {"DATETIME", SQL_TYPE_TIMESTAMP, 19, 0},  {"CURRENCY", SQL_NUMERIC, 19, 4},
    {"NUMERIC", SQL_NUMERIC, 18, 0},          {"GUID", SQL_GUID, 36, 0},
    {"VARBINARY", SQL_VARBINARY, 255, 0},     {"LONGBINARY", SQL_LONGVARBINARY, 1073741823, 0},
};

// "VARCHAR(255)" or "NUMERIC(18,0)" as the virtual table declares a column.
CColumnDesc DescribeDeclared(const char* pszDeclared) {
    CColumnDesc desc;
    std::string strType = pszDeclared;
    // Without a parenthesis find returns npos, and substr then takes the whole declaration as the
    // name.
    std::string strName = strType.substr(0, strType.find('('));
    for (const CTypeInfo& type : kTypes) {
        if (strName != type.m_pszDeclared) continue;
        desc.m_strTypeName = strName;
        desc.m_nSqlType = type.m_nSqlType;
        desc.m_nSize = type.m_nSize;
        desc.m_nDecimals = type.m_nDecimals;
        unsigned long nSize = 0, nScale = 0;
        // Scanning starts just after the name: "NUMERIC(18,0)" gives two numbers, size 18 and
        // scale 0; "VARCHAR(50)" gives one, so only the size changes; a bare "DOUBLE" leaves an
        // empty string, sscanf returns EOF and the table's defaults stay.
        int n = sscanf(strType.c_str() + strName.size(), "(%lu,%lu)", &nSize, &nScale);
        if (n >= 1) desc.m_nSize = nSize;
        if (n == 2) desc.m_nDecimals = (SQLSMALLINT)nScale;
        desc.m_nNullable = type.m_nSqlType == SQL_BIT ? SQL_NO_NULLS : SQL_NULLABLE;
        return desc;
    }
    // For an unlisted name the size and decimals stay as CColumnDesc starts them, even if the
    // declaration gives numbers.
    desc.m_strTypeName = "VARCHAR";
    return desc;
}

// An expression's type follows the value of its first row (count(*) is an integer).
CColumnDesc DescribeValue(int nValueType) {
    // NULL falls to the default with texts, so an expression that is NULL in its first row is
    // described as VARCHAR even if later rows hold numbers. Those still convert properly, because
    // ConvertValue goes by each value's own type.
    switch (nValueType) {
    case SQLITE_INTEGER: return DescribeDeclared("INTEGER");
    case SQLITE_FLOAT: return DescribeDeclared("DOUBLE");
    case SQLITE_BLOB: return DescribeDeclared("LONGBINARY");
    default: return DescribeDeclared("VARCHAR");
    }
}

// Picks the C type for SQL_C_DEFAULT, in ConvertValue and in DeliverRow's buffer steps, which must
// agree on it. Types without a case, such as SQL_NUMERIC and SQL_GUID, go out as text.
SQLSMALLINT DefaultCType(SQLSMALLINT nSqlType) {
    switch (nSqlType) {
    case SQL_REAL: return SQL_C_FLOAT;
    case SQL_DOUBLE: return SQL_C_DOUBLE;
    case SQL_SMALLINT: return SQL_C_SSHORT;
    case SQL_INTEGER: return SQL_C_SLONG;
    case SQL_TINYINT: return SQL_C_UTINYINT;
    case SQL_BIT: return SQL_C_BIT;
    case SQL_TYPE_TIMESTAMP: return SQL_C_TYPE_TIMESTAMP;
    case SQL_VARBINARY: case SQL_LONGVARBINARY: return SQL_C_BINARY;
    default: return SQL_C_CHAR;
    }
}

// Bytes of a fixed-size C type; 0 for texts and binary data.
SQLULEN FixedCTypeSize(SQLSMALLINT nCType) {
    // DeliverRow uses this as the distance between the elements of a column-wise array; a 0 tells
    // it to use the client's buffer length instead.
    switch (nCType) {
    case SQL_C_DOUBLE: case SQL_C_SBIGINT: case SQL_C_UBIGINT: return 8;
    case SQL_C_SLONG: case SQL_C_LONG: case SQL_C_ULONG: case SQL_C_FLOAT: return 4;
    case SQL_C_SSHORT: case SQL_C_SHORT: case SQL_C_USHORT: return 2;
    case SQL_C_STINYINT: case SQL_C_TINYINT: case SQL_C_UTINYINT: case SQL_C_BIT: return 1;
    case SQL_C_TIMESTAMP: case SQL_C_TYPE_TIMESTAMP: return sizeof(SQL_TIMESTAMP_STRUCT);
    case SQL_C_DATE: case SQL_C_TYPE_DATE: return sizeof(SQL_DATE_STRUCT);
    case SQL_C_TIME: case SQL_C_TYPE_TIME: return sizeof(SQL_TIME_STRUCT);
    default: return 0;
    }
}

bool ParseTimestamp(const char* psz, SQL_TIMESTAMP_STRUCT& ts) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    // The count of fields read decides: "2024-01-05" gives 3 and midnight, "2024-01-05 10:30:00"
    // gives 6, while "2024-01-05 10:30" gives 5 and is refused. Text after the seconds is not
    // looked at, and the fraction is set to 0. A null pointer counts as no fields.
    int n = psz ? sscanf(psz, "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) : 0;
    if (n != 3 && n != 6) return false;
    ts = SQL_TIMESTAMP_STRUCT{(SQLSMALLINT)y, (SQLUSMALLINT)m, (SQLUSMALLINT)d, (SQLUSMALLINT)hh,
                              (SQLUSMALLINT)mm, (SQLUSMALLINT)ss, 0};
    return true;
}

const char* const kNoSuchTable = "no such table: ";     // as SQLite's message begins

// Copies bytes instead of assigning through a cast pointer, since a client's buffer, moreover one
// shifted by a bind offset, need not be aligned for T. Exactly sizeof value bytes are written.
template <typename T> void Store(SQLPOINTER pTarget, T value) { memcpy(pTarget, &value, sizeof value); }

// A step that reads ahead looks this often (in SQLite's operations) whether
// it is to stop: a query whose condition skips many rows stops promptly.
const int kStopCheckOperations = 1000;

// SQLite's progress handler, called on the reading thread inside sqlite3_step. A nonzero result
// makes the step end with SQLITE_INTERRUPT, so Stop need not wait for a long scan to find its next
// row.
int IsReadAheadStopping(void* pReadAhead) { return static_cast<const CReadAhead*>(pReadAhead)->IsStopping(); }

// A number of a column with decimals (a currency's four) written with them,
// not in exponent form, less the zeros that end it: 1234.5, 0.0001, 7.
const int kMostDecimals = 28;      // of a Jet number

std::string_view DecimalText(double dValue, int nDecimals, std::string& strText) {
    char sz[512];      // the largest double's 309 digits and the most decimals
    snprintf(sz, sizeof sz, "%.*f", std::min(nDecimals, kMostDecimals), dValue);
    strText = sz;
    // Needs a decimal point in the text, so nDecimals must be above 0, as TextOf checks; otherwise
    // 100 would shrink to 1. With four decimals "1234.5000" becomes "1234.5", and "7.0000" becomes
    // "7." and then loses its point.
    strText.erase(strText.find_last_not_of('0') + 1);
    if (strText.back() == '.') strText.pop_back();
    // A small negative value can round to "-0.0000", which the trimming above turns into "-0".
    if (strText == "-0") strText = "0";
    return strText;
}

// Whether the table types SQLTables is asked for (a list such as
// "'TABLE','VIEW'"; empty for every type) take in tables.
bool AsksForTables(const std::string& strTypes) {
    if (strTypes.empty()) return true;
    size_t nBegin = 0;
    while (nBegin <= strTypes.size()) {
        // The last piece has no comma after it, so npos is brought down to the list's length;
        // nBegin then passes the end and the loop stops. For "'VIEW', 'TABLE'" the pieces are
        // "'VIEW'" and " 'TABLE'", and the second matches once its blank and quotes are gone.
        size_t nEnd = std::min(strTypes.find(',', nBegin), strTypes.size());
        std::string strType = strTypes.substr(nBegin, nEnd - nBegin);
        strType.erase(0, strType.find_first_not_of(" '"));
        // For a piece of nothing but blanks and quotes the line before has erased everything; npos
        // + 1 is then 0, and erasing from 0 leaves the empty string as it is.
        strType.erase(strType.find_last_not_of(" '") + 1);
        if (sqlite3_stricmp(strType.c_str(), "TABLE") == 0) return true;
        nBegin = nEnd + 1;
    }
    return false;
}

// A blob as the client reads it as text: two hexadecimal digits a byte.
void AppendHex(std::string_view bytes, std::string& str) {
    static const char kDigits[] = "0123456789ABCDEF";
    // The bytes are taken as unsigned so that the shift gives an index from 0 to 15: 0xAF becomes
    // "AF". A signed char would turn bytes from 0x80 up into negative indexes.
    for (unsigned char ch : bytes) {
        str.push_back(kDigits[ch >> 4]);
        str.push_back(kDigits[ch & 0xf]);
    }
}

// A failure SQLite reports that the driver has no words of its own for: its
// state by SQLite's result class, or for a plain error by what it says.
const char* StateOfFailure(int rc, const std::string& strMessage) {
    static const struct { int m_nClass; const char* m_pszState; } kClassStates[] = {
        {SQLITE_NOMEM, "HY001"},     {SQLITE_INTERRUPT, "HY008"}, {SQLITE_ABORT, "HY008"},
        {SQLITE_BUSY, "HYT00"},      {SQLITE_LOCKED, "HYT00"},    {SQLITE_CONSTRAINT, "23000"},
        {SQLITE_MISMATCH, "HY105"},  {SQLITE_RANGE, "07009"},
    };
    static const struct { const char* m_pszMessage; const char* m_pszState; } kErrorStates[] = {
        {"integer overflow", "22003"},
    };
    // The low byte of a result code is its primary class, so extended codes match too:
    // SQLITE_BUSY_SNAPSHOT, 517, is 5 with 2 in the next byte, and counts as SQLITE_BUSY.
    for (const auto& k : kClassStates)
        if ((rc & 0xff) == k.m_nClass) return k.m_pszState;
    for (const auto& k : kErrorStates)
        if ((rc & 0xff) == SQLITE_ERROR && strMessage == k.m_pszMessage) return k.m_pszState;
    return "HY000";
}

// SQLite's failure as the state and message the client gets.
CDiagRecord DescribeFailure(sqlite3* pDb, int rc, CStatement::EPhase nPhase, const CJetReader& reader) {
    // The message belongs to the connection and describes its latest failure, so this has to run
    // before another call on the connection replaces it.
    std::string strMessage = sqlite3_errmsg(pDb);
    // A table whose definition the file has lost is damage, not a missing table.
    if (strMessage.compare(0, strlen(kNoSuchTable), kNoSuchTable) == 0) {
        std::string strDamage = reader.DamageOf(strMessage.substr(strlen(kNoSuchTable)));
        if (!strDamage.empty()) return {"HY000", strDamage};
    }
    static const struct { const char* pszPrefix; const char* pszState; const char* pszText; } known[] = {
        {kNoSuchTable, "42S02", "The table '%s' does not exist in the database."},
        {"no such column: ", "42S22", "The column '%s' does not exist in the table."},
        {"ambiguous column name: ", "42000", "The column name '%s' could name more than one column."},
    };
    for (const auto& k : known) {
        // What follows the prefix is the name to put into the text: "no such column: Price"
        // becomes state 42S22 with "The column 'Price' does not exist in the table."
        if (strMessage.compare(0, strlen(k.pszPrefix), k.pszPrefix) != 0) continue;
        std::string strName = strMessage.substr(strlen(k.pszPrefix));
        std::string strText = k.pszText;
        return {k.pszState, strText.replace(strText.find("%s"), 2, strName)};
    }
    if (rc == SQLITE_AUTH || strMessage.find("may not be modified") != std::string::npos)
        return {"HY000", "The file is opened read-only: only SELECT statements can run."};
    if (rc == SQLITE_NOMEM) return {"HY001", "Out of memory."};
    // A message about damage passes through in its own words. This comes before the syntax test,
    // which would otherwise report damage met while preparing as an error in the client's SQL.
    if (strMessage.find("is damaged") != std::string::npos) return {"HY000", strMessage};
    // A plain error is the SQL's fault only while preparing. The same code during a step goes on
    // to StateOfFailure, where "integer overflow", for one, becomes 22003.
    if (nPhase == CStatement::phasePrepare && rc == SQLITE_ERROR)
        return {"42000", "Syntax error in the SQL statement: " + strMessage + "."};
    return {StateOfFailure(rc, strMessage), "The statement failed while it ran: " + strMessage + "."};
}

}  // namespace

// The reading thread calls back into this object, so it must have ended before the members go;
// Finalize sees to that through CloseCursor.
CStatement::~CStatement() { Finalize(); }

void CStatement::Finalize() {
    // Comes first because the reading thread may be inside sqlite3_step on m_pStmt, which must not
    // be finalized under it. CloseCursor also takes and gives up its own use of SQLite before this
    // method takes one.
    CloseCursor();
    CSqliteUse use(m_pConnection->m_sqliteUse);
    if (m_pStmt) sqlite3_finalize(m_pStmt);
    m_pStmt = nullptr;
    // The old column list stays in place, but Columns will build it anew for the next statement.
    m_bDescribed = false;
}

void CStatement::CloseCursor() {
    // Stop waits for the reading thread, which takes m_sqliteUse for each row, so it is called
    // before this thread takes it. It also drops the rows that m_pRow points into, hence the null
    // pointer after it.
    m_readAhead.Stop();
    m_pRow = nullptr;
    CSqliteUse use(m_pConnection->m_sqliteUse);
    // Resetting makes the statement ready to run again and ends its read of the database. It does
    // no harm to a statement that has not been stepped, so closing without an open cursor is
    // allowed.
    if (m_pStmt) sqlite3_reset(m_pStmt);
    m_bExecuted = m_bRowPending = m_bOnRow = m_bDone = false;
}

// Describes the failure and records it as the statement's diagnostic. The caller holds
// m_sqliteUse, as DescribeError needs. The reading thread calls DescribeError alone and leaves the
// recording to TakeRow.
SQLRETURN CStatement::TranslateError(int rc, EPhase nPhase) {
    CDiagRecord error = DescribeError(rc, nPhase);
    return Fail(error.m_strState.c_str(), error.m_strMessage, error.m_nNative);
}

// SQLite's error as the state and message the client gets (without the
// driver's prefix), with SQLite's own code as the native error; the caller
// is SQLite's user (m_sqliteUse).
CDiagRecord CStatement::DescribeError(int rc, EPhase nPhase) const {
    CDiagRecord error = DescribeFailure(m_pConnection->m_pDb, rc, nPhase, *m_pConnection->m_pReader);
    error.m_nNative = sqlite3_extended_errcode(m_pConnection->m_pDb);
    return error;
}

SQLRETURN CStatement::Prepare(const std::string& strSql) {
    // The previous statement and its cursor go first, so a failed Prepare leaves no statement
    // behind, not the old one.
    Finalize();
    const char* pszTail = nullptr;
    {
        CSqliteUse use(m_pConnection->m_sqliteUse);
        int rc = sqlite3_prepare_v2(m_pConnection->m_pDb, strSql.c_str(), (int)strSql.size(), &m_pStmt, &pszTail);
        if (rc != SQLITE_OK) {
            // The error is described before the finalize, a further SQLite call that could change
            // what the connection reports.
            SQLRETURN ret = TranslateError(rc, phasePrepare);
            if (m_pStmt) sqlite3_finalize(m_pStmt);
            m_pStmt = nullptr;
            return ret;
        }
    }
    // SQLite reports success but gives no statement for a text that is empty or holds only blanks
    // or comments.
    if (!m_pStmt) return Fail("42000", "The SQL statement is empty.");
    // SQLite compiles only the first statement and points pszTail behind it. "SELECT 1;  " passes
    // because just separators remain; "SELECT 1; SELECT 2" is refused, so that the second is not
    // silently dropped.
    while (pszTail && (*pszTail == ' ' || *pszTail == ';' || *pszTail == '\n' || *pszTail == '\r' || *pszTail == '\t'))
        pszTail++;
    if (pszTail && *pszTail) {
        // The use taken for compiling has ended with its block, since Finalize takes its own.
        Finalize();
        return Fail("42000", "Characters found after the end of the SQL statement.");
    }
    return SQL_SUCCESS;
}

SQLRETURN CStatement::ExecuteTables(const std::string& strNamePattern, const std::string& strTypes) {
    // The second parameter is 1 or 0 from AsksForTables: with 0 the query returns no rows but
    // still has its five columns, so a client asking only for views gets an empty result and not
    // an error. In the pattern a backslash escapes the LIKE wildcards.
    static const char* const kTablesQuery =
        "SELECT NULL AS TABLE_CAT, NULL AS TABLE_SCHEM, name AS TABLE_NAME, 'TABLE' AS TABLE_TYPE, NULL AS REMARKS "
        "FROM sqlite_master WHERE type = 'table' AND name LIKE ?1 ESCAPE '\\' AND ?2 ORDER BY name";
    if (SQLRETURN rc = Prepare(kTablesQuery); rc != SQL_SUCCESS) return rc;
    {
        CSqliteUse use(m_pConnection->m_sqliteUse);
        // SQLITE_TRANSIENT makes SQLite copy the pattern, so the binding does not depend on the
        // caller's string.
        sqlite3_bind_text(m_pStmt, 1, strNamePattern.c_str(), (int)strNamePattern.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_pStmt, 2, AsksForTables(strTypes));
    }
    return Execute();
}

SQLRETURN CStatement::Execute() {
    if (!m_pStmt) return Fail("HY010", "No statement has been prepared.");
    if (m_bExecuted) return Fail("24000", "The statement's cursor is still open.");
    // This count limits the rows, serves as the row number, and tells GetData when a new row has
    // begun, so it starts over with each execution.
    m_nDelivered = 0;
    m_bExecuted = true;
    // The first row is read now: a damaged file shows here, and the column
    // types of expressions are known before the client asks for them. The
    // rows after it are read ahead while the client handles those before.
    {
        CSqliteUse use(m_pConnection->m_sqliteUse);
        int rc = sqlite3_step(m_pStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The failure is described before the reset, and m_bExecuted is taken back so that the
            // client can execute again without closing a cursor.
            SQLRETURN ret = TranslateError(rc, phaseStep);
            sqlite3_reset(m_pStmt);
            m_bExecuted = false;
            return ret;
        }
        // Set for the moment only, to tell DescribeResult whether SQLite stands on a row whose
        // value types can be asked for. It is cleared below because the first row reaches Fetch
        // through the ring like the others.
        m_bRowPending = rc == SQLITE_ROW;
        // Must come before CaptureRow, which sizes the row by m_columns.
        DescribeResult();
        CReadRow& first = m_readAhead.FirstRow();
        if (m_bRowPending) CaptureRow(first);
        else first.End(SQL_SUCCESS);
        m_bRowPending = false;
    }
    // Started outside the block above, as the thread takes m_sqliteUse itself. The function holds
    // a bare this pointer, so the statement has to outlive the thread. From here on m_pStmt is
    // stepped on that thread only, until CloseCursor.
    m_readAhead.Start([this](CReadRow& row) { return ReadAheadRow(row); });
    return SQL_SUCCESS;
}

// On the reading thread: the next row, or how the rows ended.
bool CStatement::ReadAheadRow(CReadRow& row) {
    // Taken for one row at a time, so other users of the connection get their turn between rows.
    CSqliteUse use(m_pConnection->m_sqliteUse);
    // The progress handler belongs to the connection, not the statement. It is set and removed
    // around this one step so that other statements' steps are not interrupted by this statement's
    // stop flag.
    sqlite3_progress_handler(m_pConnection->m_pDb, kStopCheckOperations, IsReadAheadStopping, &m_readAhead);
    int rc = sqlite3_step(m_pStmt);
    sqlite3_progress_handler(m_pConnection->m_pDb, 0, nullptr, nullptr);
    if (rc == SQLITE_ROW) {
        CaptureRow(row);
        return true;
    }
    if (rc == SQLITE_DONE) row.End(SQL_SUCCESS);
    else {
        // The diagnostic is read here, while this thread still has the use of SQLite, and travels
        // in the end row. TakeRow records it on the client's thread when the rows before it have
        // been taken.
        CDiagRecord error = DescribeError(rc, phaseStep);
        row.End(SQL_ERROR, error.m_strState, error.m_strMessage, error.m_nNative);
    }
    return false;
}

// The values of the row SQLite stands on; a text with the text the client
// gets for it (ASCII as SQLite holds it, others in the client's code page),
// a blob with its hexadecimal digits.
void CStatement::CaptureRow(CReadRow& row) {
    row.Clear(m_columns.size());
    const int nColumns = (int)m_columns.size();
    for (int c = 0; c < nColumns; c++) {
        CReadValue& value = row.m_values[c];
        // One look-up of the column's value serves its type and its bytes.
        sqlite3_value* pValue = sqlite3_column_value(m_pStmt, c);
        value.m_nType = sqlite3_value_type(pValue);
        // A NULL leaves the value's union without meaning, so readers must look at the type first.
        if (value.m_nType == SQLITE_NULL) continue;
        if (value.m_nType == SQLITE_INTEGER) {
            value.m_nInteger = sqlite3_value_int64(pValue);
            continue;
        }
        if (value.m_nType == SQLITE_FLOAT) {
            value.m_dReal = sqlite3_value_double(pValue);
            continue;
        }
        // A text's UTF-8 bytes read as a blob: SQLite then adds no terminating zero to the value first.
        const char* pBytes = (const char*)sqlite3_value_blob(pValue);
        // SQLite gives a null pointer for an empty blob, so an empty string stands in for it. The
        // size is asked for after the bytes, the order SQLite advises.
        std::string_view stored(pBytes ? pBytes : "", (size_t)sqlite3_value_bytes(pValue));
        // The terminating zero lets ConvertValue run strtod and sscanf straight on the stored
        // bytes. Places are kept as offsets because m_bytes may move as it grows.
        value.m_at.m_nStored = row.Append(stored, true);
        if (value.m_nType == SQLITE_BLOB) {
            value.m_nSize = (uint32_t)stored.size();
            // Noted before the digits are appended, as the place where they begin. A first blob of
            // the two bytes 0A FF is stored at 0, its zero is at 2, and its text "0AFF" begins at
            // 3.
            value.m_at.m_nText = (uint32_t)row.m_bytes.size();
            AppendHex(stored, row.m_bytes);
            continue;
        }
        value.m_nSize = (uint32_t)stored.size();
        value.m_at.m_nText = value.m_at.m_nStored;
        if (stored.empty()) continue;
        // m_strConverted is written on the reading thread while the client's thread may be writing
        // m_strValue in TextOf, so one buffer could not serve both.
        std::string_view text = m_pConnection->m_codePage.FromUtf8(stored.data(), stored.size(), m_strConverted);
        // The same pointer means that nothing had to be converted, and equal offsets tell Stored
        // so. Otherwise the client's text is appended: an "é" stored first takes two UTF-8 bytes
        // at 0, a zero at 2 and its one code page byte at 3, and Stored works its length out as 3
        // - 0 - 1 = 2.
        if (text.data() == stored.data()) continue;
        value.m_nSize = (uint32_t)text.size();
        value.m_at.m_nText = row.Append(text, false);
    }
}

// The value as the client reads it as text, zero-terminated: a number
// written out (in m_strValue), others as read ahead.
std::string_view CStatement::TextOf(int nColumn, const CReadValue& value) {
    // A number's text lives in m_strValue and lasts only until the next call. to_chars writes no
    // terminating zero; the string adds it, and ConvertValue relies on it when it parses a date.
    // NULL must be dealt with by the caller, since the default case reads offsets.
    char sz[64];
    switch (value.m_nType) {
    case SQLITE_INTEGER: return m_strValue.assign(sz, std::to_chars(sz, sz + sizeof sz, value.m_nInteger).ptr);
    case SQLITE_FLOAT:
        // A Single as the shortest text that reads back as the same Single
        // (16777215, not 1.677722e+07); a Double with fifteen digits.
        if (m_columns[nColumn].m_nSqlType == SQL_REAL)
            return m_strValue.assign(sz, std::to_chars(sz, sz + sizeof sz, (float)value.m_dReal).ptr);
        // Without decimals there would be no point to stop DecimalText from trimming a whole
        // number's zeros, so such columns take the fifteen digits below.
        if (m_columns[nColumn].m_nSqlType == SQL_NUMERIC && m_columns[nColumn].m_nDecimals > 0)
            return DecimalText(value.m_dReal, m_columns[nColumn].m_nDecimals, m_strValue);
        // Fifteen digits hide the noise of binary fractions: the sum of 0.1 and 0.2 is written as
        // 0.3.
        snprintf(sz, sizeof sz, "%.15g", value.m_dReal);
        return m_strValue = sz;
    default: return m_pRow->Text(value);
    }
}

// The value as text in UTF-8: a text as SQLite holds it, any other as the
// client reads it as text (ASCII).
std::string_view CStatement::Utf8TextOf(int nColumn, const CReadValue& value) {
    // Wide texts are made from this and not from the code page text, which may lack characters
    // that the stored text has.
    return value.m_nType == SQLITE_TEXT ? m_pRow->Stored(value) : TextOf(nColumn, value);
}

// The next row read ahead becomes the one to hand out, or the rows end.
SQLRETURN CStatement::TakeRow() {
    m_pRow = &m_readAhead.Take();
    if (!m_pRow->m_bEnd) {
        m_bRowPending = true;
        return SQL_SUCCESS;
    }
    // Keeps Fetch from taking again after the end. A failure is therefore reported once, and the
    // next Fetch returns SQL_NO_DATA.
    m_bDone = true;
    return m_pRow->m_nEnd == SQL_SUCCESS ? SQL_SUCCESS
                                         : Fail(m_pRow->m_strState.c_str(), m_pRow->m_strMessage, m_pRow->m_nNative);
}

SQLRETURN CStatement::DescribeResult() {
    // The caller holds m_sqliteUse. Execute runs this before the reading thread starts, because
    // CaptureRow reads m_columns on that thread.
    int nCount = sqlite3_column_count(m_pStmt);
    m_columns.clear();
    for (int i = 0; i < nCount; i++) {
        // SQLite gives a declared type only for a column taken straight from a table; for an
        // expression it is null, and the first row's value decides, or text if there is no row.
        const char* pszDeclared = sqlite3_column_decltype(m_pStmt, i);
        CColumnDesc desc = pszDeclared ? DescribeDeclared(pszDeclared)
                                       : DescribeValue(m_bRowPending ? sqlite3_column_type(m_pStmt, i) : SQLITE_TEXT);
        desc.m_strName = sqlite3_column_name(m_pStmt, i);
        // An ODBC 2 application knows dates by the older type code.
        if (desc.m_nSqlType == SQL_TYPE_TIMESTAMP && m_pConnection->m_pEnv->m_nOdbcVersion == SQL_OV_ODBC2)
            desc.m_nSqlType = SQL_TIMESTAMP;
        m_columns.push_back(desc);
    }
    m_bDescribed = true;
    m_getDataOffsets.assign(nCount, 0);
    // Fetch counts rows from 1, so 0 matches no row and the first GetData starts its offsets
    // afresh.
    m_nOffsetsRow = 0;
    // Slot 0, the bookmark column's, stays unused, so a column's number is its index. The list
    // only grows, so bindings made before the execution are kept.
    if (m_bindings.size() < (size_t)nCount + 1) m_bindings.resize(nCount + 1);
    return SQL_SUCCESS;
}

const std::vector<CColumnDesc>& CStatement::Columns() {
    // Lets the client ask for columns between Prepare and Execute. No row is pending then, so
    // expressions show as VARCHAR until Execute describes them again. Once executed, the list is
    // not rebuilt here, which matters because the reading thread uses it.
    if (m_pStmt && !m_bDescribed) {
        CSqliteUse use(m_pConnection->m_sqliteUse);
        DescribeResult();
    }
    return m_columns;
}

SQLRETURN CStatement::CheckColumn(SQLUSMALLINT nColumn) {
    if (!m_pStmt) return Fail("HY010", "The statement has no result.");
    if (nColumn < 1 || nColumn > Columns().size())
        return Fail("07009", "Column " + std::to_string(nColumn) + " does not exist; the result has " +
                                 std::to_string(Columns().size()) + " columns.");
    return SQL_SUCCESS;
}

SQLRETURN CStatement::Bind(SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                           SQLLEN* pIndicator) {
    if (nColumn == 0) return Fail("07009", "Bookmarks are not supported.");
    // Columns may be bound before a statement is prepared, so the number is not checked against
    // the result; DeliverRow passes over bindings beyond its columns.
    if (m_bindings.size() <= nColumn) m_bindings.resize(nColumn + 1);
    // Null for both pointers unbinds the column. An indicator alone is a valid binding and
    // receives just the length.
    m_bindings[nColumn] = pTarget || pIndicator ? CBinding{nCType, pTarget, nBufferLength, pIndicator} : CBinding{};
    return SQL_SUCCESS;
}

SQLRETURN CStatement::Fetch() {
    if (!m_bExecuted) return Fail("24000", "The statement has no open cursor.");
    SQLRETURN ret = SQL_SUCCESS;
    SQLULEN nRows = 0;
    m_bOnRow = false;
    while (nRows < m_nRowArraySize) {
        // The limit covers the whole execution, not one rowset, and 0 means no limit.
        if (m_nMaxRows && m_nDelivered >= m_nMaxRows) break;
        if (!m_bRowPending && !m_bDone) {
            SQLRETURN rc = TakeRow();
            if (rc != SQL_SUCCESS) {
                if (nRows == 0) return rc;
                break;
            }
        }
        if (!m_bRowPending) break;
        m_bRowPending = false;
        m_bOnRow = true;
        m_nDelivered++;
        SQLRETURN rcRow = DeliverRow(nRows);
        if (m_pRowStatus)
            m_pRowStatus[nRows] = rcRow == SQL_SUCCESS ? SQL_ROW_SUCCESS
                                  : rcRow == SQL_SUCCESS_WITH_INFO ? SQL_ROW_SUCCESS_WITH_INFO : SQL_ROW_ERROR;
        // With a rowset of one the row's own result is returned. In a larger one a row that failed
        // shows only in its status, and the call as a whole reports SQL_SUCCESS_WITH_INFO.
        if (rcRow != SQL_SUCCESS) ret = m_nRowArraySize == 1 ? rcRow : SQL_SUCCESS_WITH_INFO;
        nRows++;
    }
    if (m_pRowsFetched) *m_pRowsFetched = nRows;
    // With a rowset of 10 and 7 rows left, 7 is reported as fetched, statuses 7 to 9 become
    // SQL_ROW_NOROW, and the next Fetch returns SQL_NO_DATA.
    for (SQLULEN r = nRows; m_pRowStatus && r < m_nRowArraySize; r++) m_pRowStatus[r] = SQL_ROW_NOROW;
    return nRows == 0 ? SQL_NO_DATA : ret;
}

// Row nRow of a rowset goes into the bound buffers, by column or by row.
SQLRETURN CStatement::DeliverRow(SQLULEN nRow) {
    SQLRETURN ret = SQL_SUCCESS;
    // Read from the client's memory for each row and added to both pointers, so the client can
    // move all its buffers without binding again.
    SQLULEN nOffset = m_pBindOffset ? *m_pBindOffset : 0;
    const size_t nColumns = m_bindings.empty() ? 0 : std::min(m_bindings.size() - 1, m_columns.size());
    for (size_t c = 1; c <= nColumns; c++) {
        const CBinding& b = m_bindings[c];
        if (!b.m_pTarget && !b.m_pIndicator) continue;
        // By column, a fixed-size C type steps by its size, a text by its buffer length.
        SQLULEN nValueStep = 0, nIndicatorStep = 0;
        // The first row of a rowset sits at the bound addresses themselves, so fetching single
        // rows skips the type look-ups.
        if (nRow > 0) {
            SQLSMALLINT nCType = b.m_nCType == SQL_C_DEFAULT ? DefaultCType(m_columns[c - 1].m_nSqlType) : b.m_nCType;
            SQLULEN nFixed = FixedCTypeSize(nCType);
            // For row 3, a column-wise SQL_C_SLONG lies 12 bytes on and a text with a buffer of 20
            // lies 60 bytes on. Bound by row with a structure of 48 bytes, value and indicator
            // both lie 144 bytes on.
            nValueStep = m_nRowBindType != SQL_BIND_BY_COLUMN ? m_nRowBindType
                         : nFixed ? nFixed : (SQLULEN)b.m_nBufferLength;
            nIndicatorStep = m_nRowBindType == SQL_BIND_BY_COLUMN ? sizeof(SQLLEN) : m_nRowBindType;
        }
        char* pTarget = b.m_pTarget ? (char*)b.m_pTarget + nOffset + nRow * nValueStep : nullptr;
        SQLLEN* pIndicator = b.m_pIndicator ? (SQLLEN*)((char*)b.m_pIndicator + nOffset + nRow * nIndicatorStep) : nullptr;
        if (DeliverPlainly(m_pRow->m_values[c - 1], b, pTarget, pIndicator)) continue;
        SQLRETURN rc = ConvertValue((int)c - 1, b.m_nCType, pTarget, b.m_nBufferLength, pIndicator, nullptr);
        // An error ends the row here: columns before it are written, those after it are not.
        if (rc == SQL_ERROR) return rc;
        if (rc == SQL_SUCCESS_WITH_INFO) ret = rc;
    }
    return ret;
}

// What most bound values are (a NULL, a text that fits its buffer, a number
// as a Single) goes in without ConvertValue's general way, to the same
// effect; false leaves any other value to it.
bool CStatement::DeliverPlainly(const CReadValue& value, const CBinding& b, char* pTarget, SQLLEN* pIndicator) {
    // A missing pointer has its own rules in ConvertValue: without an indicator a NULL is an
    // error, and without a target only a length may be wanted.
    if (!pTarget || !pIndicator) return false;
    switch (value.m_nType) {
    case SQLITE_NULL:
        *pIndicator = SQL_NULL_DATA;
        return true;
    case SQLITE_TEXT:
        // The text must be shorter than the buffer to leave room for its zero: 10 bytes need a
        // buffer of 11. A text to be cut, or a length limit, is left to HandOut.
        if (b.m_nCType != SQL_C_CHAR || m_nMaxLength || (SQLLEN)value.m_nSize >= b.m_nBufferLength) return false;
        CopyShortText(pTarget, m_pRow->Text(value).data(), value.m_nSize);
        pTarget[value.m_nSize] = '\0';
        *pIndicator = (SQLLEN)value.m_nSize;
        return true;
    case SQLITE_FLOAT:
        if (b.m_nCType != SQL_C_FLOAT) return false;
        Store(pTarget, (float)value.m_dReal);
        *pIndicator = sizeof(float);
        return true;
    default:
        return false;
    }
}

SQLRETURN CStatement::GetData(SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                              SQLLEN* pIndicator) {
    if (SQLRETURN rc = CheckColumn(nColumn); rc != SQL_SUCCESS) return rc;
    if (!m_bOnRow) return Fail("24000", "There is no current row; call SQLFetch first.");
    // A row's first SQLGetData starts every column anew, rather than each fetch.
    if (m_nOffsetsRow != m_nDelivered) {
        std::fill(m_getDataOffsets.begin(), m_getDataOffsets.end(), 0);
        m_nOffsetsRow = m_nDelivered;
    }
    // The column's own offset goes along, so repeated calls return a long value piece by piece.
    // Bound columns pass null instead and always start at the beginning.
    return ConvertValue(nColumn - 1, nCType, pTarget, nBufferLength, pIndicator, &m_getDataOffsets[nColumn - 1]);
}

SQLRETURN CStatement::ConvertValue(int nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                                   SQLLEN* pIndicator, SQLLEN* pOffset) {
    const CReadValue& value = m_pRow->m_values[nColumn];
    const int nValueType = value.m_nType;
    if (pOffset && *pOffset < 0) return SQL_NO_DATA;       // handed out completely already
    if (nValueType == SQLITE_NULL) {
        if (!pIndicator) return Fail("22002", "A NULL value needs an indicator variable.");
        *pIndicator = SQL_NULL_DATA;
        // An offset of -1 marks a value as finished, so a loop that reads until SQL_NO_DATA also
        // ends on a NULL.
        if (pOffset) *pOffset = -1;
        return SQL_SUCCESS;
    }
    if (nCType == SQL_C_DEFAULT) nCType = DefaultCType(m_columns[nColumn].m_nSqlType);
    // Only a blob asked for as binary goes out as its raw bytes. As SQL_C_CHAR it goes out as
    // hexadecimal digits, by the branch below.
    if (nCType == SQL_C_BINARY && nValueType == SQLITE_BLOB)
        return HandOut(m_pRow->Stored(value), nCType, pTarget, nBufferLength, pIndicator, pOffset);
    if (nCType == SQL_C_CHAR || nCType == SQL_C_BINARY)
        return HandOut(TextOf(nColumn, value), nCType, pTarget, nBufferLength, pIndicator, pOffset);
    if (nCType == SQL_C_WCHAR) {
        // Converted anew for each piece of a long value. The result is the same each time, so the
        // byte offset from the last call still fits. It is a member so that its memory can be used
        // again.
        m_wideValue = CCodePage::Utf8ToUtf16(Utf8TextOf(nColumn, value));
        const std::string_view bytes((const char*)m_wideValue.data(), m_wideValue.size() * sizeof(char16_t));
        return HandOut(bytes, nCType, pTarget, nBufferLength, pIndicator, pOffset);
    }
    // Texts and binary data have gone by now, for which a null buffer is a way to ask for the
    // length. Fixed-size types need a place to go.
    if (!pTarget) return Fail("HY009", "No buffer for the value.");
    if (nCType == SQL_C_TIMESTAMP || nCType == SQL_C_TYPE_TIMESTAMP || nCType == SQL_C_DATE ||
        nCType == SQL_C_TYPE_DATE || nCType == SQL_C_TIME || nCType == SQL_C_TYPE_TIME) {
        SQL_TIMESTAMP_STRUCT ts;
        const bool bNumber = nValueType == SQLITE_INTEGER || nValueType == SQLITE_FLOAT;
        // StoredText is valid only for texts and blobs, so numbers are written out first. A plain
        // 2024 then reads as a single field and is refused as a date.
        if (!ParseTimestamp(bNumber ? TextOf(nColumn, value).data() : m_pRow->StoredText(value), ts))
            return Fail("22018", "The value of column '" + m_columns[nColumn].m_strName + "' is not a date.");
        if (nCType == SQL_C_TIMESTAMP || nCType == SQL_C_TYPE_TIMESTAMP) Store(pTarget, ts);
        else if (nCType == SQL_C_DATE || nCType == SQL_C_TYPE_DATE) Store(pTarget, SQL_DATE_STRUCT{ts.year, ts.month, ts.day});
        else Store(pTarget, SQL_TIME_STRUCT{ts.hour, ts.minute, ts.second});
        // The date and the time structure each hold three 16-bit fields, so one size serves both.
        if (pIndicator) *pIndicator = nCType == SQL_C_TIMESTAMP || nCType == SQL_C_TYPE_TIMESTAMP
                                          ? sizeof(SQL_TIMESTAMP_STRUCT) : sizeof(SQL_DATE_STRUCT);
        if (pOffset) *pOffset = -1;
        return SQL_SUCCESS;
    }

    double dValue = nValueType == SQLITE_INTEGER ? (double)value.m_nInteger
                    : nValueType == SQLITE_FLOAT ? value.m_dReal : 0;
    if (nValueType == SQLITE_TEXT || nValueType == SQLITE_BLOB) {
        const char* psz = m_pRow->StoredText(value);
        char* pEnd = nullptr;
        dValue = strtod(psz, &pEnd);
        // The whole text must be a number: "12abc" stops before its end, and an empty text is not
        // read at all; both are refused.
        if (pEnd == psz || *pEnd)
            return Fail("22018", "The value of column '" + m_columns[nColumn].m_strName + "' is not a number.");
    }
    // The sample gives only its type. The range is tested before the cast, because casting a
    // double that does not fit is undefined. 3.7 asked for as SQL_C_SLONG is stored as 3 with the
    // warning 01S07, while 70000 as SQL_C_SSHORT fails with 22003.
    auto storeInteger = [&](auto sample, double dMin, double dMax) -> SQLRETURN {
        if (std::isnan(dValue) || dValue < dMin || dValue > dMax)
            return Fail("22003", "The value of column '" + m_columns[nColumn].m_strName + "' is out of range.");
        // An integer is stored from its own 64 bits, since a double is exact only up to 2 to the
        // 53rd: 9007199254740993 would come out as 9007199254740992.
        Store(pTarget, (decltype(sample))(nValueType == SQLITE_INTEGER ? value.m_nInteger : (long long)dValue));
        if (pIndicator) *pIndicator = sizeof sample;
        if (dValue == std::trunc(dValue)) return SQL_SUCCESS;
        Warn("01S07", "Fractional truncation.");
        return SQL_SUCCESS_WITH_INFO;
    };
    // Numbers go out whole, so a second SQLGetData of the column returns SQL_NO_DATA.
    if (pOffset) *pOffset = -1;
    switch (nCType) {
    case SQL_C_FLOAT:
        Store(pTarget, (float)dValue);
        if (pIndicator) *pIndicator = sizeof(float);
        return SQL_SUCCESS;
    case SQL_C_DOUBLE:
        Store(pTarget, dValue);
        if (pIndicator) *pIndicator = sizeof(double);
        return SQL_SUCCESS;
    case SQL_C_SLONG: case SQL_C_LONG: return storeInteger(int32_t(), INT32_MIN, INT32_MAX);
    case SQL_C_ULONG: return storeInteger(uint32_t(), 0, UINT32_MAX);
    case SQL_C_SSHORT: case SQL_C_SHORT: return storeInteger(int16_t(), INT16_MIN, INT16_MAX);
    case SQL_C_USHORT: return storeInteger(uint16_t(), 0, UINT16_MAX);
    case SQL_C_STINYINT: case SQL_C_TINYINT: return storeInteger(int8_t(), INT8_MIN, INT8_MAX);
    case SQL_C_UTINYINT: return storeInteger(uint8_t(), 0, UINT8_MAX);
    case SQL_C_BIT: return storeInteger(uint8_t(), 0, 1);
    case SQL_C_SBIGINT: return storeInteger(int64_t(), -9.2e18, 9.2e18);
    case SQL_C_UBIGINT: return storeInteger(uint64_t(), 0, 1.8e19);
    default:
        return Fail("07006", "Column '" + m_columns[nColumn].m_strName + "' cannot be converted to C type " +
                                 std::to_string(nCType) + ".");
    }
}

// The bytes of a value into the client's buffer, from where the last
// SQLGetData of the column left off (pOffset): a text zero-terminated (a
// wide one with two bytes) and cut only between its characters.
SQLRETURN CStatement::HandOut(std::string_view bytes, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                              SQLLEN* pIndicator, SQLLEN* pOffset) {
    const SQLLEN nUnit = nCType == SQL_C_WCHAR ? sizeof(char16_t) : 1;
    // For two-byte units the mask clears the lowest bit, so 7 becomes 6; for single bytes all bits
    // are set and nothing changes.
    const SQLLEN nWholeUnits = ~(nUnit - 1);    // a mask, not a division: it runs for every value handed out
    const SQLLEN nTerminator = nCType == SQL_C_BINARY ? 0 : nUnit;
    const SQLLEN nStart = pOffset ? *pOffset : 0;
    SQLLEN nLeft = (SQLLEN)bytes.size() - nStart;
    // A value cut by the client's length limit counts as complete at that length, so the cut gives
    // no truncation warning. A limit of 5 allows 4 bytes of wide text.
    if (m_nMaxLength && nLeft > (SQLLEN)m_nMaxLength) nLeft = (SQLLEN)m_nMaxLength & nWholeUnits;
    // Reports what was left before this call, not what is copied. A text of 10 bytes read with a
    // buffer of 5 reports 10, 6 and 2 while 4, 4 and 2 bytes are copied; the first two calls warn,
    // the third succeeds and the fourth returns SQL_NO_DATA.
    if (pIndicator) *pIndicator = nLeft;
    // A buffer with no room even for the terminator would give a negative count, hence the floor
    // of 0.
    SQLLEN nCopy = std::max<SQLLEN>(0, std::min(nLeft, nBufferLength - nTerminator)) & nWholeUnits;
    auto unitAt = [&](SQLLEN n) { return (char16_t)((unsigned char)bytes[n] | (unsigned char)bytes[n + 1] << 8); };
    // A character outside the basic plane takes two units. If the piece would end on the first of
    // them, that unit is held back for the next call, so both arrive together. The units are read
    // low byte first, as they lie in memory.
    if (nUnit == 2 && nCopy > 0 && nCopy < nLeft && CCodePage::IsHighSurrogate(unitAt(nStart + nCopy - 2))) nCopy -= 2;
    // Nothing is written unless the terminator fits, or one byte of binary data. A call with
    // length 0 thus only asks for the size.
    if (pTarget && nBufferLength >= std::max<SQLLEN>(nTerminator, 1)) {
        memcpy(pTarget, bytes.data() + nStart, nCopy);
        for (SQLLEN n = 0; n < nTerminator; n++) ((char*)pTarget)[nCopy + n] = '\0';
    }
    bool bTruncated = nCopy < nLeft;
    // Stays at the first byte not yet copied, or becomes -1 when the value is finished. A bound
    // column has no offset, so the rest of a cut value is not handed out by that fetch.
    if (pOffset) *pOffset = bTruncated ? nStart + nCopy : -1;
    if (!bTruncated) return SQL_SUCCESS;
    Warn("01004", "String data, right truncated.");
    return SQL_SUCCESS_WITH_INFO;
}

SQLRETURN CStatement::SetAttribute(SQLINTEGER nAttribute, SQLPOINTER pValue) {
    // ODBC passes a number in the pointer argument itself; for the attributes that name a client's
    // variable the same argument really is an address.
    SQLULEN nValue = (SQLULEN)pValue;
    switch (nAttribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE:
    case SQL_ROWSET_SIZE:
        // A rowset of 0 would make Fetch return SQL_NO_DATA with rows still waiting.
        if (nValue == 0) return Fail("HY024", "The rowset size must be at least 1.");
        m_nRowArraySize = nValue;
        return SQL_SUCCESS;
    case SQL_ATTR_ROW_BIND_TYPE: m_nRowBindType = nValue; return SQL_SUCCESS;
    case SQL_ATTR_ROWS_FETCHED_PTR: m_pRowsFetched = (SQLULEN*)pValue; return SQL_SUCCESS;
    case SQL_ATTR_ROW_STATUS_PTR: m_pRowStatus = (SQLUSMALLINT*)pValue; return SQL_SUCCESS;
    case SQL_ATTR_ROW_BIND_OFFSET_PTR: m_pBindOffset = (SQLULEN*)pValue; return SQL_SUCCESS;
    case SQL_ATTR_MAX_ROWS: m_nMaxRows = nValue; return SQL_SUCCESS;
    case SQL_ATTR_QUERY_TIMEOUT: m_nQueryTimeout = nValue; return SQL_SUCCESS;
    case SQL_ATTR_MAX_LENGTH: m_nMaxLength = nValue; return SQL_SUCCESS;
    case SQL_ATTR_NOSCAN: m_nNoScan = nValue; return SQL_SUCCESS;
    case SQL_ATTR_RETRIEVE_DATA: m_nRetrieveData = nValue; return SQL_SUCCESS;
    case SQL_ATTR_CURSOR_TYPE:
        if (nValue == SQL_CURSOR_FORWARD_ONLY) return SQL_SUCCESS;
        // Another cursor type is not refused but replaced, with a warning; GetAttribute then
        // reports forward-only. Concurrency below is treated the same way.
        Warn("01S02", "Only forward-only cursors are offered; the cursor type was changed.");
        return SQL_SUCCESS_WITH_INFO;
    case SQL_ATTR_CONCURRENCY:
        if (nValue == SQL_CONCUR_READ_ONLY) return SQL_SUCCESS;
        Warn("01S02", "The file is opened read-only; the concurrency was changed to read-only.");
        return SQL_SUCCESS_WITH_INFO;
    case SQL_ATTR_USE_BOOKMARKS:
        if (nValue == SQL_UB_OFF) return SQL_SUCCESS;
        // This and the next two features have no substitute to fall back on, so asking for them is
        // an error, and only switching them off succeeds.
        return Fail("HYC00", "Bookmarks are not supported.");
    case SQL_ATTR_CURSOR_SCROLLABLE:
        if (nValue == SQL_NONSCROLLABLE) return SQL_SUCCESS;
        return Fail("HYC00", "Scrollable cursors are not supported.");
    case SQL_ATTR_ASYNC_ENABLE:
        if (nValue == SQL_ASYNC_ENABLE_OFF) return SQL_SUCCESS;
        return Fail("HYC00", "Asynchronous execution is not supported.");
    case SQL_ATTR_CURSOR_SENSITIVITY:
    case SQL_ATTR_SIMULATE_CURSOR:
    case SQL_ATTR_KEYSET_SIZE:
        // Accepted with whatever value and not kept: GetAttribute answers these with fixed values.
        return SQL_SUCCESS;
    default:
        return Fail("HY092", "Statement attribute " + std::to_string(nAttribute) + " is not supported.");
    }
}

SQLRETURN CStatement::GetAttribute(SQLINTEGER nAttribute, SQLPOINTER pValue) {
    SQLULEN nValue = 0;
    switch (nAttribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE: case SQL_ROWSET_SIZE: nValue = m_nRowArraySize; break;
    case SQL_ATTR_ROW_BIND_TYPE: nValue = m_nRowBindType; break;
    case SQL_ATTR_ROWS_FETCHED_PTR: nValue = (SQLULEN)m_pRowsFetched; break;
    case SQL_ATTR_ROW_STATUS_PTR: nValue = (SQLULEN)m_pRowStatus; break;
    case SQL_ATTR_ROW_BIND_OFFSET_PTR: nValue = (SQLULEN)m_pBindOffset; break;
    case SQL_ATTR_MAX_ROWS: nValue = m_nMaxRows; break;
    case SQL_ATTR_QUERY_TIMEOUT: nValue = m_nQueryTimeout; break;
    case SQL_ATTR_MAX_LENGTH: nValue = m_nMaxLength; break;
    case SQL_ATTR_NOSCAN: nValue = m_nNoScan; break;
    case SQL_ATTR_RETRIEVE_DATA: nValue = m_nRetrieveData; break;
    case SQL_ATTR_CURSOR_TYPE: nValue = SQL_CURSOR_FORWARD_ONLY; break;
    case SQL_ATTR_CONCURRENCY: nValue = SQL_CONCUR_READ_ONLY; break;
    case SQL_ATTR_USE_BOOKMARKS: nValue = SQL_UB_OFF; break;
    case SQL_ATTR_CURSOR_SCROLLABLE: nValue = SQL_NONSCROLLABLE; break;
    case SQL_ATTR_CURSOR_SENSITIVITY: nValue = SQL_INSENSITIVE; break;
    case SQL_ATTR_ASYNC_ENABLE: nValue = SQL_ASYNC_ENABLE_OFF; break;
    // The number of the row last delivered in this execution, counted from 1, or 0 when there is
    // no current row.
    case SQL_ATTR_ROW_NUMBER: nValue = m_bOnRow ? m_nDelivered : 0; break;
    case SQL_ATTR_KEYSET_SIZE: case SQL_ATTR_SIMULATE_CURSOR: nValue = 0; break;
    default:
        return Fail("HY092", "Statement attribute " + std::to_string(nAttribute) + " is not supported.");
    }
    // Numbers and addresses alike are written at the full width of SQLULEN, so the client's
    // variable must be that large.
    if (pValue) Store(pValue, nValue);
    return SQL_SUCCESS;
}

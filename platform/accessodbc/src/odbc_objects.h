// The driver's handles: environment, connection and statement, each with
// its diagnostic records.
#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <vector>

#include "code_page.h"
#include "jet_reader.h"
#include "read_ahead.h"

struct sqlite3;
struct sqlite3_stmt;
typedef std::lock_guard<std::mutex> CSqliteUse;

struct CDiagRecord {
    std::string m_strState;
    std::string m_strMessage;
    int m_nNative = 0;          // SQLite's extended result code when SQLite failed
};

// A client's buffer for a text the driver hands out: an ANSI call's holds
// the text in the connection's code page, a wide call's in UTF-16, and a
// wide call counts the buffer and the text's length in characters or, for
// some calls (SQLColAttributeW, SQLGetInfoW ...), in bytes.
struct CTextBuffer {
    enum EForm { formAnsi, formWideCharacters, formWideBytes };
    SQLPOINTER m_pBuffer = nullptr;
    SQLLEN m_nSize = 0;
    EForm m_nForm = formAnsi;
};

class CHandle {
public:
    explicit CHandle(SQLSMALLINT nType) : m_nHandleType(nType) {}
    virtual ~CHandle() = default;

    void ClearDiagnostics() { m_diagnostics.clear(); }
    SQLRETURN Fail(const char* pszState, const std::string& strMessage, int nNative = 0);
    void Warn(const char* pszState, const std::string& strMessage);
    // Texts (messages, names) are kept in UTF-8 and handed out in the
    // client's code page or in UTF-16.
    virtual const CCodePage* GetCodePage() const { return nullptr; }
    // strUtf8 into the client's buffer, zero-terminated, and its whole
    // length (in the buffer's units) in *pnLength; true when it was cut.
    template <typename TLen> bool CopyOut(const std::string& strUtf8, const CTextBuffer& out, TLen* pnLength) const {
        SQLLEN nLength = 0;
        bool bCut = CopyOutText(strUtf8, out, nLength);
        if (pnLength) *pnLength = (TLen)nLength;
        return bCut;
    }
    // As CopyOut, with the warning 01004 when the text was cut.
    template <typename TLen> SQLRETURN ReturnText(const std::string& strUtf8, const CTextBuffer& out, TLen* pnLength) {
        if (!CopyOut(strUtf8, out, pnLength)) return SQL_SUCCESS;
        Warn("01004", "String data, right truncated.");
        return SQL_SUCCESS_WITH_INFO;
    }

    SQLSMALLINT m_nHandleType;
    std::vector<CDiagRecord> m_diagnostics;

private:
    bool CopyOutText(const std::string& strUtf8, const CTextBuffer& out, SQLLEN& nLength) const;
};

class CEnvironment : public CHandle {
public:
    CEnvironment() : CHandle(SQL_HANDLE_ENV) {}
    SQLINTEGER m_nOdbcVersion = SQL_OV_ODBC2;
};

class CStatement;

class CConnection : public CHandle {
public:
    explicit CConnection(CEnvironment* pEnv) : CHandle(SQL_HANDLE_DBC), m_pEnv(pEnv) {}
    ~CConnection() override;

    // strConnect in the code page it names (bAnsi) or in UTF-8.
    SQLRETURN Connect(const std::string& strConnect, bool bAnsi);
    void Disconnect();
    bool IsConnected() const { return m_pDb != nullptr; }
    const CCodePage* GetCodePage() const override { return m_codePage.GetNumber() ? &m_codePage : nullptr; }

    CEnvironment* m_pEnv;
    // Two locks, taken in this order. m_calls: one client call at a time on
    // the connection and its statements (their handles' state, the list of
    // statements, the diagnostics); every entry point on a connection or a
    // statement holds it until it returns. m_sqliteUse: one thread at a time
    // in SQLite and the file's reader, which run without mutexes of their
    // own: a client call (holding m_calls too) or a statement's reading
    // thread, which never takes m_calls.
    std::recursive_mutex m_calls;
    std::mutex m_sqliteUse;
    sqlite3* m_pDb = nullptr;
    std::unique_ptr<CJetReader> m_pReader;
    CCodePage m_codePage;
    std::string m_strConnectOut;
    std::string m_strPath;
    std::vector<CStatement*> m_statements;
    SQLUINTEGER m_nLoginTimeout = 0;
    SQLUINTEGER m_nAutoCommit = SQL_AUTOCOMMIT_ON;
};

// How a result column reaches the client.
struct CColumnDesc {
    std::string m_strName;
    std::string m_strTypeName;
    SQLSMALLINT m_nSqlType = SQL_VARCHAR;
    SQLULEN m_nSize = 255;
    SQLSMALLINT m_nDecimals = 0;
    SQLSMALLINT m_nNullable = SQL_NULLABLE_UNKNOWN;
};

struct CBinding {
    SQLSMALLINT m_nCType = 0;
    SQLPOINTER m_pTarget = nullptr;
    SQLLEN m_nBufferLength = 0;
    SQLLEN* m_pIndicator = nullptr;
};

class CStatement : public CHandle {
public:
    enum EPhase { phasePrepare, phaseStep };    // where SQLite failed

    explicit CStatement(CConnection* pConnection) : CHandle(SQL_HANDLE_STMT), m_pConnection(pConnection) {}
    ~CStatement() override;

    SQLRETURN Prepare(const std::string& strSql);     // UTF-8
    // The result of SQLTables: the tables whose names match the pattern
    // (LIKE, escaped with '\\'), when the types asked for include TABLE.
    SQLRETURN ExecuteTables(const std::string& strNamePattern, const std::string& strTypes);
    SQLRETURN Execute();
    SQLRETURN Fetch();
    SQLRETURN GetData(SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                      SQLLEN* pIndicator);
    SQLRETURN Bind(SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                   SQLLEN* pIndicator);
    void CloseCursor();
    void Finalize();
    SQLRETURN SetAttribute(SQLINTEGER nAttribute, SQLPOINTER pValue);
    SQLRETURN GetAttribute(SQLINTEGER nAttribute, SQLPOINTER pValue);

    const CCodePage* GetCodePage() const override { return m_pConnection->GetCodePage(); }
    bool HasResult() const { return m_pStmt != nullptr; }
    const std::vector<CColumnDesc>& Columns();
    SQLRETURN CheckColumn(SQLUSMALLINT nColumn);

    CConnection* m_pConnection;
    std::vector<CBinding> m_bindings;      // index 0 unused (bookmarks are not offered)

private:
    SQLRETURN DescribeResult();
    bool ReadAheadRow(CReadRow& row);
    void CaptureRow(CReadRow& row);
    SQLRETURN TakeRow();
    std::string_view TextOf(int nColumn, const CReadValue& value);
    SQLRETURN DeliverRow(SQLULEN nRow);
    bool DeliverPlainly(const CReadValue& value, const CBinding& b, char* pTarget, SQLLEN* pIndicator);
    SQLRETURN ConvertValue(int nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                           SQLLEN* pIndicator, SQLLEN* pOffset);
    SQLRETURN TranslateError(int rc, EPhase nPhase);
    CDiagRecord DescribeError(int rc, EPhase nPhase) const;
    std::string_view Utf8TextOf(int nColumn, const CReadValue& value);
    SQLRETURN HandOut(std::string_view bytes, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                      SQLLEN* pIndicator, SQLLEN* pOffset);

    sqlite3_stmt* m_pStmt = nullptr;
    CReadAhead m_readAhead;
    const CReadRow* m_pRow = nullptr;    // the row handed out last
    bool m_bExecuted = false;
    bool m_bRowPending = false;     // stepped to, not yet handed out
    bool m_bOnRow = false;          // SQLGetData has a current row
    bool m_bDone = false;
    std::vector<CColumnDesc> m_columns;
    bool m_bDescribed = false;
    std::vector<SQLLEN> m_getDataOffsets;
    SQLULEN m_nOffsetsRow = 0;      // the row delivered when they were last started anew
    SQLULEN m_nDelivered = 0;
    std::string m_strConverted;     // a text being put in the client's code page, by the reading thread
    std::string m_strValue;         // a number's text being handed out
    std::u16string m_wideValue;     // a value being handed out as SQL_C_WCHAR

    SQLULEN m_nRowArraySize = 1;
    SQLULEN m_nRowBindType = SQL_BIND_BY_COLUMN;
    SQLULEN* m_pRowsFetched = nullptr;
    SQLUSMALLINT* m_pRowStatus = nullptr;
    SQLULEN* m_pBindOffset = nullptr;
    SQLULEN m_nMaxRows = 0;
    SQLULEN m_nQueryTimeout = 0;
    SQLULEN m_nMaxLength = 0;
    SQLULEN m_nNoScan = SQL_NOSCAN_OFF;
    SQLULEN m_nRetrieveData = SQL_RD_ON;
};

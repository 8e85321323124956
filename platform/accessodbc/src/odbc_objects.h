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
};

class CHandle {
public:
    explicit CHandle(SQLSMALLINT nType) : m_nHandleType(nType) {}
    virtual ~CHandle() = default;

    void ClearDiagnostics() { m_diagnostics.clear(); }
    SQLRETURN Fail(const char* pszState, const std::string& strMessage);
    void Warn(const char* pszState, const std::string& strMessage);
    // Messages are kept in UTF-8 and handed out in the client's code page.
    virtual const CCodePage* GetCodePage() const { return nullptr; }
    std::string ClientMessage(const CDiagRecord& record) const {
        const CCodePage* pCodePage = GetCodePage();
        return pCodePage ? pCodePage->FromUtf8(record.m_strMessage) : record.m_strMessage;
    }

    SQLSMALLINT m_nHandleType;
    std::vector<CDiagRecord> m_diagnostics;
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

    SQLRETURN Connect(const std::string& strConnect);
    void Disconnect();
    bool IsConnected() const { return m_pDb != nullptr; }
    const CCodePage* GetCodePage() const override { return m_codePage.GetNumber() ? &m_codePage : nullptr; }

    CEnvironment* m_pEnv;
    // One call at a time on the connection and its statements: SQLite runs
    // without mutexes of its own, and the statements share the file's reader.
    std::recursive_mutex m_calls;
    // SQLite and the file's reader are used by one thread at a time: a
    // statement's reading thread or a call of the client.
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
    explicit CStatement(CConnection* pConnection) : CHandle(SQL_HANDLE_STMT), m_pConnection(pConnection) {}
    ~CStatement() override;

    SQLRETURN Prepare(const std::string& strAnsiSql);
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
    SQLRETURN ConvertValue(int nColumn, SQLSMALLINT nCType, SQLPOINTER pTarget, SQLLEN nBufferLength,
                           SQLLEN* pIndicator, SQLLEN* pOffset);
    SQLRETURN TranslateError(int rc);
    CDiagRecord DescribeError(int rc) const;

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
    SQLULEN m_nDelivered = 0;
    std::string m_strConverted;     // a text being put in the client's code page, by the reading thread
    std::string m_strValue;         // a number's text being handed out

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

// Copies a string into a client buffer; returns true when it had to be cut.
template <typename TLen>
bool CopyOut(const std::string& str, SQLCHAR* pBuffer, SQLLEN nBufferLength, TLen* pnLength) {
    if (pnLength) *pnLength = (TLen)str.size();
    if (!pBuffer || nBufferLength <= 0) return !str.empty();
    size_t n = std::min(str.size(), (size_t)nBufferLength - 1);
    memcpy(pBuffer, str.data(), n);
    pBuffer[n] = 0;
    return n < str.size();
}

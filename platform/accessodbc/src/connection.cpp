/*
 * Opens a database file as an in-memory SQLite database, and holds the diagnostics and text output
 * that the handles share. Connect parses the connection string, settles the client's code page,
 * resolves the file, lets a CJetReader attach its tables to SQLite and then restricts the database
 * to reading. Disconnect frees the statements, the database and the reader, in that order. Fail
 * and Warn collect messages on the handle, and CopyOutText turns the driver's UTF-8 into the
 * client's form.
 */
#include <cstdarg>
#include <cstdio>
#include <map>
#include <odbcinst.h>
#include <sqlite3.h>

#include "connection_string.h"
#include "database_path.h"
#include "odbc_objects.h"
#include "trace.h"

namespace {

const char* kMessagePrefix = "[Access Driver] ";
const int kDefaultCodePage = 1252;

// Only reading statements run: the driver never changes the file, and SQL
// such as ATTACH must not create or write files behind the client's back.
int AuthorizeReadOnly(void*, int nAction, const char*, const char*, const char*, const char*) {
    switch (nAction) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// The code page of the connection string, else of the driver's section in odbcinst.ini.
int ClientCodePage(const std::map<std::string, std::string>& attributes) {
    auto it = attributes.find("ANSICODEPAGE");
    if (it != attributes.end()) return atoi(it->second.c_str());
    it = attributes.find("DRIVER");
    if (it == attributes.end()) return kDefaultCodePage;
    char szValue[32] = "";
    SQLGetPrivateProfileString(it->second.c_str(), "AnsiCodePage", "", szValue, sizeof szValue, "ODBCINST.INI");
    return szValue[0] ? atoi(szValue) : kDefaultCodePage;
}

}  // namespace

#ifndef NDEBUG
void DriverTrace(const char* pszFormat, ...) {
    const char* pszPath = getenv("ACCESS_DRIVER_TRACE");
    // Opened and closed in each call, so a line is already in the file if the process dies right
    // after it.
    FILE* pFile = pszPath && *pszPath ? fopen(pszPath, "a") : nullptr;
    if (!pFile) return;
    va_list args;
    va_start(args, pszFormat);
    vfprintf(pFile, pszFormat, args);
    va_end(args);
    fclose(pFile);
}
#endif

SQLRETURN CHandle::Fail(const char* pszState, const std::string& strMessage, int nNative) {
    DRIVER_TRACE("%s (%d): %s\n", pszState, nNative, strMessage.c_str());
    m_diagnostics.push_back({pszState, kMessagePrefix + strMessage, nNative});
    return SQL_ERROR;
}

void CHandle::Warn(const char* pszState, const std::string& strMessage) {
    DRIVER_TRACE("%s: %s\n", pszState, strMessage.c_str());
    m_diagnostics.push_back({pszState, kMessagePrefix + strMessage});
}

// Returns true when some of the text did not fit. nLength is the whole length without the zero, in
// the units of out.m_nSize. With formWideBytes and a size of 10, "Tables" gives nLength 12 and
// nRoom 5, so "Tabl" and a zero are written.
bool CHandle::CopyOutText(const std::string& strUtf8, const CTextBuffer& out, SQLLEN& nLength) const {
    if (out.m_nForm == CTextBuffer::formAnsi) {
        const CCodePage* pCodePage = GetCodePage();
        const std::string strText = pCodePage ? pCodePage->FromUtf8(strUtf8) : strUtf8;
        nLength = (SQLLEN)strText.size();
        if (!out.m_pBuffer || out.m_nSize <= 0) return !strText.empty();
        size_t n = std::min(strText.size(), (size_t)out.m_nSize - 1);
        memcpy(out.m_pBuffer, strText.data(), n);
        static_cast<char*>(out.m_pBuffer)[n] = 0;
        return n < strText.size();
    }
    const std::u16string text = CCodePage::Utf8ToUtf16(strUtf8);
    const size_t nUnitSize = out.m_nForm == CTextBuffer::formWideBytes ? sizeof(char16_t) : 1;
    nLength = (SQLLEN)(text.size() * nUnitSize);
    const size_t nRoom = out.m_nSize > 0 ? (size_t)out.m_nSize / nUnitSize : 0;
    if (!out.m_pBuffer || nRoom == 0) return !text.empty();
    size_t n = std::min(text.size(), nRoom - 1);
    if (n < text.size() && n > 0 && CCodePage::IsHighSurrogate(text[n - 1])) n--;   // a character stays whole
    memcpy(out.m_pBuffer, text.data(), n * sizeof(char16_t));
    static_cast<char16_t*>(out.m_pBuffer)[n] = 0;
    return n < text.size();
}

CConnection::~CConnection() { Disconnect(); }

// The database, the reader and the path are stored only after the last exit with an error, so a
// failed call leaves the connection closed and Connect can be tried again.
SQLRETURN CConnection::Connect(const std::string& strConnect, bool bAnsi) {
    if (IsConnected()) return Fail("08002", "The connection is already open.");
    std::map<std::string, std::string> attributes;
    if (!ParseConnectionString(strConnect, attributes))
        return Fail("HY000", "The connection string has a '{' without its '}'.");
    int nCodePage = ClientCodePage(attributes);
    if (!m_codePage.Open(nCodePage))
        return Fail("HY000", "The code page " + std::to_string(nCodePage) +
                                 " (AnsiCodePage) is not supported; use a Windows code page such as 1252.");
    // The code page's name and the keys are ASCII: the values are read again in UTF-8.
    if (bAnsi) {
        attributes.clear();
        ParseConnectionString(m_codePage.ToUtf8(strConnect), attributes);
    }
    std::string strError;
    std::string strDbq = attributes.count("DBQ") ? attributes["DBQ"] : std::string();
    std::string strPath = ResolveDatabasePath(strDbq, strError);
    if (strPath.empty()) return Fail("08001", strError);

    auto pReader = std::make_unique<CJetReader>();
    if (!pReader->Open(strPath, strError)) return Fail("08001", strError);
    sqlite3* pDb = nullptr;
    // Without SQLite's own mutexes (its multi-thread mode): m_sqliteUse lets
    // one thread at a time use it (see the connection's locks).
    const int nOpen = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &pDb, nOpen, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close(pDb);
        return Fail("HY001", "Out of memory.");
    }
    // Must come before the authorizer: once that is set, whatever is not a reading action is
    // denied on this database.
    if (!pReader->AttachTables(pDb, strError)) {
        sqlite3_close(pDb);
        return Fail("08001", strError);
    }
    sqlite3_limit(pDb, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(pDb, AuthorizeReadOnly, nullptr);
    m_pDb = pDb;
    m_pReader = std::move(pReader);
    m_strPath = strPath;
    m_strConnectOut.clear();
    // Only these keys are handed back, in this order, and DBQ is not the resolved path:
    // "dbq=C:\a.mdb;driver={X}" becomes "DRIVER={X};DBQ=C:\a.mdb;".
    for (const char* pszKey : {"DRIVER", "DSN", "DBQ"}) {
        auto it = attributes.find(pszKey);
        if (it != attributes.end())
            m_strConnectOut += std::string(pszKey) + "=" +
                               (strcmp(pszKey, "DRIVER") == 0 ? "{" + it->second + "}" : it->second) + ";";
    }
    return SQL_SUCCESS;
}

// Frees the connection's statements as well, as ODBC's disconnect does:
// the driver manager never frees them in the driver afterwards.
void CConnection::Disconnect() {
    // Statements go first, as sqlite3_close refuses a database that still has unfinalized
    // statements. The members are reset, so a second call, such as the destructor's after
    // SQLDisconnect, finds nothing to free.
    for (CStatement* pStatement : m_statements) delete pStatement;
    m_statements.clear();
    if (m_pDb) sqlite3_close(m_pDb);
    m_pDb = nullptr;
    m_pReader.reset();
}

// CDatabase: one ODBC connection, opened from an "ODBC;" connection string.
#include "dbcore.h"

IMPLEMENT_DYNAMIC(CDatabase, CObject)

static HENV g_henv = SQL_NULL_HENV;
static int g_nEnvUsers = 0;

HENV AfxDbAcquireEnv()
{
	if (g_henv == SQL_NULL_HENV)
	{
		if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_henv)))
		{
			g_henv = SQL_NULL_HENV;
			AfxThrowDBError(AFX_SQL_ERROR_ODBC_LOAD_FAILED);
		}
		::SQLSetEnvAttr(g_henv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
	}
	g_nEnvUsers++;
	return g_henv;
}

void AfxDbReleaseEnv()
{
	if (--g_nEnvUsers == 0)
	{
		::SQLFreeHandle(SQL_HANDLE_ENV, g_henv);
		g_henv = SQL_NULL_HENV;
	}
}

CDatabase::CDatabase()
	: m_hdbc(SQL_NULL_HDBC)
{
}

CDatabase::~CDatabase()
{
	Close();
}

static const TCHAR s_szODBCPrefix[] = _T("ODBC;");

static CString StripODBCPrefix(LPCTSTR lpszConnect)
{
	CString strConnect = lpszConnect != NULL ? lpszConnect : _T("");
	const int nPrefix = lstrlen(s_szODBCPrefix);
	if (strConnect.Left(nPrefix).CompareNoCase(s_szODBCPrefix) == 0)
		strConnect = strConnect.Mid(nPrefix);
	return strConnect;
}

BOOL CDatabase::Open(LPCTSTR lpszDSN, BOOL bExclusive, BOOL bReadOnly, LPCTSTR lpszConnect,
	BOOL bUseCursorLib)
{
	CString strConnect = s_szODBCPrefix;
	if (lpszDSN != NULL && *lpszDSN != '\0')
	{
		strConnect += _T("DSN=");
		strConnect += lpszDSN;
		strConnect += _T(";");
	}
	strConnect += StripODBCPrefix(lpszConnect);

	DWORD dwOptions = 0;
	if (bExclusive)
		dwOptions |= openExclusive;
	if (bReadOnly)
		dwOptions |= openReadOnly;
	if (bUseCursorLib)
		dwOptions |= useCursorLib;
	return OpenEx(strConnect, dwOptions);
}

// The driver may ask for missing connection details in a dialog owned by
// this window.
static HWND DialogOwner()
{
	HWND hWnd = ::GetActiveWindow();
	return hWnd != NULL ? hWnd : ::GetDesktopWindow();
}

BOOL CDatabase::OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions)
{
	// A database opened again drops its old connection first, so a caller
	// that left it open after a failure can still reconnect.
	Close();

	AfxDbAcquireEnv();
	RETCODE nRetCode = ::SQLAllocHandle(SQL_HANDLE_DBC, g_henv, &m_hdbc);
	if (!SQL_SUCCEEDED(nRetCode))
	{
		m_hdbc = SQL_NULL_HDBC;
		AfxDbReleaseEnv();
		AfxThrowDBError(AFX_SQL_ERROR_ODBC_LOAD_FAILED);
	}

	if (dwOptions & openReadOnly)
		::SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE, (SQLPOINTER)SQL_MODE_READ_ONLY, 0);
	// useCursorLib asks for scrollable snapshots over drivers that only fetch
	// forward. CRecordset keeps a snapshot's rows itself, so that holds with
	// every driver, and the driver manager's cursor library is left unloaded
	// (SQL_ATTR_ODBC_CURSORS stays SQL_CUR_USE_DRIVER): unixODBC's refuses to
	// fetch columns that are not bound, which GetFieldValue relies on.

	SQLUSMALLINT nCompletion = SQL_DRIVER_COMPLETE;
	HWND hWndOwner = DialogOwner();
	if (dwOptions & noOdbcDialog)
	{
		nCompletion = SQL_DRIVER_NOPROMPT;
		hWndOwner = NULL;
	}
	else if (dwOptions & forceOdbcDialog)
		nCompletion = SQL_DRIVER_PROMPT;

	CString strIn = StripODBCPrefix(lpszConnectString);
	SQLCHAR szOut[2048] = "";
	SQLSMALLINT nOutLength = 0;
	nRetCode = ::SQLDriverConnect(m_hdbc, hWndOwner, (SQLCHAR*)(LPCTSTR)strIn, SQL_NTS,
		szOut, (SQLSMALLINT)sizeof(szOut), &nOutLength, nCompletion);
	if (nRetCode == SQL_NO_DATA)
	{
		FreeConnection();
		return FALSE;
	}
	if (!SQL_SUCCEEDED(nRetCode))
	{
		CDBException* pException = AfxDbNewException(nRetCode, this, SQL_NULL_HSTMT);
		FreeConnection();
		throw pException;
	}

	m_strConnect = s_szODBCPrefix;
	m_strConnect += (LPCSTR)szOut;
	return TRUE;
}

void CDatabase::FreeConnection()
{
	::SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
	m_hdbc = SQL_NULL_HDBC;
	AfxDbReleaseEnv();
}

void CDatabase::Close()
{
	if (!IsOpen())
		return;
	CloseRecordsets();
	::SQLDisconnect(m_hdbc);
	FreeConnection();
	m_strConnect.Empty();
}

void CDatabase::ExecuteSQL(LPCTSTR lpszSQL)
{
	HSTMT hstmt = SQL_NULL_HSTMT;
	ThrowIfFailed(::SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &hstmt));
	RETCODE nRetCode = ::SQLExecDirect(hstmt, (SQLCHAR*)lpszSQL, SQL_NTS);
	// SQL_NO_DATA: a searched UPDATE or DELETE that matched no row.
	CDBException* pException = NULL;
	if (!SQL_SUCCEEDED(nRetCode) && nRetCode != SQL_NO_DATA)
		pException = AfxDbNewException(nRetCode, this, hstmt);
	::SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
	if (pException != NULL)
		throw pException;
}

void CDatabase::ThrowIfFailed(RETCODE nRetCode, HSTMT hstmt)
{
	if (!SQL_SUCCEEDED(nRetCode))
		AfxThrowDBException(nRetCode, this, hstmt);
}

void CDatabase::AddRecordset(CRecordset* pSet)
{
	m_listRecordsets.AddTail(pSet);
}

void CDatabase::RemoveRecordset(CRecordset* pSet)
{
	POSITION pos = m_listRecordsets.Find(pSet);
	if (pos != NULL)
		m_listRecordsets.RemoveAt(pos);
}

// Statements must go before their connection; each Close unlists itself.
void CDatabase::CloseRecordsets()
{
	while (!m_listRecordsets.IsEmpty())
		((CRecordset*)m_listRecordsets.GetHead())->Close();
}

// CDBException: the driver's diagnostics, or the layer's own error texts.
#include "dbcore.h"
#include "afximpl.h"

// Builds the exceptions the database layer throws by pointer, both for failed ODBC calls and for
// errors the layer detects itself. AfxDbNewException looks the return code up among the layer's
// own texts first, and reads the driver's diagnostic records from a statement or connection handle
// only for a code that has none. The records belong to the handle, so the exception must be built
// before the handle is freed; the throwing functions only wrap that step.
IMPLEMENT_DYNAMIC(CDBException, CException)

CDBException::CDBException(RETCODE nRetCode)
	: m_nRetCode(nRetCode)
{
}

CDBException::~CDBException()
{
}

BOOL CDBException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
	return AfxCopyErrorMessage(m_strError, 0, lpszError, nMaxError, pnHelpContext);
}

// Splits "[vendor][component] text" into the bracketed origin and the text.
static void SplitOrigin(const CString& strMessage, CString& strOrigin, CString& strText)
{
	// For "[A][B] no table" nStart goes 0, 3, 6, so the origin is "[A][B]" and the text "no
	// table".
	int nStart = 0;
	while (nStart < strMessage.GetLength() && strMessage[nStart] == '[')
	{
		int nClose = strMessage.Find(']', nStart);
		// A bracket that is never closed ends the origin and stays in the text.
		if (nClose < 0)
			break;
		nStart = nClose + 1;
	}
	strOrigin = strMessage.Left(nStart);
	strText = strMessage.Mid(nStart);
	strText.TrimLeft();
}

// Reads diagnostic record nRecord; FALSE when there is none.
static BOOL GetDiagRecord(SQLSMALLINT nHandleType, SQLHANDLE hHandle, SQLSMALLINT nRecord,
	CString& strState, SQLINTEGER& nNative, CString& strMessage)
{
	SQLCHAR szState[SQL_SQLSTATE_SIZE + 1] = "";
	SQLSMALLINT nBuffer = SQL_MAX_MESSAGE_LENGTH;
	for (;;)
	{
		SQLSMALLINT nLength = 0;
		LPTSTR pszMessage = strMessage.GetBuffer(nBuffer);
		// When no record is left the call writes no message, and ReleaseBuffer still needs a
		// terminating zero to measure the string by.
		pszMessage[0] = '\0';
		RETCODE nRetCode = ::SQLGetDiagRec(nHandleType, hHandle, nRecord, szState, &nNative,
			(SQLCHAR*)pszMessage, nBuffer, &nLength);
		strMessage.ReleaseBuffer();
		if (!SQL_SUCCEEDED(nRetCode))
			return FALSE;
		// A longer message comes again whole in a buffer of its length.
		if (nLength < nBuffer || nBuffer == 0x7FFF)
			break;
		// A 700-character message gets a buffer of 701, with room for the terminating zero. The
		// cap at 0x7FFF, the largest SQLSMALLINT, keeps the sum from overflowing; at that size the
		// test above takes the message even if it was cut.
		nBuffer = nLength < 0x7FFE ? (SQLSMALLINT)(nLength + 1) : (SQLSMALLINT)0x7FFF;
	}
	strState = (LPCSTR)szState;
	return TRUE;
}

void CDBException::BuildErrorString(CDatabase* pdb, HSTMT hstmt)
{
	// ODBC keeps diagnostics on the handle whose call failed, so the connection is asked only when
	// no statement is given.
	SQLSMALLINT nHandleType = hstmt != SQL_NULL_HSTMT ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
	SQLHANDLE hHandle = hstmt != SQL_NULL_HSTMT ? (SQLHANDLE)hstmt
		: (pdb != NULL ? (SQLHANDLE)pdb->m_hdbc : SQL_NULL_HANDLE);
	// m_strError stays empty here, and AfxDbNewException then supplies a general text.
	if (hHandle == SQL_NULL_HANDLE)
		return;

	CString strState, strMessage, strOrigin, strText;
	SQLINTEGER nNative = 0;
	// Diagnostic records are numbered from 1.
	for (SQLSMALLINT nRecord = 1;
		GetDiagRecord(nHandleType, hHandle, nRecord, strState, nNative, strMessage); nRecord++)
	{
		SplitOrigin(strMessage, strOrigin, strText);
		CString strLine;
		strLine.Format(_T("State:%s,Native:%ld,Origin:%s\n"),
			(LPCTSTR)strState, (long)nNative, (LPCTSTR)strOrigin);
		m_strStateNativeOrigin += strLine;
		m_strError += strText;
		m_strError += _T("\n");
	}
}

// The layer's own texts for the errors it detects itself.
static LPCTSTR DBErrorText(RETCODE nRetCode)
{
	switch (nRetCode)
	{
	case AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY:
		return _T("Recordset supports forward movement only.\n");
	case AFX_SQL_ERROR_EMPTY_COLUMN_LIST:
		return _T("The recordset exchanges no fields to build a query from a table name.\n");
	case AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH:
		return _T("The recordset's fields do not match the columns of the query result.\n");
	case AFX_SQL_ERROR_ILLEGAL_MODE:
		return _T("The requested field type is not supported.\n");
	case AFX_SQL_ERROR_NO_CURRENT_RECORD:
		return _T("No current record.\n");
	case AFX_SQL_ERROR_NO_DATA_FOUND:
		return _T("Attempt to scroll past end or before beginning of data.\n");
	case AFX_SQL_ERROR_DYNASET_NOT_SUPPORTED:
		return _T("Only snapshot and forward-only recordsets are supported.\n");
	case AFX_SQL_ERROR_FIELD_NOT_FOUND:
		return _T("The field is not a column of the query result.\n");
	case AFX_SQL_ERROR_ODBC_LOAD_FAILED:
		return _T("The ODBC driver manager could not be used.\n");
	case AFX_SQL_ERROR_ROW_CACHE_FAILED:
		return _T("The recordset could not keep its rows in a temporary file.\n");
	default:
		// NULL sends AfxDbNewException to the driver's diagnostics.
		return NULL;
	}
}

CDBException* AfxDbNewException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt)
{
	CDBException* pException = new CDBException(nRetCode);
	LPCTSTR pszOwnText = DBErrorText(nRetCode);
	if (pszOwnText != NULL)
		pException->m_strError = pszOwnText;
	else
		pException->BuildErrorString(pdb, hstmt);
	if (pException->m_strError.IsEmpty())
		pException->m_strError.Format(
			_T("The ODBC driver failed without a diagnostic (return code %d).\n"), (int)nRetCode);
	return pException;
}

void AFXAPI AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt)
{
	throw AfxDbNewException(nRetCode, pdb, hstmt);
}

void AfxThrowDBError(RETCODE nRetCode)
{
	AfxThrowDBException(nRetCode, NULL, SQL_NULL_HSTMT);
}

// CRecordset: the rows of one query, read-only. Each move fetches the row it
// reaches into the columns' buffers, where the bound ones are filled in place,
// and the exchanged fields take their values from there: a failing row fails
// the move that reaches it, and no row is kept or copied, whatever the number
// of rows. A snapshot goes back to its first row by running its statement
// again, which a driver that can only fetch forward can do.
#include "dbcore.h"

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

void LoadValue(const AFX_BOUND_COLUMN& column, CDBVariant& var)
{
	var.Clear();
	if (column.IsNull())
		return;
	if (column.nCType == SQL_C_CHAR)
		var.m_pstring = new CString(column.Text(), column.TextLength());
	else
		memcpy(&var.m_dblVal, column.buffer.data(), sizeof var.m_dblVal);
	var.m_dwType = column.nCType == SQL_C_CHAR ? DBVT_STRING : AfxDbVariantType(column.nCType);
}

} // namespace

CRecordset::CRecordset(CDatabase* pDatabase)
	: m_nFields(0), m_nDefaultType(snapshot), m_pDatabase(pDatabase),
	  m_hstmt(SQL_NULL_HSTMT), m_bOpen(FALSE), m_bOwnDatabase(FALSE),
	  m_nOpenType(snapshot), m_bBOF(TRUE), m_bEOF(TRUE), m_nMoves(0),
	  m_nResultColumns(0), m_pFieldInfo(NULL), m_pBound(new AFX_BOUND_COLUMNS)
{
}

CRecordset::~CRecordset()
{
	Close();
	delete m_pBound;
	if (m_bOwnDatabase)
		delete m_pDatabase;
}

CString CRecordset::GetDefaultConnect()
{
	return _T("ODBC;");
}

CString CRecordset::GetDefaultSQL()
{
	return _T("");
}

void CRecordset::DoFieldExchange(CFieldExchange* /*pFX*/)
{
}

BOOL CRecordset::Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD /*dwOptions: always read-only*/)
{
	Close();
	if (nOpenType == AFX_DB_USE_DEFAULT_TYPE)
		nOpenType = m_nDefaultType;
	if (nOpenType != snapshot && nOpenType != forwardOnly)
		AfxThrowDBError(AFX_SQL_ERROR_DYNASET_NOT_SUPPORTED);
	if (!OpenDatabaseIfClosed())
		return FALSE;

	m_nOpenType = nOpenType;
	m_boundNames.RemoveAll();
	m_pBound->columns.clear();
	ExchangeFields(CFieldExchange::BindFieldToColumn);
	if ((UINT)m_boundNames.GetSize() != m_nFields)
		AfxThrowDBError(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH);
	m_strSQL = BuildSelect(lpszSQL != NULL ? lpszSQL : (LPCTSTR)GetDefaultSQL());

	m_bOpen = TRUE;
	m_pDatabase->AddRecordset(this);
	try
	{
		Execute();
		DescribeColumns();
		if (m_boundNames.GetSize() > m_nResultColumns)
			AfxThrowDBError(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH);
		BindColumns();
		m_nMoves = 0;
		ShowRow(FetchRow());
	}
	catch (CException*)
	{
		Close();
		throw;
	}
	return TRUE;
}

BOOL CRecordset::OpenDatabaseIfClosed()
{
	if (m_pDatabase == NULL)
	{
		m_pDatabase = new CDatabase;
		m_bOwnDatabase = TRUE;
	}
	if (m_pDatabase->IsOpen())
		return TRUE;
	return m_pDatabase->Open(NULL, FALSE, FALSE, GetDefaultConnect());
}

void CRecordset::ExchangeFields(UINT nOperation)
{
	CFieldExchange fx(nOperation, this);
	DoFieldExchange(&fx);
}

// A statement is run as it stands; a table name becomes a SELECT of the
// exchanged fields.
CString CRecordset::BuildSelect(LPCTSTR lpszSQLOrTable)
{
	CString strSQL = lpszSQLOrTable;
	CString strStart = strSQL;
	strStart.TrimLeft();
	if (strStart.Left(6).CompareNoCase(_T("SELECT")) == 0 || strStart.Left(1) == _T("{"))
		return strSQL;
	if (m_boundNames.GetSize() == 0)
		AfxThrowDBError(AFX_SQL_ERROR_EMPTY_COLUMN_LIST);
	CString strSelect = _T("SELECT ");
	for (INT_PTR i = 0; i < m_boundNames.GetSize(); i++)
	{
		if (i > 0)
			strSelect += _T(",");
		strSelect += m_boundNames[i];
	}
	strSelect += _T(" FROM ");
	strSelect += strSQL;
	return strSelect;
}

void CRecordset::Execute()
{
	RETCODE nRetCode = ::SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &m_hstmt);
	if (!SQL_SUCCEEDED(nRetCode))
	{
		m_hstmt = SQL_NULL_HSTMT;
		AfxThrowDBException(nRetCode, m_pDatabase, SQL_NULL_HSTMT);
	}
	ThrowIfFailed(::SQLExecDirect(m_hstmt, (SQLCHAR*)(LPCTSTR)m_strSQL, SQL_NTS));
}

// Drivers need not scroll back: a snapshot's first row comes again from its
// statement, run anew. The statement keeps its bound columns when its
// cursor is closed.
void CRecordset::RunAgain()
{
	ThrowIfFailed(::SQLFreeStmt(m_hstmt, SQL_CLOSE));
	ThrowIfFailed(::SQLExecDirect(m_hstmt, (SQLCHAR*)(LPCTSTR)m_strSQL, SQL_NTS));
}

void CRecordset::DescribeColumns()
{
	SQLSMALLINT nColumns = 0;
	ThrowIfFailed(::SQLNumResultCols(m_hstmt, &nColumns));
	m_pFieldInfo = new CODBCFieldInfo[nColumns > 0 ? nColumns : 1];
	m_nResultColumns = nColumns;
	for (SQLSMALLINT i = 0; i < nColumns; i++)
	{
		CODBCFieldInfo& info = m_pFieldInfo[i];
		SQLCHAR szName[256] = "";
		SQLSMALLINT nNameLength = 0;
		SQLULEN nPrecision = 0;
		ThrowIfFailed(::SQLDescribeCol(m_hstmt, (SQLUSMALLINT)(i + 1), szName,
			(SQLSMALLINT)sizeof(szName), &nNameLength, &info.m_nSQLType, &nPrecision,
			&info.m_nScale, &info.m_nNullability));
		info.m_strName = (LPCSTR)szName;
		info.m_nPrecision = (UDWORD)nPrecision;
	}
	// Columns after the exchanged ones are read in the C type that matches
	// their SQL type.
	std::vector<AFX_BOUND_COLUMN>& columns = m_pBound->columns;
	for (SQLSMALLINT i = (SQLSMALLINT)columns.size(); i < nColumns; i++)
	{
		AFX_BOUND_COLUMN column = { AfxDbDefaultCType(m_pFieldInfo[i].m_nSQLType), 0, false,
			std::vector<char>(), SQL_NULL_DATA };
		columns.push_back(column);
	}
}

// The exchanged fields' columns are bound to buffers, so that one fetch
// fills all of them in place; a text field without a longest length is read
// with SQLGetData instead, as are the columns after the exchanged ones. The
// columns are complete by now: their buffers and indicators stay put.
void CRecordset::BindColumns()
{
	std::vector<AFX_BOUND_COLUMN>& columns = m_pBound->columns;
	for (INT_PTR i = 0; i < m_boundNames.GetSize(); i++)
	{
		AFX_BOUND_COLUMN& column = columns[i];
		if (column.nCType == SQL_C_CHAR && column.nMaxLength <= 0)
			break;      // SQLGetData may only read columns after the bound ones
		column.buffer.assign(column.nCType == SQL_C_CHAR ? column.nMaxLength + 1 : sizeof(double), 0);
		ThrowIfFailed(::SQLBindCol(m_hstmt, (SQLUSMALLINT)(i + 1), column.nCType, column.buffer.data(),
			(SQLLEN)column.buffer.size(), &column.nIndicator));
		column.bBound = true;
	}
}

// Fetches the next row of the statement and reads its unbound columns;
// FALSE at the end of the result. A forward-only recordset frees its
// statement there.
BOOL CRecordset::FetchRow()
{
	if (m_hstmt == SQL_NULL_HSTMT || m_nResultColumns == 0)
		return FALSE;
	RETCODE nRetCode = ::SQLFetch(m_hstmt);
	if (nRetCode == SQL_NO_DATA)
	{
		if (m_nOpenType == forwardOnly)
			FreeStatement();
		return FALSE;
	}
	ThrowIfFailed(nRetCode);
	// In column order: drivers need not return columns in any other.
	for (short i = 0; i < m_nResultColumns; i++)
		if (!m_pBound->columns[i].bBound)
			ReadColumn(i);
	return TRUE;
}

// The value lands at the start of a zeroed buffer as wide as any fixed
// value, so that a narrower C type reads back whole.
void CRecordset::ReadColumn(short nColumn)
{
	AFX_BOUND_COLUMN& column = m_pBound->columns[nColumn];
	if (column.nCType == SQL_C_CHAR)
	{
		ReadText(nColumn);
		return;
	}
	column.buffer.assign(sizeof(double), 0);
	ThrowIfFailed(::SQLGetData(m_hstmt, (SQLUSMALLINT)(nColumn + 1), column.nCType,
		column.buffer.data(), (SQLLEN)column.buffer.size(), &column.nIndicator));
}

// Text of any length arrives in pieces of the buffer's size.
void CRecordset::ReadText(short nColumn)
{
	AFX_BOUND_COLUMN& column = m_pBound->columns[nColumn];
	column.buffer.clear();
	for (;;)
	{
		char szPiece[1024];
		SQLLEN nIndicator = 0;
		RETCODE nRetCode = ::SQLGetData(m_hstmt, (SQLUSMALLINT)(nColumn + 1), SQL_C_CHAR,
			szPiece, sizeof(szPiece), &nIndicator);
		if (nRetCode == SQL_NO_DATA)
			break;
		ThrowIfFailed(nRetCode);
		if (nIndicator == SQL_NULL_DATA)
		{
			column.buffer.assign(1, '\0');
			column.nIndicator = SQL_NULL_DATA;
			return;
		}
		const bool bLastPiece = nIndicator != SQL_NO_TOTAL && nIndicator < (SQLLEN)sizeof(szPiece);
		column.buffer.insert(column.buffer.end(), szPiece,
			szPiece + (bLastPiece ? (size_t)nIndicator : sizeof(szPiece) - 1));
		if (bLastPiece)
			break;
	}
	column.nIndicator = (SQLLEN)column.buffer.size();
	column.buffer.push_back('\0');
}

void CRecordset::Close()
{
	if (!m_bOpen)
		return;
	FreeStatement();
	delete[] m_pFieldInfo;
	m_pFieldInfo = NULL;
	m_nResultColumns = 0;
	m_bBOF = m_bEOF = TRUE;
	m_bOpen = FALSE;
	m_pDatabase->RemoveRecordset(this);
}

void CRecordset::FreeStatement()
{
	if (m_hstmt != SQL_NULL_HSTMT)
	{
		::SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
		m_hstmt = SQL_NULL_HSTMT;
	}
}

BOOL CRecordset::IsBOF() const
{
	return m_bBOF;
}

BOOL CRecordset::IsEOF() const
{
	return m_bEOF;
}

void CRecordset::MoveFirst()
{
	if (!m_bOpen)
		AfxThrowDBError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
	if (m_nOpenType == forwardOnly)
		AfxThrowDBError(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY);
	// Still on the first row (or the result is empty): it is in the buffers.
	if (m_nMoves == 0)
	{
		ShowRow(!m_bEOF);
		return;
	}
	RunAgain();
	m_nMoves = 0;
	ShowRow(FetchRow());
}

// A failed fetch has thrown before this: the recordset stays where it was.
void CRecordset::MoveNext()
{
	if (!m_bOpen || m_bEOF)
		AfxThrowDBError(AFX_SQL_ERROR_NO_DATA_FOUND);
	const BOOL bRow = FetchRow();
	m_nMoves++;
	m_bBOF = FALSE;
	m_bEOF = !bRow;
	if (bRow)
		ExchangeFields(CFieldExchange::Fixup);
}

// The first row, or none.
void CRecordset::ShowRow(BOOL bRow)
{
	m_bBOF = m_bEOF = !bRow;
	if (bRow)
		ExchangeFields(CFieldExchange::Fixup);
}

void CRecordset::NoteBoundField(LPCTSTR szName, SWORD nCType, int nMaxLength)
{
	m_boundNames.Add(szName);
	AFX_BOUND_COLUMN column = { nCType, nMaxLength, false, std::vector<char>(), SQL_NULL_DATA };
	m_pBound->columns.push_back(column);
}

const AFX_BOUND_COLUMN& CRecordset::CurrentColumn(short nIndex)
{
	if (!m_bOpen || m_bEOF)
		AfxThrowDBError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
	if (nIndex < 0 || nIndex >= m_nResultColumns)
		AfxThrowDBError(AFX_SQL_ERROR_FIELD_NOT_FOUND);
	return m_pBound->columns[nIndex];
}

// Column names compare without regard to case, with or without the
// brackets that quote them in SQL.
short CRecordset::FindColumn(LPCTSTR lpszName)
{
	CString strName = lpszName;
	if (strName.Left(1) == _T("[") && strName.Right(1) == _T("]"))
		strName = strName.Mid(1, strName.GetLength() - 2);
	for (short i = 0; i < m_nResultColumns; i++)
		if (m_pFieldInfo[i].m_strName.CompareNoCase(strName) == 0)
			return i;
	AfxThrowDBError(AFX_SQL_ERROR_FIELD_NOT_FOUND);
	return -1;
}

void CRecordset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType)
{
	const AFX_BOUND_COLUMN& column = CurrentColumn(nIndex);
	if (nFieldType == DEFAULT_FIELD_TYPE)
	{
		LoadValue(column, varValue);
		return;
	}
	DWORD dwType = AfxDbVariantType(nFieldType);
	if (dwType == DBVT_NULL)
		AfxThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE);
	CDBVariant var;
	LoadValue(column, var);
	AfxDbConvertVariant(var, dwType, varValue);
}

void CRecordset::GetFieldValue(LPCTSTR lpszName, CDBVariant& varValue, short nFieldType)
{
	GetFieldValue(FindColumn(lpszName), varValue, nFieldType);
}

// A NULL value gives an empty string.
void CRecordset::GetFieldValue(short nIndex, CString& strValue)
{
	CDBVariant var;
	GetFieldValue(nIndex, var, SQL_C_CHAR);
	if (var.m_dwType == DBVT_STRING)
		strValue = *var.m_pstring;
	else
		strValue.Empty();
}

void CRecordset::GetFieldValue(LPCTSTR lpszName, CString& strValue)
{
	GetFieldValue(FindColumn(lpszName), strValue);
}

void CRecordset::ThrowIfFailed(RETCODE nRetCode)
{
	if (!SQL_SUCCEEDED(nRetCode))
		AfxThrowDBException(nRetCode, m_pDatabase, m_hstmt);
}

// CRecordset: the rows of one query, read-only. A move onto a row not seen
// yet fetches it into the columns' buffers, where the bound ones are filled
// in place, and keeps it, packed, once it has arrived whole; the fields and
// GetFieldValue read the kept row. A snapshot keeps every row it reached, so
// that it shows them again as they were however the data changes meanwhile
// (drivers need not scroll back); a forward-only recordset keeps its current
// row alone. A row that fails to arrive fails the move onto it and is not
// kept: the recordset stays on the row before.
#include "dbcore.h"

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

// A fixed value lands at the start of the zeroed union, so that a narrower
// type reads back whole.
void LoadValue(const AFX_FIELD_VALUE& value, SWORD nCType, CDBVariant& var)
{
	var.Clear();
	if (value.IsNull())
		return;
	if (nCType == SQL_C_CHAR)
		var.m_pstring = new CString(value.pData, value.nLength);
	else
	{
		ASSERT(value.nLength <= (int)sizeof var.m_dblVal);
		memcpy(&var.m_dblVal, value.pData, value.nLength);
	}
	var.m_dwType = AfxDbVariantType(nCType);
}

// The bytes of the area of fixed values that the columns land in.
size_t FixedBytes(const std::vector<AFX_BOUND_COLUMN>& columns)
{
	for (auto it = columns.rbegin(); it != columns.rend(); ++it)
		if (!it->IsText())
			return it->nFixedOffset + it->nFixedSize;
	return 0;
}

// The column after those in columns; a fixed value takes the next place in
// the area of fixed values that is aligned for its type.
void AddColumn(std::vector<AFX_BOUND_COLUMN>& columns, SWORD nCType, int nMaxLength)
{
	AFX_BOUND_COLUMN column = { nCType, nMaxLength, false, std::vector<char>(), SQL_NULL_DATA, 0, 0 };
	if (nCType != SQL_C_CHAR)
	{
		column.nFixedSize = AfxDbFixedSize(nCType);
		const size_t nEnd = FixedBytes(columns);
		column.nFixedOffset = (nEnd + column.nFixedSize - 1) / column.nFixedSize * column.nFixedSize;
	}
	columns.push_back(column);
}

} // namespace

CRecordset::CRecordset(CDatabase* pDatabase)
	: m_nFields(0), m_nDefaultType(snapshot), m_pDatabase(pDatabase),
	  m_hstmt(SQL_NULL_HSTMT), m_bOpen(FALSE), m_bOwnDatabase(FALSE),
	  m_nOpenType(snapshot), m_bBOF(TRUE), m_bEOF(TRUE), m_nCurrentRow(-1),
	  m_nResultColumns(0), m_pFieldInfo(NULL), m_pRowset(new AFX_ROWSET)
{
}

CRecordset::~CRecordset()
{
	Close();
	delete m_pRowset;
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
	m_pRowset->columns.clear();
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
		m_pRowset->current.resize(m_nResultColumns);
		const BOOL bRow = FetchRow();
		m_bBOF = m_bEOF = !bRow;
		if (bRow)
			ShowRow(0);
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
	std::vector<AFX_BOUND_COLUMN>& columns = m_pRowset->columns;
	for (SQLSMALLINT i = (SQLSMALLINT)columns.size(); i < nColumns; i++)
		AddColumn(columns, AfxDbDefaultCType(m_pFieldInfo[i].m_nSQLType), 0);
}

// The exchanged fields' columns are bound to buffers, so that one fetch
// fills all of them in place; a text field without a longest length is read
// with SQLGetData instead, as are the columns after the exchanged ones. The
// columns are complete by now: their buffers and indicators stay put.
void CRecordset::BindColumns()
{
	std::vector<AFX_BOUND_COLUMN>& columns = m_pRowset->columns;
	std::vector<char>& fixedValues = m_pRowset->fixedValues;
	fixedValues.assign(FixedBytes(columns), 0);
	for (INT_PTR i = 0; i < m_boundNames.GetSize(); i++)
	{
		AFX_BOUND_COLUMN& column = columns[i];
		if (column.IsText() && column.nMaxLength <= 0)
			break;      // SQLGetData may only read columns after the bound ones
		if (column.IsText())
		{
			column.buffer.assign(column.nMaxLength + 1, 0);
			ThrowIfFailed(::SQLBindCol(m_hstmt, (SQLUSMALLINT)(i + 1), column.nCType, column.buffer.data(),
				(SQLLEN)column.buffer.size(), &column.nIndicator));
		}
		else
			ThrowIfFailed(::SQLBindCol(m_hstmt, (SQLUSMALLINT)(i + 1), column.nCType,
				&fixedValues[column.nFixedOffset], column.nFixedSize, &column.nIndicator));
		column.bBound = true;
	}
	m_pRowset->rows.SetColumns(columns);
}

// Fetches the next row of the statement, reads its unbound columns and
// keeps it, its values the current ones; FALSE at the end of the result,
// where the statement is freed (every row has been kept or left behind by
// then).
BOOL CRecordset::FetchRow()
{
	if (m_hstmt == SQL_NULL_HSTMT || m_nResultColumns == 0)
		return FALSE;
	RETCODE nRetCode = ::SQLFetch(m_hstmt);
	if (nRetCode == SQL_NO_DATA)
	{
		FreeStatement();
		return FALSE;
	}
	ThrowIfFailed(nRetCode);
	// In column order: drivers need not return columns in any other.
	for (short i = 0; i < m_nResultColumns; i++)
		if (!m_pRowset->columns[i].bBound)
			ReadColumn(i);
	if (m_nOpenType == forwardOnly)
		m_pRowset->rows.Clear();
	m_pRowset->rows.Add(m_pRowset->columns, m_pRowset->fixedValues, m_pRowset->current);
	return TRUE;
}

void CRecordset::ReadColumn(short nColumn)
{
	AFX_BOUND_COLUMN& column = m_pRowset->columns[nColumn];
	if (column.IsText())
	{
		ReadText(nColumn);
		return;
	}
	ThrowIfFailed(::SQLGetData(m_hstmt, (SQLUSMALLINT)(nColumn + 1), column.nCType,
		&m_pRowset->fixedValues[column.nFixedOffset], column.nFixedSize, &column.nIndicator));
}

// Text of any length arrives in pieces of the buffer's size.
void CRecordset::ReadText(short nColumn)
{
	AFX_BOUND_COLUMN& column = m_pRowset->columns[nColumn];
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
	m_pRowset->rows.Clear();
	m_pRowset->current.clear();
	m_nCurrentRow = -1;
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
	// The open fetched the first row, when there is one, and kept it.
	const BOOL bRow = m_pRowset->rows.GetCount() > 0;
	if (bRow)
	{
		m_pRowset->rows.Read(0, m_pRowset->current);
		ShowRow(0);
	}
	m_bBOF = m_bEOF = !bRow;
}

// A snapshot goes on through the rows it has kept before it fetches more. A
// failed fetch, or a kept row that cannot be read again, throws before
// anything changes: the recordset stays where it was, fields and values
// alike.
void CRecordset::MoveNext()
{
	if (!m_bOpen || m_bEOF)
		AfxThrowDBError(AFX_SQL_ERROR_NO_DATA_FOUND);
	const long nNext = m_nCurrentRow + 1;
	BOOL bRow = TRUE;
	if (m_nOpenType == snapshot && nNext < m_pRowset->rows.GetCount())
		m_pRowset->rows.Read(nNext, m_pRowset->current);
	else
		bRow = FetchRow();
	if (bRow)
		ShowRow(nNext);
	m_bBOF = FALSE;
	m_bEOF = !bRow;
}

// Row nRow of the result, whose values the current ones are by now (as the
// fetch kept it, or read again), becomes the current one.
void CRecordset::ShowRow(long nRow)
{
	m_nCurrentRow = nRow;
	ExchangeFields(CFieldExchange::Fixup);
}

void CRecordset::NoteBoundField(LPCTSTR szName, SWORD nCType, int nMaxLength)
{
	m_boundNames.Add(szName);
	AddColumn(m_pRowset->columns, nCType, nMaxLength);
}

void CRecordset::CheckCurrentColumn(short nIndex)
{
	if (!m_bOpen || m_bEOF)
		AfxThrowDBError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
	if (nIndex < 0 || nIndex >= m_nResultColumns)
		AfxThrowDBError(AFX_SQL_ERROR_FIELD_NOT_FOUND);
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

// The default type is the one of the column's SQL type, whichever type a
// field exchanges the column in: the value is kept in the field's type and
// converted from it.
void CRecordset::GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType)
{
	CheckCurrentColumn(nIndex);
	if (nFieldType == DEFAULT_FIELD_TYPE)
		nFieldType = AfxDbDefaultCType(m_pFieldInfo[nIndex].m_nSQLType);
	const DWORD dwType = AfxDbVariantType(nFieldType);
	if (dwType == DBVT_NULL)
		AfxThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE);
	CDBVariant var;
	LoadValue(m_pRowset->current[nIndex], m_pRowset->columns[nIndex].nCType, var);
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

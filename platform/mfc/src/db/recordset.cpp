// CRecordset: the rows of one query, read-only. Rows are fetched forward
// as the recordset moves onto them, so a failing row fails the move that
// reaches it; the exchanged fields' columns are bound, so that one fetch
// reads them. A forward-only recordset holds the current row only; a
// snapshot keeps every row it has fetched, so it can return to the first
// one on any driver.
#include "dbcore.h"

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

// A kept row is one block: a value per column, then the texts, each with
// its terminating zero. A snapshot of many rows costs one allocation per row.
// The blocks come from the recordset's own heap, gone with it: from the
// process heap, a freed snapshot left a hole per row between its caller's
// longer-lived allocations (a grid's texts), and placing the next large
// snapshot's blocks among them grew slower with every row.
struct AFX_ROW_VALUE
{
	DWORD dwType;           // DBVT_*
	union
	{
		double dblVal;      // the widest of the fixed values: holds any of them
		size_t nText;       // where a DBVT_STRING value's text starts in the block
	};
};

AFX_ROW_VALUE& RowValue(std::vector<char>& row, short nColumn)
{
	return ((AFX_ROW_VALUE*)row.data())[nColumn];
}

void StartRow(std::vector<char>& row, short nColumns)
{
	row.assign(nColumns * sizeof(AFX_ROW_VALUE), 0);
}

void PutText(std::vector<char>& row, short nColumn, const char* pText, size_t nLength)
{
	const size_t nText = row.size();
	row.insert(row.end(), pText, pText + nLength);
	row.push_back('\0');
	AFX_ROW_VALUE& value = RowValue(row, nColumn);
	value.dwType = DBVT_STRING;
	value.nText = nText;
}

void PutFixed(std::vector<char>& row, short nColumn, DWORD dwType, const void* pValue)
{
	AFX_ROW_VALUE& value = RowValue(row, nColumn);
	value.dwType = dwType;
	memcpy(&value.dblVal, pValue, sizeof value.dblVal);
}

void PutVariant(std::vector<char>& row, short nColumn, const CDBVariant& var)
{
	if (var.m_dwType == DBVT_STRING)
		PutText(row, nColumn, *var.m_pstring, var.m_pstring->GetLength());
	else
		PutFixed(row, nColumn, var.m_dwType, &var.m_dblVal);
}

// A text value reuses the variant's string, so that moving through the rows
// does not allocate a string per text.
void LoadValue(const char* pRow, short nColumn, CDBVariant& var)
{
	const AFX_ROW_VALUE& value = ((const AFX_ROW_VALUE*)pRow)[nColumn];
	if (value.dwType == DBVT_STRING && var.m_dwType == DBVT_STRING)
	{
		*var.m_pstring = pRow + value.nText;
		return;
	}
	var.Clear();
	if (value.dwType == DBVT_STRING)
		var.m_pstring = new CString(pRow + value.nText);
	else
		memcpy(&var.m_dblVal, &value.dblVal, sizeof var.m_dblVal);
	var.m_dwType = value.dwType;
}

} // namespace

CRecordset::CRecordset(CDatabase* pDatabase)
	: m_nFields(0), m_nDefaultType(snapshot), m_pDatabase(pDatabase),
	  m_hstmt(SQL_NULL_HSTMT), m_bOpen(FALSE), m_bOwnDatabase(FALSE),
	  m_nOpenType(snapshot), m_bBOF(TRUE), m_bEOF(TRUE),
	  m_nResultColumns(0), m_pFieldInfo(NULL), m_pBound(new AFX_BOUND_COLUMNS), m_pCurrent(NULL),
	  m_posCurrent(NULL), m_hRowHeap(::HeapCreate(0, 0, 0))
{
}

CRecordset::~CRecordset()
{
	Close();
	if (m_hRowHeap != NULL)
		::HeapDestroy(m_hRowHeap);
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
	m_boundTypes.RemoveAll();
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
		FetchRow();
	}
	catch (CException*)
	{
		Close();
		throw;
	}
	ShowFirstRow();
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
	m_pCurrent = new CDBVariant[nColumns > 0 ? nColumns : 1];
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
}

// The exchanged fields' columns are bound to buffers, so that one fetch
// reads all of them; a text field without a longest length is read with
// SQLGetData instead, as are the columns after the exchanged ones.
void CRecordset::BindColumns()
{
	std::vector<AFX_BOUND_COLUMN>& columns = m_pBound->columns;
	for (size_t i = 0; i < columns.size(); i++)
	{
		AFX_BOUND_COLUMN& column = columns[i];
		if (column.nCType == SQL_C_CHAR && column.nMaxLength <= 0)
			break;      // SQLGetData may only read columns after the bound ones
		column.buffer.assign(column.nCType == SQL_C_CHAR ? column.nMaxLength + 1 : sizeof(double), 0);
		ThrowIfFailed(::SQLBindCol(m_hstmt, (SQLUSMALLINT)(i + 1), column.nCType, column.buffer.data(),
			(SQLLEN)column.buffer.size(), &column.nIndicator));
	}
}

// Fetches the next row of the statement onto the end of m_rows; FALSE at
// the end of the result, whose statement is then freed. A row that fails
// to read is not added.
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
	std::vector<char>& row = m_pBound->row;
	StartRow(row, m_nResultColumns);
	// In column order: drivers need not return columns in any other.
	const std::vector<AFX_BOUND_COLUMN>& columns = m_pBound->columns;
	for (short i = 0; i < m_nResultColumns; i++)
	{
		if (i < (short)columns.size() && !columns[i].buffer.empty())
		{
			KeepBoundColumn(i);
			continue;
		}
		CDBVariant var;
		ReadColumn(i, var);
		PutVariant(row, i, var);
	}
	void* pBlock = m_hRowHeap != NULL ? ::HeapAlloc(m_hRowHeap, 0, row.size()) : NULL;
	if (pBlock == NULL)
		AfxThrowMemoryException();
	memcpy(pBlock, row.data(), row.size());
	m_rows.AddTail(pBlock);
	return TRUE;
}

// Exchanged fields are read as their RFX function wants them, other columns
// in the C type that matches their SQL type.
SWORD CRecordset::ReadType(short nColumn) const
{
	if (nColumn < m_boundTypes.GetSize())
		return (SWORD)m_boundTypes[nColumn];
	return AfxDbDefaultCType(m_pFieldInfo[nColumn].m_nSQLType);
}

void CRecordset::ReadColumn(short nColumn, CDBVariant& var)
{
	SWORD nCType = ReadType(nColumn);
	if (nCType == SQL_C_CHAR)
	{
		ReadText(nColumn, var);
		return;
	}
	// The value lands in the variant's union; its widest member holds any.
	var.Clear();
	SQLLEN nIndicator = 0;
	ThrowIfFailed(::SQLGetData(m_hstmt, (SQLUSMALLINT)(nColumn + 1), nCType,
		&var.m_dblVal, sizeof(var.m_dblVal), &nIndicator));
	if (nIndicator != SQL_NULL_DATA)
		var.m_dwType = AfxDbVariantType(nCType);
}

// A text longer than its buffer arrives cut to the buffer.
void CRecordset::KeepBoundColumn(short nColumn)
{
	const AFX_BOUND_COLUMN& column = m_pBound->columns[nColumn];
	if (column.nIndicator == SQL_NULL_DATA)
		return;     // the row's values start as DBVT_NULL
	if (column.nCType != SQL_C_CHAR)
	{
		PutFixed(m_pBound->row, nColumn, AfxDbVariantType(column.nCType), column.buffer.data());
		return;
	}
	const SQLLEN nLongest = (SQLLEN)column.buffer.size() - 1;
	const SQLLEN nLength = column.nIndicator == SQL_NO_TOTAL || column.nIndicator > nLongest
		? nLongest : column.nIndicator;
	PutText(m_pBound->row, nColumn, column.buffer.data(), (size_t)nLength);
}

// Text of any length arrives in pieces of the buffer's size.
void CRecordset::ReadText(short nColumn, CDBVariant& var)
{
	CString strText;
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
			var.Clear();
			return;
		}
		strText += szPiece;
		if (nIndicator != SQL_NO_TOTAL && nIndicator < (SQLLEN)sizeof(szPiece))
			break;
	}
	CString* pstrText = new CString(strText);
	var.Clear();
	var.m_pstring = pstrText;
	var.m_dwType = DBVT_STRING;
}

void CRecordset::Close()
{
	if (!m_bOpen)
		return;
	FreeStatement();
	DeleteRows();
	delete[] m_pFieldInfo;
	m_pFieldInfo = NULL;
	delete[] m_pCurrent;
	m_pCurrent = NULL;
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

void CRecordset::DeleteRows()
{
	while (!m_rows.IsEmpty())
		::HeapFree(m_hRowHeap, 0, m_rows.RemoveHead());
	m_posCurrent = NULL;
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
	ShowFirstRow();
}

void CRecordset::ShowFirstRow()
{
	m_posCurrent = m_rows.GetHeadPosition();
	m_bBOF = m_bEOF = m_posCurrent == NULL;
	if (m_posCurrent != NULL)
		ShowCurrentRow();
}

void CRecordset::MoveNext()
{
	if (!m_bOpen || m_bEOF)
		AfxThrowDBError(AFX_SQL_ERROR_NO_DATA_FOUND);
	// The current row stays until the next one has been read, so a failed
	// fetch leaves the recordset where it was.
	POSITION posNext = m_posCurrent;
	m_rows.GetNext(posNext);
	if (posNext == NULL && FetchRow())
		posNext = m_rows.GetTailPosition();
	if (m_nOpenType == forwardOnly)
	{
		while (!m_rows.IsEmpty() && m_rows.GetHeadPosition() != posNext)
			::HeapFree(m_hRowHeap, 0, m_rows.RemoveHead());
	}
	m_posCurrent = posNext;
	m_bBOF = FALSE;
	m_bEOF = m_posCurrent == NULL;
	if (!m_bEOF)
		ShowCurrentRow();
}

void CRecordset::ShowCurrentRow()
{
	const char* pRow = (const char*)m_rows.GetAt(m_posCurrent);
	for (short i = 0; i < m_nResultColumns; i++)
		LoadValue(pRow, i, m_pCurrent[i]);
	ExchangeFields(CFieldExchange::Fixup);
}

void CRecordset::NoteBoundField(LPCTSTR szName, SWORD nCType, int nMaxLength)
{
	m_boundNames.Add(szName);
	m_boundTypes.Add((BYTE)nCType);
	AFX_BOUND_COLUMN column = { nCType, nMaxLength, std::vector<char>(), 0 };
	m_pBound->columns.push_back(column);
}

const CDBVariant& CRecordset::BoundValue(UINT nField)
{
	return CurrentValue((short)(nField - 1));
}

const CDBVariant& CRecordset::CurrentValue(short nIndex)
{
	if (!m_bOpen || m_posCurrent == NULL)
		AfxThrowDBError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
	if (nIndex < 0 || nIndex >= m_nResultColumns)
		AfxThrowDBError(AFX_SQL_ERROR_FIELD_NOT_FOUND);
	return m_pCurrent[nIndex];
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
	const CDBVariant& var = CurrentValue(nIndex);
	if (nFieldType == DEFAULT_FIELD_TYPE)
	{
		varValue = var;
		return;
	}
	DWORD dwType = AfxDbVariantType(nFieldType);
	if (dwType == DBVT_NULL)
		AfxThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE);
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

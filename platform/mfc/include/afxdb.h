// ODBC database classes: CDatabase, CRecordset, CFieldExchange with the
// record field exchange functions, CDBVariant and CDBException.
//
// Every ODBC failure is thrown as a CDBException* (catch it by pointer and
// free it with Delete()). Recordsets are read-only. A snapshot keeps the rows
// it has reached, so that it shows them again as they were when it fetched
// them, on any driver that can fetch forward; a forward-only recordset keeps
// its current row alone.
//
// Not done (no caller needs it):
// - Updating: no AddNew, Edit, Update or Delete; dynasets and dynamic
//   recordsets are refused (AFX_SQL_ERROR_DYNASET_NOT_SUPPORTED).
// - Scrolling is MoveFirst and MoveNext: no MovePrev, MoveLast, Move,
//   SetAbsolutePosition, bookmarks, GetRecordCount or bulk row fetching.
// - No parameters, m_strFilter, m_strSort or Requery.
// - RFX_Text and RFX_Single are the only exchange functions.
// - CDBVariant has no DBVT_DATE or DBVT_BINARY: dates, binary and exact
//   numeric values arrive as text.
// - A snapshot keeps the rows it has reached itself, as the ODBC cursor
//   library does (a block in memory, the rest in a temporary file of its
//   own), rather than in the driver's static cursor.
// - No transactions or timeouts; openExclusive opens shared.
#pragma once

#include <afx.h>
#include <sql.h>
#include <sqlext.h>

class CDatabase;
class CRecordset;
class CFieldExchange;
struct AFX_FIELD_VALUE;

// Error codes of CDBException::m_nRetCode that come from this layer rather
// than from the driver (which gives SQL_ERROR or SQL_INVALID_HANDLE).
#define AFX_SQL_ERROR                        1000
#define AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY (AFX_SQL_ERROR + 1)
#define AFX_SQL_ERROR_EMPTY_COLUMN_LIST      (AFX_SQL_ERROR + 2)
#define AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH  (AFX_SQL_ERROR + 3)
#define AFX_SQL_ERROR_ILLEGAL_MODE           (AFX_SQL_ERROR + 4)
#define AFX_SQL_ERROR_NO_CURRENT_RECORD      (AFX_SQL_ERROR + 5)
#define AFX_SQL_ERROR_NO_DATA_FOUND          (AFX_SQL_ERROR + 6)
#define AFX_SQL_ERROR_DYNASET_NOT_SUPPORTED  (AFX_SQL_ERROR + 7)
#define AFX_SQL_ERROR_FIELD_NOT_FOUND        (AFX_SQL_ERROR + 8)
#define AFX_SQL_ERROR_ODBC_LOAD_FAILED       (AFX_SQL_ERROR + 9)
#define AFX_SQL_ERROR_ROW_CACHE_FAILED       (AFX_SQL_ERROR + 10)

// Open type that means "the recordset's m_nDefaultType".
#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)

// Value a float field holds while its column is NULL.
#define AFX_RFX_SINGLE_PSEUDO_NULL (-9.123e19f)

// GetFieldValue's field type that asks for the column's own type.
#define DEFAULT_FIELD_TYPE SQL_TYPE_NULL

/////////////////////////////////////////////////////////////////////////////
// CDBException

class AFX_MFC_CLASS CDBException : public CException
{
	DECLARE_DYNAMIC(CDBException)
public:
	CDBException(RETCODE nRetCode = SQL_SUCCESS);
	virtual ~CDBException();

	virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
		PUINT pnHelpContext = NULL);

	RETCODE m_nRetCode;            // SQL_ERROR, or one of AFX_SQL_ERROR_*
	CString m_strError;            // the diagnostic texts, one line each
	CString m_strStateNativeOrigin;// "State:%s,Native:%ld,Origin:%s", one line each

	// Collects every diagnostic record of hstmt, or of pdb's connection
	// when hstmt is SQL_NULL_HSTMT, into the two strings.
	void BuildErrorString(CDatabase* pdb, HSTMT hstmt);
};

// Throws a CDBException* with the diagnostics of hstmt, or of the
// connection of pdb when hstmt is SQL_NULL_HSTMT. AFX_SQL_ERROR_* codes
// carry this layer's own text.
AFX_MFC_API void AFXAPI AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);

/////////////////////////////////////////////////////////////////////////////
// CDatabase

class AFX_MFC_CLASS CDatabase : public CObject
{
	DECLARE_DYNAMIC(CDatabase)
public:
	CDatabase();
	virtual ~CDatabase();

	enum DbOpenOptions
	{
		openExclusive   = 0x0001,  // ODBC has no exclusive mode: opened shared
		openReadOnly    = 0x0002,
		useCursorLib    = 0x0004,
		noOdbcDialog    = 0x0008,
		forceOdbcDialog = 0x0010
	};

	// lpszConnect starts with "ODBC;"; a non-empty lpszDSN is put in front
	// of it as "DSN=". Returns FALSE when the user cancels the driver's
	// dialog; throws CDBException* when the connection fails.
	virtual BOOL Open(LPCTSTR lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
		LPCTSTR lpszConnect = _T("ODBC;"), BOOL bUseCursorLib = TRUE);
	virtual BOOL OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions = 0);
	virtual void Close();

	BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }
	const CString& GetConnect() const { return m_strConnect; }

	// Runs a statement that returns no rows.
	void ExecuteSQL(LPCTSTR lpszSQL);

	HDBC m_hdbc;

protected:
	CString m_strConnect;   // "ODBC;" and the driver's completed connection string

private:
	friend class CRecordset;
	void AddRecordset(CRecordset* pSet);
	void RemoveRecordset(CRecordset* pSet);
	void CloseRecordsets();
	void ThrowIfFailed(RETCODE nRetCode, HSTMT hstmt = SQL_NULL_HSTMT);
	void FreeConnection();

	CPtrList m_listRecordsets;  // open recordsets, closed with the database
};

/////////////////////////////////////////////////////////////////////////////
// CDBVariant

#define DBVT_NULL   0
#define DBVT_BOOL   1
#define DBVT_UCHAR  2
#define DBVT_SHORT  3
#define DBVT_LONG   4
#define DBVT_SINGLE 5
#define DBVT_DOUBLE 6
#define DBVT_STRING 8   // dates, binary and exact numerics arrive as text

class AFX_MFC_CLASS CDBVariant
{
public:
	CDBVariant();
	CDBVariant(const CDBVariant& varSrc);
	virtual ~CDBVariant();
	CDBVariant& operator=(const CDBVariant& varSrc);

	void Clear();

	DWORD m_dwType;
	union
	{
		BOOL m_boolVal;
		unsigned char m_chVal;
		short m_iVal;
		long m_lVal;
		float m_fltVal;
		double m_dblVal;
		CString* m_pstring;
	};
};

/////////////////////////////////////////////////////////////////////////////
// CFieldExchange and the record field exchange functions

class AFX_MFC_CLASS CFieldExchange
{
public:
	enum RFX_Operation
	{
		BindFieldToColumn,  // count the output fields, learn names and types
		Fixup               // copy the current row into the field members
	};
	enum FieldType
	{
		noFieldType = -1,
		outputColumn = 0,
		param = 1
	};

	CFieldExchange(UINT nOperation, CRecordset* prs);

	void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }
	BOOL IsFieldType(UINT* pnField);

	// For the RFX functions: takes the next output field, read as nCType
	// (a text of at most nMaxLength characters). Returns its column's value
	// in the current row during Fixup; NULL otherwise.
	const AFX_FIELD_VALUE* ExchangeOutputField(LPCTSTR szName, SWORD nCType, int nMaxLength = 0);

	UINT m_nOperation;
	UINT m_nFieldType;
	CRecordset* m_prs;
	UINT m_nFields;     // output fields seen so far
};

AFX_MFC_API void AFXAPI RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value,
	int nMaxLength = 255, int nColumnType = SQL_VARCHAR, short nScale = 0);
AFX_MFC_API void AFXAPI RFX_Single(CFieldExchange* pFX, LPCTSTR szName, float& value);

/////////////////////////////////////////////////////////////////////////////
// CRecordset

// What the driver reports about one column of a result.
struct CODBCFieldInfo
{
	CString m_strName;
	SWORD m_nSQLType;
	UDWORD m_nPrecision;
	SWORD m_nScale;
	SWORD m_nNullability;
};

class AFX_MFC_CLASS CRecordset : public CObject
{
	DECLARE_DYNAMIC(CRecordset)
public:
	CRecordset(CDatabase* pDatabase = NULL);
	virtual ~CRecordset();

	enum OpenType
	{
		dynaset,      // not supported: refused
		snapshot,
		forwardOnly,
		dynamic       // not supported: refused
	};
	enum OpenOptions
	{
		none     = 0x0000,
		readOnly = 0x0004   // recordsets here never update, so always read-only
	};

	// lpszSQL is a SELECT (or {CALL ...}) statement, or a table name from
	// which a SELECT of the exchanged fields is built; NULL means
	// GetDefaultSQL(). A database that is not open is opened with
	// GetDefaultConnect().
	virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = NULL,
		DWORD dwOptions = none);
	virtual void Close();
	BOOL IsOpen() const { return m_bOpen; }

	BOOL IsBOF() const;
	BOOL IsEOF() const;
	// A snapshot returns to its first row as it was when the recordset was
	// opened, and MoveNext then goes through the rows as they were when it
	// first reached them. A move that throws leaves the recordset where it
	// was, its fields and GetFieldValue alike; the row it failed on is not
	// part of the recordset, and the next MoveNext goes on after it.
	void MoveFirst();
	void MoveNext();

	short GetODBCFieldCount() const { return m_nResultColumns; }

	// DEFAULT_FIELD_TYPE gives the value in the type of the column's SQL
	// type (DBVT_LONG for SQL_INTEGER, DBVT_SINGLE for SQL_REAL, ...), also
	// for a column that a field exchanges in another type.
	void GetFieldValue(LPCTSTR lpszName, CDBVariant& varValue,
		short nFieldType = DEFAULT_FIELD_TYPE);
	void GetFieldValue(short nIndex, CDBVariant& varValue,
		short nFieldType = DEFAULT_FIELD_TYPE);
	void GetFieldValue(LPCTSTR lpszName, CString& strValue);
	void GetFieldValue(short nIndex, CString& strValue);
	// A literal index (GetFieldValue(0, ...)) would be ambiguous between the
	// name and the index forms without these.
	void GetFieldValue(int nIndex, CDBVariant& varValue, short nFieldType = DEFAULT_FIELD_TYPE)
		{ GetFieldValue((short)nIndex, varValue, nFieldType); }
	void GetFieldValue(int nIndex, CString& strValue)
		{ GetFieldValue((short)nIndex, strValue); }

	virtual CString GetDefaultConnect();
	virtual CString GetDefaultSQL();
	virtual void DoFieldExchange(CFieldExchange* pFX);

	UINT m_nFields;         // number of output fields DoFieldExchange exchanges
	UINT m_nDefaultType;    // open type used for AFX_DB_USE_DEFAULT_TYPE
	CDatabase* m_pDatabase;
	CString m_strSQL;       // the statement that was run

protected:
	HSTMT m_hstmt;

private:
	friend class CDatabase;
	friend class CFieldExchange;

	BOOL OpenDatabaseIfClosed();
	void ExchangeFields(UINT nOperation);
	CString BuildSelect(LPCTSTR lpszSQLOrTable);
	void Execute();
	void DescribeColumns();
	void BindColumns();
	BOOL FetchRow();
	void ReadColumn(short nColumn);
	void ReadText(short nColumn);
	void FreeStatement();
	void ShowRow(long nRow);
	void CheckCurrentColumn(short nIndex);
	short FindColumn(LPCTSTR lpszName);
	void ThrowIfFailed(RETCODE nRetCode);

	// Reached by the RFX functions through CFieldExchange.
	void NoteBoundField(LPCTSTR szName, SWORD nCType, int nMaxLength);

	BOOL m_bOpen;
	BOOL m_bOwnDatabase;    // created for GetDefaultConnect, deleted with the recordset
	UINT m_nOpenType;
	BOOL m_bBOF;
	BOOL m_bEOF;
	long m_nCurrentRow;     // the current row's number in the result, from 0
	short m_nResultColumns;
	CODBCFieldInfo* m_pFieldInfo;   // one per result column
	CStringArray m_boundNames;      // names of the exchanged fields, in order
	struct AFX_ROWSET* m_pRowset;   // the columns' fetch buffers, the rows kept
	                                // and the current row's values
};

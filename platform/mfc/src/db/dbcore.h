// Shared by the database classes: the process's ODBC environment, errors
// raised by the layer itself, and the C types values are read in.
#pragma once

#include <afxdb.h>

#include <vector>

// One ODBC 3 environment serves every connection; it lives while any
// CDatabase is connected.
HENV AfxDbAcquireEnv();
void AfxDbReleaseEnv();

// The exception AfxThrowDBException throws, for callers that must free a
// handle before throwing it.
CDBException* AfxDbNewException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);

// Throws a CDBException* for one of the layer's AFX_SQL_ERROR_* codes.
void AfxThrowDBError(RETCODE nRetCode);

// The C type a column of this SQL type is read in when no field asks for
// another, and the CDBVariant type that holds a value of a C type
// (DBVT_NULL when the C type is not one a variant can hold).
SWORD AfxDbDefaultCType(SWORD nSQLType);
DWORD AfxDbVariantType(SWORD nCType);

// Copies varSrc into varDest as the variant type dwType; NULL stays NULL.
void AfxDbConvertVariant(const CDBVariant& varSrc, DWORD dwType, CDBVariant& varDest);

// The C type's size in bytes, for the fixed types AfxDbVariantType maps.
int AfxDbFixedSize(SWORD nCType);

// Each result column's landing place for the row being fetched, in column
// order. The exchanged fields' columns are bound (SQLBindCol), so that each
// fetch fills their buffers in place; the others are read into their buffers
// with SQLGetData after the fetch. A text field's buffer holds its longest
// text and the terminating zero; the longest text comes from its RFX
// function.
struct AFX_BOUND_COLUMN
{
	SWORD nCType;
	int nMaxLength;         // 0: a text of any length (not bound)
	bool bBound;
	std::vector<char> buffer;
	SQLLEN nIndicator;      // the value's length in bytes, or SQL_NULL_DATA

	BOOL IsNull() const { return nIndicator == SQL_NULL_DATA; }
	// A text longer than its bound buffer arrives cut to the buffer.
	int TextLength() const
	{
		if (IsNull() || buffer.empty())
			return 0;
		const SQLLEN nLongest = (SQLLEN)buffer.size() - 1;
		return (int)(nIndicator == SQL_NO_TOTAL || nIndicator > nLongest ? nLongest : nIndicator);
	}
	const char* Text() const { return buffer.data(); }
};

// One value of a kept row: a text (without a terminating zero) or a fixed
// value of its column's C type.
struct AFX_FIELD_VALUE
{
	const char* pData;
	int nLength;            // in bytes; -1 for NULL

	BOOL IsNull() const { return nLength < 0; }
};

// The rows a recordset keeps, each packed as its values back to back (a
// length, then the bytes), in blocks that never move: a row stays where it
// was written while more are added, and a kept row costs little more than
// its values' bytes.
class CKeptRows
{
public:
	// Forgets every row; the first block stays for the next ones.
	void Clear();
	// Keeps the row the columns' buffers hold, complete.
	void Add(const std::vector<AFX_BOUND_COLUMN>& columns);
	long GetCount() const { return (long)m_rows.size(); }
	// The values of row nRow, one per element of values.
	void Read(long nRow, std::vector<AFX_FIELD_VALUE>& values) const;

private:
	char* Room(size_t nBytes);

	std::vector<std::vector<char> > m_blocks;  // each filled up to its capacity at most
	std::vector<const char*> m_rows;           // where each row starts
};

// What a recordset reads: each column's fetch buffer, the rows it keeps
// (every row a snapshot reached, the current row of a forward-only one) and
// the current row's values, which the fields and GetFieldValue both read.
struct AFX_ROWSET
{
	std::vector<AFX_BOUND_COLUMN> columns;
	CKeptRows rows;
	std::vector<AFX_FIELD_VALUE> current;
};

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
// function. A fixed value lands in the row's area of fixed values, beside
// the others, so that they are kept with one copy.
struct AFX_BOUND_COLUMN
{
	SWORD nCType;
	int nMaxLength;         // 0: a text of any length (not bound)
	bool bBound;
	std::vector<char> buffer;   // a text's
	SQLLEN nIndicator;      // the value's length in bytes, or SQL_NULL_DATA
	int nFixedSize;         // a fixed value's bytes; 0 for a text
	size_t nFixedOffset;    // where a fixed value lands in the area of fixed values

	BOOL IsNull() const { return nIndicator == SQL_NULL_DATA; }
	BOOL IsText() const { return nFixedSize == 0; }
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

// The rows a recordset keeps, read again from the first in order. A row is
// kept as the block of its fixed values as they landed, a bit per fixed
// value that is NULL, then each text as its length (one byte up to 126
// characters) and its characters. Rows are written into a block; a full
// block is saved to a temporary file of the recordset's own, deleted when
// the rows are cleared, so that the heap holds a block or two however many
// rows are kept (small ones for a short list), as the ODBC cursor library
// keeps a static cursor's rows.
class CKeptRows
{
public:
	CKeptRows();
	~CKeptRows();

	// Every row the recordset keeps from now on has these columns, bound
	// as they are now.
	void SetColumns(const std::vector<AFX_BOUND_COLUMN>& columns);
	// Forgets every row and deletes the file; the block stays for the next
	// ones.
	void Clear();
	// Keeps the row that the columns' buffers and the area of fixed values
	// hold, complete, as the row read last: values become its values, as
	// Read gives them. Throws a CDBException* when a full block cannot be
	// saved, before anything changes.
	void Add(const std::vector<AFX_BOUND_COLUMN>& columns, const std::vector<char>& fixedValues,
		std::vector<AFX_FIELD_VALUE>& values);
	long GetCount() const { return m_nRows; }
	// The values of row nRow, one per column: the first row, or the one
	// after the row read last. They stay valid until the next Read, Add or
	// Clear. A row saved to the file that cannot be read again throws a
	// CDBException*, and the values stay those of the row read last.
	void Read(long nRow, std::vector<AFX_FIELD_VALUE>& values);

private:
	struct FIXED_PLACE { size_t nColumn; size_t nOffset; int nSize; };
	struct SAVED_BLOCK { ULONGLONG nOffset; DWORD nBytes; long nRows; };

	size_t RowBytes(const std::vector<AFX_BOUND_COLUMN>& columns) const;
	void MakeRoom(size_t nBytes);
	void SaveBlock();
	void OpenFile();
	long RowsInBlock(size_t nBlock) const;
	const char* BlockStart(size_t nBlock);

	std::vector<FIXED_PLACE> m_fixed;   // the fixed columns, in column order
	std::vector<size_t> m_texts;        // the text columns' numbers, in order
	size_t m_nFixedBytes;
	size_t m_nLongestRow;               // the most a row takes; 0 when a text has no longest

	std::vector<char> m_block;          // the rows since the last saved block
	size_t m_nUsed;
	long m_nRows;
	long m_nSavedRows;
	std::vector<SAVED_BLOCK> m_saved;   // in the file, back to back
	ULONGLONG m_nFileBytes;
	HANDLE m_hFile;

	std::vector<char> m_readBlock;      // a saved block read again
	size_t m_nReadBlock;                // the block of the row read last
	long m_nReadInBlock;                // rows of it read so far
	long m_nLastRead;
	const char* m_pNextRow;
};

// What a recordset reads: each column's fetch buffer, the area of fixed
// values, the rows it keeps (every row a snapshot reached, the current row of
// a forward-only one) and the current row's values, which the fields and
// GetFieldValue both read.
struct AFX_ROWSET
{
	std::vector<AFX_BOUND_COLUMN> columns;
	std::vector<char> fixedValues;
	CKeptRows rows;
	std::vector<AFX_FIELD_VALUE> current;
};

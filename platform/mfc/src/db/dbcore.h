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

// The value of each result column in the current row, in column order. The
// exchanged fields' columns are bound (SQLBindCol), so that each fetch fills
// their buffers in place; the others are read into their buffers with
// SQLGetData after the fetch. A text field's buffer holds its longest text
// and the terminating zero; the longest text comes from its RFX function.
struct AFX_BOUND_COLUMN
{
	SWORD nCType;
	int nMaxLength;         // 0: a text of any length (not bound)
	bool bBound;
	std::vector<char> buffer;
	SQLLEN nIndicator;      // the value's length in bytes, or SQL_NULL_DATA

	BOOL IsNull() const { return nIndicator == SQL_NULL_DATA; }
	// A text longer than its bound buffer arrives cut to the buffer. Asked
	// for every text field of every row.
	int TextLength() const
	{
		if (IsNull() || buffer.empty())
			return 0;
		const SQLLEN nLongest = (SQLLEN)buffer.size() - 1;
		return (int)(nIndicator == SQL_NO_TOTAL || nIndicator > nLongest ? nLongest : nIndicator);
	}
	const char* Text() const { return buffer.data(); }
};
struct AFX_BOUND_COLUMNS
{
	std::vector<AFX_BOUND_COLUMN> columns;
};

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

// The buffers that a statement's fetches fill, one per exchanged field, in
// column order (SQLBindCol), and the row that each fetch is copied into. A
// text field's buffer holds its longest text and the terminating zero; the
// longest text comes from its RFX function.
struct AFX_BOUND_COLUMN
{
	SWORD nCType;
	int nMaxLength;
	std::vector<char> buffer;
	SQLLEN nIndicator;      // the value's length in bytes, or SQL_NULL_DATA
};
struct AFX_BOUND_COLUMNS
{
	std::vector<AFX_BOUND_COLUMN> columns;
	std::vector<char> row;  // the fetched row being put together
};

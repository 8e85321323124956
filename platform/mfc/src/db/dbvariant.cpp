// CDBVariant and the conversions between the types a field value can take.
#include "dbcore.h"
#include <stdlib.h>

// Holds one field value of a type chosen at run time and converts it between types. m_dwType tells
// which member sharing the storage is in use, and a text is a CString on the heap that its variant
// alone owns and Clear deletes. Conversions go through one common form, a double for numbers or a
// CString for texts, so no pair of types needs code of its own. The mapping functions take a
// column from its SQL type to a C type, and from there to a variant type and size.
CDBVariant::CDBVariant()
	: m_dwType(DBVT_NULL)
{
	m_dblVal = 0;
}

CDBVariant::CDBVariant(const CDBVariant& varSrc)
	: m_dwType(DBVT_NULL)
{
	*this = varSrc;
}

CDBVariant::~CDBVariant()
{
	Clear();
}

CDBVariant& CDBVariant::operator=(const CDBVariant& varSrc)
{
	// Clear would otherwise delete the very string about to be copied.
	if (this == &varSrc)
		return *this;
	Clear();
	if (varSrc.m_dwType == DBVT_STRING)
		m_pstring = new CString(*varSrc.m_pstring);
	else
		m_dblVal = varSrc.m_dblVal;  // the widest member carries every other
	// Set last, so that if allocating the string throws, the variant is still a valid NULL.
	m_dwType = varSrc.m_dwType;
	return *this;
}

void CDBVariant::Clear()
{
	if (m_dwType == DBVT_STRING)
		delete m_pstring;
	m_dwType = DBVT_NULL;
	m_dblVal = 0;
}

SWORD AfxDbDefaultCType(SWORD nSQLType)
{
	switch (nSQLType)
	{
	case SQL_BIT:
		return SQL_C_BIT;
	case SQL_TINYINT:
		return SQL_C_UTINYINT;
	case SQL_SMALLINT:
		return SQL_C_SSHORT;
	case SQL_INTEGER:
		return SQL_C_SLONG;
	case SQL_REAL:
		return SQL_C_FLOAT;
	case SQL_FLOAT:
	case SQL_DOUBLE:
		return SQL_C_DOUBLE;
	// Types without a case above, such as SQL_DECIMAL or dates, are read as text.
	default:
		return SQL_C_CHAR;
	}
}

DWORD AfxDbVariantType(SWORD nCType)
{
	switch (nCType)
	{
	case SQL_C_BIT:
		return DBVT_BOOL;
	case SQL_C_UTINYINT:
	case SQL_C_TINYINT:
		return DBVT_UCHAR;
	case SQL_C_SSHORT:
	case SQL_C_SHORT:
		return DBVT_SHORT;
	case SQL_C_SLONG:
	case SQL_C_LONG:
		return DBVT_LONG;
	case SQL_C_FLOAT:
		return DBVT_SINGLE;
	case SQL_C_DOUBLE:
		return DBVT_DOUBLE;
	case SQL_C_CHAR:
		return DBVT_STRING;
	default:
		return DBVT_NULL;
	}
}

int AfxDbFixedSize(SWORD nCType)
{
	switch (AfxDbVariantType(nCType))
	{
	case DBVT_BOOL:
	case DBVT_UCHAR:
		return 1;
	case DBVT_SHORT:
		return 2;
	case DBVT_LONG:
	case DBVT_SINGLE:
		return 4;
	case DBVT_DOUBLE:
		return 8;
	default:
		ASSERT(FALSE);  // texts have no fixed size
		return 0;
	}
}

static double NumberOf(const CDBVariant& var)
{
	switch (var.m_dwType)
	{
	case DBVT_BOOL:
		return var.m_boolVal ? 1 : 0;
	case DBVT_UCHAR:
		return var.m_chVal;
	case DBVT_SHORT:
		return var.m_iVal;
	case DBVT_LONG:
		return var.m_lVal;
	case DBVT_SINGLE:
		return var.m_fltVal;
	case DBVT_DOUBLE:
		return var.m_dblVal;
	case DBVT_STRING:
		// Reads the leading number: "12 kg" gives 12, and a text that starts with no number gives
		// 0.
		return strtod(*var.m_pstring, NULL);
	default:
		return 0;
	}
}

static CString TextOf(const CDBVariant& var)
{
	CString strText;
	switch (var.m_dwType)
	{
	case DBVT_STRING:
		strText = *var.m_pstring;
		break;
	case DBVT_SINGLE:
		// Seven digits hide the error of widening a float: 0.1f prints as 0.1, not 0.1000000015.
		strText.Format(_T("%.7g"), (double)var.m_fltVal);
		break;
	case DBVT_DOUBLE:
		strText.Format(_T("%.15g"), var.m_dblVal);
		break;
	default:
		strText.Format(_T("%ld"), (long)NumberOf(var));
		break;
	}
	return strText;
}

void AfxDbConvertVariant(const CDBVariant& varSrc, DWORD dwType, CDBVariant& varDest)
{
	if (varSrc.m_dwType == dwType || varSrc.m_dwType == DBVT_NULL)
	{
		varDest = varSrc;
		return;
	}
	if (dwType == DBVT_STRING)
	{
		// The text is made before varDest is cleared, so varSrc and varDest may be the same
		// variant.
		CString* pstrText = new CString(TextOf(varSrc));
		varDest.Clear();
		varDest.m_pstring = pstrText;
		varDest.m_dwType = DBVT_STRING;
		return;
	}
	// Read before the Clear for the same reason.
	double dValue = NumberOf(varSrc);
	varDest.Clear();
	switch (dwType)
	{
	case DBVT_BOOL:
		varDest.m_boolVal = dValue != 0;
		break;
	case DBVT_UCHAR:
		// The integer casts drop the fraction: 3.9 becomes 3.
		varDest.m_chVal = (unsigned char)dValue;
		break;
	case DBVT_SHORT:
		varDest.m_iVal = (short)dValue;
		break;
	case DBVT_LONG:
		varDest.m_lVal = (long)dValue;
		break;
	case DBVT_SINGLE:
		varDest.m_fltVal = (float)dValue;
		break;
	default:
		varDest.m_dblVal = dValue;
		break;
	}
	varDest.m_dwType = dwType;
}

// Record field exchange: the n-th output field a recordset exchanges is the
// n-th column of its result.
#include "dbcore.h"

CFieldExchange::CFieldExchange(UINT nOperation, CRecordset* prs)
	: m_nOperation(nOperation), m_nFieldType(noFieldType), m_prs(prs), m_nFields(0)
{
}

BOOL CFieldExchange::IsFieldType(UINT* pnField)
{
	if (m_nFieldType != outputColumn)
		return FALSE;
	*pnField = ++m_nFields;
	return TRUE;
}

const CDBVariant* CFieldExchange::ExchangeOutputField(LPCTSTR szName, SWORD nCType, int nMaxLength)
{
	UINT nField;
	if (!IsFieldType(&nField))
		return NULL;
	if (m_nOperation == BindFieldToColumn)
	{
		m_prs->NoteBoundField(szName, nCType, nMaxLength);
		return NULL;
	}
	return &m_prs->BoundValue(nField);
}

// nColumnType and nScale describe parameters; output columns come as text
// whatever their SQL type, cut to nMaxLength characters (the column's
// buffer holds that many).
void AFXAPI RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value,
	int nMaxLength, int /*nColumnType*/, short /*nScale*/)
{
	const CDBVariant* pvar = pFX->ExchangeOutputField(szName, SQL_C_CHAR, nMaxLength);
	if (pvar == NULL)
		return;
	// A copy, not a shared string: the recordset reuses its string for the
	// next row, and the field keeps its buffer from row to row.
	if (pvar->m_dwType == DBVT_NULL)
		value.Empty();
	else if (pvar->m_pstring->GetLength() <= nMaxLength)
		value = (LPCTSTR)*pvar->m_pstring;
	else
		value = (LPCTSTR)pvar->m_pstring->Left(nMaxLength);
}

void AFXAPI RFX_Single(CFieldExchange* pFX, LPCTSTR szName, float& value)
{
	const CDBVariant* pvar = pFX->ExchangeOutputField(szName, SQL_C_FLOAT);
	if (pvar != NULL)
		value = pvar->m_dwType == DBVT_NULL ? AFX_RFX_SINGLE_PSEUDO_NULL : pvar->m_fltVal;
}

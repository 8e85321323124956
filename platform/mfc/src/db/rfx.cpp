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

const AFX_BOUND_COLUMN* CFieldExchange::ExchangeOutputField(LPCTSTR szName, SWORD nCType, int nMaxLength)
{
	UINT nField;
	if (!IsFieldType(&nField))
		return NULL;
	if (m_nOperation == BindFieldToColumn)
	{
		m_prs->NoteBoundField(szName, nCType, nMaxLength);
		return NULL;
	}
	// Fixup comes from the recordset's own moves, on a row, and the open
	// found a column for every field.
	return &m_prs->m_pBound->columns[nField - 1];
}

// nColumnType and nScale describe parameters; output columns come as text
// whatever their SQL type, cut to nMaxLength characters (the column's
// buffer holds that many).
void AFXAPI RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value,
	int nMaxLength, int /*nColumnType*/, short /*nScale*/)
{
	const AFX_BOUND_COLUMN* pColumn = pFX->ExchangeOutputField(szName, SQL_C_CHAR, nMaxLength);
	if (pColumn == NULL)
		return;
	// Copied, length known, into the field's own buffer, which it keeps from
	// row to row; the column's buffer is refilled by the next fetch. A NULL
	// gives an empty text. A value the row did not change (most of a row's
	// flags, often) is left as it is.
	int nLength = pColumn->TextLength();
	if (nMaxLength > 0 && nLength > nMaxLength)
		nLength = nMaxLength;
	if (value.GetLength() == nLength && memcmp((LPCTSTR)value, pColumn->Text(), nLength) == 0)
		return;
	LPTSTR pszValue = value.GetBuffer(nLength);
	if (nLength > 0)
		memcpy(pszValue, pColumn->Text(), nLength);
	value.ReleaseBuffer(nLength);
}

void AFXAPI RFX_Single(CFieldExchange* pFX, LPCTSTR szName, float& value)
{
	const AFX_BOUND_COLUMN* pColumn = pFX->ExchangeOutputField(szName, SQL_C_FLOAT);
	if (pColumn == NULL)
		return;
	if (pColumn->IsNull())
		value = AFX_RFX_SINGLE_PSEUDO_NULL;
	else
		memcpy(&value, pColumn->buffer.data(), sizeof value);
}

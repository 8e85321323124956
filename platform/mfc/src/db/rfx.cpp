// Record field exchange: the n-th output field a recordset exchanges is the
// n-th column of its result.
#include "dbcore.h"

#include <short_text.h>

namespace {

// Most texts of a row are a few characters: compared in line, without a
// call.
bool IsSameText(LPCTSTR pszValue, const char* pData, int nLength)
{
	for (int i = 0; i < nLength; i++)
		if (pszValue[i] != pData[i])
			return false;
	return true;
}

} // namespace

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

const AFX_FIELD_VALUE* CFieldExchange::ExchangeOutputField(LPCTSTR szName, SWORD nCType, int nMaxLength)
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
	ASSERT(nField <= m_prs->m_pRowset->current.size());
	return &m_prs->m_pRowset->current[nField - 1];
}

// nColumnType and nScale describe parameters; output columns come as text
// whatever their SQL type, cut to nMaxLength characters (the column's
// buffer holds that many).
void AFXAPI RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value,
	int nMaxLength, int /*nColumnType*/, short /*nScale*/)
{
	const AFX_FIELD_VALUE* pValue = pFX->ExchangeOutputField(szName, SQL_C_CHAR, nMaxLength);
	if (pValue == NULL)
		return;
	// Copied, length known, into the field's own buffer, which it keeps from
	// row to row. A NULL gives an empty text. A value the row did not change
	// (most of a row's flags, often) is left as it is.
	int nLength = pValue->IsNull() ? 0 : pValue->nLength;
	if (nMaxLength > 0 && nLength > nMaxLength)
		nLength = nMaxLength;
	if (value.GetLength() == nLength && IsSameText(value, pValue->pData, nLength))
		return;
	CopyShortText(value.GetBuffer(nLength), pValue->pData, nLength);
	value.ReleaseBuffer(nLength);
}

void AFXAPI RFX_Single(CFieldExchange* pFX, LPCTSTR szName, float& value)
{
	const AFX_FIELD_VALUE* pValue = pFX->ExchangeOutputField(szName, SQL_C_FLOAT);
	if (pValue == NULL)
		return;
	if (pValue->IsNull())
		value = AFX_RFX_SINGLE_PSEUDO_NULL;
	else
	{
		ASSERT(pValue->nLength == (int)sizeof value);
		memcpy(&value, pValue->pData, sizeof value);
	}
}

/*
 * Turns a list row's texts into what the grid and the record need, and gathers the rows whose
 * frequency was refused. Texts are trimmed first, because the duplex lookup and the tone
 * completion work on the exact characters. Refusals are counted during a load and worded once at
 * its end.
 */
#include "RowConversion.h"

#include "StdMemory.h"

namespace {

const char kCountColumns[] = "count(*)";
const char kAllColumns[] = "*";
const char kWholeToneDecimals[] = ".0";
const char kOneRefusedFormat[] = "1 row of the list could not be converted. It is shown, but Create and Copy "
                                 "leave it out.\nBand \"%s\", frequency \"%s\": %s";
const char kRefusedFormat[] = "%d rows of the list could not be converted. They are shown, but Create and Copy "
                              "leave them out.\nThe first: band \"%s\", frequency \"%s\": %s";

const InputDuplex kInputDuplexes[] = {
    { "-", "Minus", STD_DUPLEX_MINUS },
    { "+", "Plus", STD_DUPLEX_PLUS },
    { "", "Simplex", STD_DUPLEX_SIMPLEX },
    { NULL, "Split", STD_DUPLEX_SPLIT },   // last: any other text
};

} // namespace

CString RowQueryFromCountQuery(CString strCountQuery)
{
    // The match is case-sensitive, so a query spelled "COUNT(*)" would come back unchanged.
    strCountQuery.Replace(kCountColumns, kAllColumns);
    return strCountQuery;
}

void CTrimmedText::Copy()
{
    m_strCopy.assign(m_pszText, (size_t)m_nLength);
    m_pszText = m_strCopy.c_str();
}

void CTrimmedText::Append(LPCTSTR lpszMore)
{
    // A text still in the field's buffer is copied first, so the field stays untouched.
    if (m_pszText != m_strCopy.c_str())
        m_strCopy.assign(m_pszText, (size_t)m_nLength);
    m_strCopy += lpszMore;
    // Taken again because growing the string may move its buffer.
    m_pszText = m_strCopy.c_str();
    m_nLength = (int)m_strCopy.size();
}

const InputDuplex& InputDuplexOf(std::string_view input)
{
    const InputDuplex* pDuplex = kInputDuplexes;
    // The NULL entry ends the search, so it must stay last; "-0.6" matches no text and is a split.
    while (pDuplex->lpszInput != NULL && input != pDuplex->lpszInput)
        ++pDuplex;
    return *pDuplex;
}

DWORD TxFrequencyFor(BYTE nDuplex, DWORD nRxFrequency, long nOffset)
{
    switch (nDuplex) {
    // For example, 146940000 with an offset of 600000 gives 146340000.
    case STD_DUPLEX_MINUS: return nRxFrequency - (DWORD)nOffset;
    case STD_DUPLEX_PLUS: return nRxFrequency + (DWORD)nOffset;
    default: return nRxFrequency;
    }
}

void AddWholeToneDecimals(CTrimmedText& tone)
{
    // "100" becomes "100.0", while "67." already has its point and stays.
    if (!tone.IsEmpty() && tone.View().find('.') == std::string_view::npos)
        tone.Append(kWholeToneDecimals);
}

bool IsRefusedValue(const _com_error& e)
{
    return e.Description().length() != 0;
}

void CRefusedRows::Add(LPCTSTR lpszBand, const FrequencyRefusal& refusal)
{
    // Later rows only raise the count.
    if (m_nCount++ != 0)
        return;
    m_strFirstBand = lpszBand;
    m_first = refusal;
}

CString CRefusedRows::GetMessage() const
{
    // Stays empty when no row was refused.
    CString strMessage;
    if (m_nCount == 1)
        strMessage.Format(kOneRefusedFormat, (LPCSTR)m_strFirstBand, m_first.strFrequency.c_str(),
                          m_first.strReason.c_str());
    else if (m_nCount > 1)
        strMessage.Format(kRefusedFormat, m_nCount, (LPCSTR)m_strFirstBand, m_first.strFrequency.c_str(),
                          m_first.strReason.c_str());
    return strMessage;
}

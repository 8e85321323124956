#include "RowConversion.h"

#include "StdMemory.h"

namespace {

const char kCountColumns[] = "count(*)";
const char kAllColumns[] = "*";
const char kWholeToneDecimals[] = ".0";

const InputDuplex kInputDuplexes[] = {
    { "-", "Minus", STD_DUPLEX_MINUS },
    { "+", "Plus", STD_DUPLEX_PLUS },
    { "", "Simplex", STD_DUPLEX_SIMPLEX },
    { NULL, "Split", STD_DUPLEX_SPLIT },   // last: any other text
};

} // namespace

CString RowQueryFromCountQuery(CString strCountQuery)
{
    strCountQuery.Replace(kCountColumns, kAllColumns);
    return strCountQuery;
}

CString TrimmedText(CString strText)
{
    strText.TrimRight();
    return strText;
}

const InputDuplex& InputDuplexOf(const CString& strInput)
{
    const InputDuplex* pDuplex = kInputDuplexes;
    while (pDuplex->lpszInput != NULL && strInput != pDuplex->lpszInput)
        ++pDuplex;
    return *pDuplex;
}

DWORD TxFrequencyFor(BYTE nDuplex, DWORD nRxFrequency, long nOffset)
{
    switch (nDuplex) {
    case STD_DUPLEX_MINUS: return nRxFrequency - (DWORD)nOffset;
    case STD_DUPLEX_PLUS: return nRxFrequency + (DWORD)nOffset;
    default: return nRxFrequency;
    }
}

CString CtcssCellText(const CString& strTones)
{
    if (strTones.IsEmpty() || strTones.Find('.') >= 0)
        return strTones;
    return strTones + kWholeToneDecimals;
}

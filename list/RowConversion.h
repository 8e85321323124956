// The pure steps of reading and converting the repeater list: the two
// queries, and what the row conversion makes of a row's input frequency
// and tone texts.
#pragma once

#include <afx.h>
#include <comdef.h>

// Rows of these two bands are neither counted nor read.
#define COUNT_QUERY "SELECT count(*) from result where [band] not in " \
                    "('Radio Points of Interest', 'Call Sign Information')"

// The row query: the count query selecting every column of the rows it counts.
CString RowQueryFromCountQuery(CString strCountQuery);

// A text as the list means it: trailing white space removed.
CString TrimmedText(CString strText);

// What an Input_Frequency (trimmed) says about the transmit frequency.
struct InputDuplex
{
    LPCTSTR lpszInput;      // the text that selects it; NULL for any other (a split frequency)
    LPCTSTR lpszDirection;  // grid column 4
    BYTE nDuplex;           // StdMemory::Duplex
};
const InputDuplex& InputDuplexOf(const CString& strInput);

// The transmit frequency of a record that is not split.
DWORD TxFrequencyFor(BYTE nDuplex, DWORD nRxFrequency, long nOffset);

// Grid column 6: the tone with ".0" added when it is written without decimals.
CString CtcssCellText(const CString& strTones);

// Whether a failed call of the frequency component refused the value it was
// given: the component then says why. A component that is gone, or was
// never created, gives no reason, and that ends the load.
bool IsRefusedValue(const _com_error& e);

// Why the component refused a frequency text of one row; the first such
// text of the row counts.
struct FrequencyRefusal
{
    bool bRefused = false;
    CString strFrequency;       // the text handed to the component
    CString strReason;          // the component's own description
};

// The rows of one load that could not be converted: they are shown without
// a record, and the load tells of them in one message after the rows.
class CRefusedRows
{
public:
    void Add(const CString& strBand, const FrequencyRefusal& refusal);
    int GetCount() const { return m_nCount; }
    // How many rows, and the first one's band, frequency and reason.
    CString GetMessage() const;

private:
    int m_nCount = 0;
    CString m_strFirstBand;
    FrequencyRefusal m_first;
};

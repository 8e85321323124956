// The pure steps of reading and converting the repeater list: the two
// queries, and what the row conversion makes of a row's input frequency
// and tone texts.
#pragma once

#include <afx.h>
#include <comdef.h>

#include <string>
#include <string_view>

// Rows of these two bands are neither counted nor read.
#define COUNT_QUERY "SELECT count(*) from result where [band] not in " \
                    "('Radio Points of Interest', 'Call Sign Information')"

// The row query: the count query selecting every column of the rows it counts.
CString RowQueryFromCountQuery(CString strCountQuery);

// A text without its trailing white space (what CString::TrimRight
// removes), in the same buffer.
inline std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r')))
        text.remove_suffix(1);
    return text;
}

// A string's text in its own buffer, and a text copied into a string.
inline std::string_view ViewOf(const CString& str) { return std::string_view(str, (size_t)str.GetLength()); }
inline CString TextOf(std::string_view text) { return CString(text.data(), (int)text.size()); }

// A text of a list row as the list means it: trailing white space removed.
// It is read in the field's own buffer, which the next move refills, when
// there is nothing to remove (most fields), and copied only otherwise or
// when something is added to it. The copy is a standard string, made and
// ended without a call into the MFC DLL: a row makes ten of these.
class CTrimmedText
{
public:
    explicit CTrimmedText(const CString& strText)
        : m_pszText(strText), m_nLength((int)TrimmedView(ViewOf(strText)).size())
    {
        if (m_nLength != strText.GetLength())
            Copy();
    }
    CTrimmedText(const CTrimmedText&) = delete;
    CTrimmedText& operator=(const CTrimmedText&) = delete;

    operator LPCTSTR() const { return m_pszText; }
    std::string_view View() const { return std::string_view(m_pszText, (size_t)m_nLength); }
    bool IsEmpty() const { return m_nLength == 0; }
    void Append(LPCTSTR lpszMore);

private:
    void Copy();

    std::string m_strCopy;  // the text when it is not the field's as it stands
    LPCTSTR m_pszText;      // terminated after m_nLength characters
    int m_nLength;
};

// What an Input_Frequency (trimmed) says about the transmit frequency.
struct InputDuplex
{
    LPCTSTR lpszInput;      // the text that selects it; NULL for any other (a split frequency)
    LPCTSTR lpszDirection;  // grid column 4
    BYTE nDuplex;           // StdMemory::Duplex
};
const InputDuplex& InputDuplexOf(std::string_view input);

// The transmit frequency of a record that is not split.
DWORD TxFrequencyFor(BYTE nDuplex, DWORD nRxFrequency, long nOffset);

// Grid column 6: the tone (trimmed) with ".0" added when it is written
// without decimals.
void AddWholeToneDecimals(CTrimmedText& tone);

// Whether a failed call of the frequency component refused the value it was
// given: the component then says why. A component that is gone, or was
// never created, gives no reason, and that ends the load.
bool IsRefusedValue(const _com_error& e);

// Why the component refused a frequency text of one row; the first such
// text of the row counts. Every row makes one, nearly always unused:
// standard strings, made and ended without a call into the MFC DLL.
struct FrequencyRefusal
{
    bool bRefused = false;
    std::string strFrequency;   // the text handed to the component
    std::string strReason;      // the component's own description
};

// The rows of one load that could not be converted: they are shown without
// a record, and the load tells of them in one message after the rows.
class CRefusedRows
{
public:
    void Add(LPCTSTR lpszBand, const FrequencyRefusal& refusal);
    int GetCount() const { return m_nCount; }
    // How many rows, and the first one's band, frequency and reason.
    CString GetMessage() const;

private:
    int m_nCount = 0;
    CString m_strFirstBand;
    FrequencyRefusal m_first;
};

#include "NotesParsing.h"

#include "StdMemory.h"

#include <ctype.h>
#include <limits.h>

namespace {

const char kAudioKey[] = "Audio=";
const char kKilohertzFormat[] = "%s Khz";
const long kFewestDecimals = 4;         // the grid's usual megahertz text
const long kHertzDecimals = 6;          // megahertz to the hertz

const char kDcsFlag[] = "Y";
const char kDcsOpen[] = "DCS(";
const char kDcsClose[] = ")";
const char kDcsGiven[] = "Yes";

const int kLowestToneTenths = 670;     // a tone below it is taken as whole hertz

// The "Audio=" value of the notes, up to the next space; false when the
// notes name no audio carrier.
bool FindAudioValue(const CString& strNotes, CString& strValue)
{
    const int nKey = strNotes.Find(kAudioKey);
    if (nKey < 0)
        return false;
    const int nStart = nKey + (int)(sizeof kAudioKey - 1);
    const int nSpace = strNotes.Find(' ', nStart);
    strValue = nSpace < 0 ? strNotes.Mid(nStart) : strNotes.Mid(nStart, nSpace - nStart);
    return true;
}

// The leading decimal integer of a text as atoi reads it, held at the ends
// of int's range instead of overflowing.
long long LeadingInteger(const char* psz)
{
    while (isspace((unsigned char)*psz))
        ++psz;
    const bool bNegative = *psz == '-';
    if (*psz == '-' || *psz == '+')
        ++psz;
    long long value = 0;
    for (; isdigit((unsigned char)*psz); ++psz)
        if (value <= INT_MAX)
            value = value * 10 + (*psz - '0');
    return bNegative ? -value : value;
}

int IndexOrDefault(int nIndex, int nDefault)
{
    return nIndex >= 0 ? nIndex : nDefault;
}

// Table values are ints: a value beyond them matches nothing.
int ClampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

} // namespace

// The row's own texts are shared, not copied: most rows' note is their
// output column as it stands.
CString OutputFrequencyNote(const CString& strBand, const CString& strOutput, const CString& strNotes)
{
    CString strNote;
    // A TV row without an audio carrier in its notes keeps its own column.
    if (strBand == TV_BROADCAST_BAND && FindAudioValue(strNotes, strNote))
        return strNote;
    if (strBand == AM_COMMERCIAL_BAND)
        strNote.Format(kKilohertzFormat, (LPCTSTR)strOutput);
    else
        strNote = strOutput;
    return strNote;
}

// The component carries a frequency as the 32-bit pattern of its hertz.
NoteFrequency ReadNoteFrequency(const IFrequencyHelperPtr& pFrequency, char chDecimal, const CString& strNote)
{
    const long nPattern = pFrequency->ParseFrequency((LPCSTR)strNote);
    const DWORD nHertz = (DWORD)nPattern;
    return { nHertz, CString((LPCSTR)pFrequency->FormatFrequency(nPattern, FrequencyDecimals(nHertz),
                                                                 (long)chDecimal)) };
}

const NoteFrequency& CFrequencyAnswers::ReadNote(const CString& strNote)
{
    auto it = m_notes.find(strNote);
    if (it == m_notes.end())
        it = m_notes.emplace(strNote, ReadNoteFrequency(m_pFrequency, m_chDecimal, strNote)).first;
    return it->second;
}

DWORD CFrequencyAnswers::Parse(const CString& strText)
{
    auto it = m_parsed.find(strText);
    if (it == m_parsed.end())
        it = m_parsed.emplace(strText, (DWORD)m_pFrequency->ParseFrequency((LPCSTR)strText)).first;
    return it->second;
}

long CFrequencyAnswers::StandardOffset(DWORD nHertz)
{
    auto it = m_offsets.find(nHertz);
    if (it == m_offsets.end())
        it = m_offsets.emplace(nHertz, m_pFrequency->GetStandardOffset((long)nHertz)).first;
    return it->second;
}

long FrequencyDecimals(DWORD nHertz)
{
    long nDecimals = kHertzDecimals;
    for (; nDecimals > kFewestDecimals && nHertz % 10 == 0; --nDecimals)
        nHertz /= 10;
    return nDecimals;
}

CString GetDcsText(CString strDcs, CString strNotes)
{
    strDcs.TrimRight();
    if (strDcs != kDcsFlag)
        return "";
    const int nOpen = strNotes.Find(kDcsOpen);
    if (nOpen >= 0) {
        const int nStart = nOpen + (int)(sizeof kDcsOpen - 1);
        const int nClose = strNotes.Find(kDcsClose, nStart);
        if (nClose >= 0)
            return strNotes.Mid(nStart, nClose - nStart);
    }
    return kDcsGiven;
}

int ToneIndexFromText(LPCTSTR lpszText)
{
    long long tenths = LeadingInteger(lpszText);
    // Only the first digit after the point counts: the table holds tenths.
    const char* pszPoint = strchr(lpszText, '.');
    if (pszPoint != NULL)
        tenths = tenths * 10 + (isdigit((unsigned char)pszPoint[1]) ? pszPoint[1] - '0' : 0);
    if (tenths < kLowestToneTenths)
        tenths *= 10;
    return IndexOrDefault(StdFindTone(ClampToInt(tenths)), STD_DEFAULT_TONE_INDEX);
}

int DcsIndexFromText(LPCTSTR lpszText)
{
    return IndexOrDefault(StdFindDcs(ClampToInt(LeadingInteger(lpszText))), NO_DCS_CODE);
}

#include "NotesParsing.h"

#include "RowConversion.h"
#include "StdMemory.h"

#include <ctype.h>
#include <limits.h>

namespace {

const char kAudioKey[] = "Audio=";
const char kKilohertzSuffix[] = " Khz";
const long kFewestDecimals = 4;         // the grid's usual megahertz text
const long kHertzDecimals = 6;          // megahertz to the hertz

const std::string_view kDcsFlag = "Y";
const char kDcsOpen[] = "DCS(";
const char kDcsClose[] = ")";
const char kDcsGiven[] = "Yes";

const int kLowestToneTenths = 670;     // a tone below it is taken as whole hertz

// The "Audio=" value of the notes, up to the next space; false when the
// notes name no audio carrier.
bool FindAudioValue(const CString& strNotes, std::string_view& value)
{
    const std::string_view notes = ViewOf(strNotes);
    const size_t nKey = notes.find(kAudioKey);
    if (nKey == std::string_view::npos)
        return false;
    value = notes.substr(nKey + sizeof kAudioKey - 1);
    value = value.substr(0, value.find(' '));
    return true;
}

std::string Key(std::string_view text)
{
    return std::string(text);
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

CFrequencyNote::CFrequencyNote(const CString& strBand, std::string_view output, const CString& strNotes)
    : m_note(output)
{
    // A TV row without an audio carrier in its notes keeps its own column.
    if (strBand == TV_BROADCAST_BAND && FindAudioValue(strNotes, m_note))
        return;
    if (strBand == AM_COMMERCIAL_BAND) {
        m_strKilohertz.assign(output).append(kKilohertzSuffix);
        m_note = m_strKilohertz;
    }
}

// The component carries a frequency as the 32-bit pattern of its hertz.
NoteFrequency ReadNoteFrequency(const IFrequencyHelperPtr& pFrequency, char chDecimal, const CString& strNote)
{
    const long nPattern = pFrequency->ParseFrequency((LPCSTR)strNote);
    const DWORD nHertz = (DWORD)nPattern;
    return { nHertz, CString((LPCSTR)pFrequency->FormatFrequency(nPattern, FrequencyDecimals(nHertz),
                                                                 (long)chDecimal)) };
}

// A short key is built without the heap.
const NoteAnswer& CFrequencyAnswers::ReadNote(std::string_view note)
{
    auto it = m_notes.find(Key(note));
    if (it == m_notes.end()) {
        const NoteFrequency frequency = ReadNoteFrequency(m_pFrequency, m_chDecimal, TextOf(note));
        it = m_notes.emplace(Key(note), NoteAnswer{ frequency, StandardOffset(frequency.nHertz) }).first;
    }
    return it->second;
}

DWORD CFrequencyAnswers::Parse(std::string_view text)
{
    auto it = m_parsed.find(Key(text));
    if (it == m_parsed.end())
        it = m_parsed.emplace(Key(text), (DWORD)m_pFrequency->ParseFrequency((LPCSTR)TextOf(text))).first;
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

CString GetDcsText(const CString& strDcs, const CString& strNotes)
{
    if (TrimmedView(ViewOf(strDcs)) != kDcsFlag)
        return CString();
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

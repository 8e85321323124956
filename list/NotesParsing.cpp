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

// A kept question or answer text's length fits in a byte.
const size_t kLongestKeptText = UCHAR_MAX;
const size_t kFirstSlots = 16;

// FNV-1a over the kind and the question.
size_t QuestionHash(char nKind, std::string_view question)
{
    size_t nHash = (size_t)14695981039346656037ULL;
    const auto mix = [&nHash](unsigned char ch) { nHash = (nHash ^ ch) * (size_t)1099511628211ULL; };
    mix((unsigned char)nKind);
    for (const char ch : question)
        mix((unsigned char)ch);
    return nHash;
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

CFrequencyAnswers::CFrequencyAnswers(const IFrequencyHelperPtr& pFrequency, char chDecimal, long nRows)
    : m_pFrequency(pFrequency), m_chDecimal(chDecimal), m_nMostKept(nRows > 0 ? (size_t)nRows / kRowsPerAnswer : 0)
{
}

NoteAnswer CFrequencyAnswers::ReadNote(std::string_view note)
{
    const size_t nHash = QuestionHash(questionNote, note);
    const KeptAnswer* pKept = Find(questionNote, note, nHash);
    if (pKept == NULL) {
        const NoteFrequency frequency = ReadNoteFrequency(m_pFrequency, m_chDecimal, TextOf(note));
        const KeptAnswer answer = { 0, frequency.nHertz, StandardOffset(frequency.nHertz) };
        pKept = Keep(questionNote, note, nHash, answer, ViewOf(frequency.strText));
        if (pKept == NULL) {
            m_strText = frequency.strText;
            return { answer.nHertz, m_strText, answer.nOffset };
        }
    }
    return { pKept->nHertz, AnswerText(*pKept), pKept->nOffset };
}

DWORD CFrequencyAnswers::Parse(std::string_view text)
{
    const size_t nHash = QuestionHash(questionParse, text);
    if (const KeptAnswer* pKept = Find(questionParse, text, nHash))
        return pKept->nHertz;
    const KeptAnswer answer = { 0, (DWORD)m_pFrequency->ParseFrequency((LPCSTR)TextOf(text)), 0 };
    Keep(questionParse, text, nHash, answer, std::string_view());
    return answer.nHertz;
}

long CFrequencyAnswers::StandardOffset(DWORD nHertz)
{
    return m_pFrequency->GetStandardOffset((long)nHertz);
}

const CFrequencyAnswers::KeptAnswer* CFrequencyAnswers::Find(QuestionKind nKind, std::string_view question,
                                                             size_t nHash) const
{
    if (m_slots.empty())
        return NULL;
    const size_t nMask = m_slots.size() - 1;
    for (size_t nSlot = nHash & nMask; m_slots[nSlot] != 0; nSlot = (nSlot + 1) & nMask) {
        const KeptAnswer& kept = m_kept[m_slots[nSlot] - 1];
        if (IsQuestionOf(kept, nKind, question))
            return &kept;
    }
    return NULL;
}

// NULL when there is no room for it: the caller answers from its own copy.
const CFrequencyAnswers::KeptAnswer* CFrequencyAnswers::Keep(QuestionKind nKind, std::string_view question,
                                                             size_t nHash, const KeptAnswer& answer,
                                                             std::string_view text)
{
    if (m_kept.size() >= m_nMostKept || question.size() > kLongestKeptText || text.size() > kLongestKeptText)
        return NULL;
    if (2 * (m_kept.size() + 1) > m_slots.size())
        GrowSlots();
    KeptAnswer kept = answer;
    kept.nText = (UINT)m_texts.size();
    m_texts.push_back(nKind);
    m_texts.push_back((char)question.size());
    m_texts.insert(m_texts.end(), question.begin(), question.end());
    m_texts.push_back((char)text.size());
    m_texts.insert(m_texts.end(), text.begin(), text.end());
    m_texts.push_back('\0');
    m_kept.push_back(kept);
    PlaceInSlot((UINT)m_kept.size(), nHash);
    return &m_kept.back();
}

bool CFrequencyAnswers::IsQuestionOf(const KeptAnswer& kept, QuestionKind nKind, std::string_view question) const
{
    const char* p = m_texts.data() + kept.nText;
    return p[0] == nKind && std::string_view(p + 2, (unsigned char)p[1]) == question;
}

LPCTSTR CFrequencyAnswers::AnswerText(const KeptAnswer& kept) const
{
    const char* pQuestion = m_texts.data() + kept.nText + 1;
    return pQuestion + 1 + (unsigned char)*pQuestion + 1;
}

void CFrequencyAnswers::PlaceInSlot(UINT nKept, size_t nHash)
{
    const size_t nMask = m_slots.size() - 1;
    size_t nSlot = nHash & nMask;
    while (m_slots[nSlot] != 0)
        nSlot = (nSlot + 1) & nMask;
    m_slots[nSlot] = nKept;
}

void CFrequencyAnswers::GrowSlots()
{
    m_slots.assign(m_slots.empty() ? kFirstSlots : 2 * m_slots.size(), 0);
    for (UINT nKept = 1; nKept <= (UINT)m_kept.size(); ++nKept) {
        const char* p = m_texts.data() + m_kept[nKept - 1].nText;
        PlaceInSlot(nKept, QuestionHash(p[0], std::string_view(p + 2, (unsigned char)p[1])));
    }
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

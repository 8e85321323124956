// Decoders of the list values that the row conversion shows and stores: the
// output frequency text, the DCS code kept in the notes, and the positions of
// a tone and a DCS code in the record's tables.
#pragma once

#include <afx.h>

#include <string>
#include <string_view>
#include <vector>

#include "HelperComponents.h"

// Bands whose output frequency is not written in the Output_Frequency column
// in megahertz.
#define TV_BROADCAST_BAND       "TV Broadcast"      // audio carrier in the notes
#define AM_COMMERCIAL_BAND      "AM Commercial"     // kilohertz

// The text that names a row's output frequency to ParseFrequency: the
// notes' "Audio=" value for a TV band, the column (trimmed) read as
// kilohertz for an AM band, else the column itself. The band is compared as
// read, so one with trailing blanks is an ordinary band. The note views the
// row's own texts; only the kilohertz text is made.
class CFrequencyNote
{
public:
    CFrequencyNote(const CString& strBand, std::string_view output, const CString& strNotes);
    CFrequencyNote(const CFrequencyNote&) = delete;
    CFrequencyNote& operator=(const CFrequencyNote&) = delete;

    std::string_view View() const { return m_note; }

private:
    std::string m_strKilohertz;     // no call into the MFC DLL for the rows of other bands
    std::string_view m_note;
};

// A row's output frequency: the hertz of its note, exact as the list gives
// it, and the text that the grid shows of it.
struct NoteFrequency
{
    DWORD nHertz;
    CString strText;
};

// The frequency of a note, parsed and formatted by the frequency component.
// A failing or missing component, or a value it refuses, raises _com_error.
NoteFrequency ReadNoteFrequency(const IFrequencyHelperPtr& pFrequency, char chDecimal, const CString& strNote);

// What a load answers for a row's note: its frequency, the text that the
// grid shows of it, and the standard offset there. The text stays valid
// until the answers are asked their next question.
struct NoteAnswer
{
    DWORD nHertz;
    LPCTSTR lpszText;
    long nOffset;
};

// The frequency component's answers during one load, each question asked
// once while there is room for its answer: a list names the same few hundred
// frequencies over and over, and an answer depends on nothing but its
// question. Answers are packed, a few dozen bytes each, and one is kept for
// every kRowsPerAnswer rows of the load at most, so that their heap follows
// the list: a short list, whose frequencies seldom repeat, gains little from
// them. A question past that room is asked each time it comes, as is a
// standard offset outside a note's answer; a refused value is not kept, and
// each row that names it is refused in turn.
class CFrequencyAnswers
{
public:
    enum { kRowsPerAnswer = 8 };

    CFrequencyAnswers(const IFrequencyHelperPtr& pFrequency, char chDecimal, long nRows);

    NoteAnswer ReadNote(std::string_view note);             // ReadNoteFrequency, then StandardOffset
    DWORD Parse(std::string_view text);                     // ParseFrequency
    long StandardOffset(DWORD nHertz);                      // GetStandardOffset

private:
    // The same text asked as a note and to be parsed is two questions.
    enum QuestionKind : char { questionNote = 'N', questionParse = 'P' };
    struct KeptAnswer
    {
        UINT nText;         // where its kind and question start in m_texts
        DWORD nHertz;
        long nOffset;       // a note's
    };

    const KeptAnswer* Find(QuestionKind nKind, std::string_view question, size_t nHash) const;
    const KeptAnswer* Keep(QuestionKind nKind, std::string_view question, size_t nHash, const KeptAnswer& answer,
                           std::string_view text);
    bool IsQuestionOf(const KeptAnswer& kept, QuestionKind nKind, std::string_view question) const;
    LPCTSTR AnswerText(const KeptAnswer& kept) const;
    void PlaceInSlot(UINT nKept, size_t nHash);
    void GrowSlots();

    const IFrequencyHelperPtr& m_pFrequency;
    const char m_chDecimal;
    const size_t m_nMostKept;
    std::vector<KeptAnswer> m_kept;
    std::vector<UINT> m_slots;      // 1 + an index of m_kept, 0 for none; a power of two, at most half full
    // Each kept answer's kind, question (its length in a byte, its
    // characters) and text (the same, then a zero), back to back.
    std::vector<char> m_texts;
    CString m_strText;              // the text of the last answer given that was not kept
};

// The decimals of megahertz that show a frequency to the hertz, at least 4.
long FrequencyDecimals(DWORD nHertz);

// The DCS cell of a row: empty unless the DCS column says "Y"; then the code
// between "DCS(" and ")" in the notes, or "Yes" when the notes do not give it.
CString GetDcsText(const CString& strDcs, const CString& strNotes);

// Position of a tone text ("88.5", "100", "67") in StdToneTable, or the
// default tone's when the tone is not there.
int ToneIndexFromText(LPCTSTR lpszText);

// Position of a DCS code text ("023", "23") in StdDcsTable, or NO_DCS_CODE
// when the text names no code of the table ("Yes", "999").
#define NO_DCS_CODE     (-1)
int DcsIndexFromText(LPCTSTR lpszText);

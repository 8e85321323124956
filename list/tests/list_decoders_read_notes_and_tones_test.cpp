// The decoders that turn a list row's band, frequency, notes, tone and DCS
// texts into the grid's texts and the record's table positions.
#include "NotesParsing.h"
#include "RowConversion.h"
#include "StdMemory.h"

#include "HelperTestSupport.h"

#include <stdio.h>

namespace {

struct NoteCase
{
    const char* pszBand;
    const char* pszOutput;
    const char* pszNotes;
    const char* pszNote;    // what ParseFrequency is given
};

TEST(FrequencyNote, TakesTheTextOfTheRowsBand)
{
    const NoteCase cases[] = {
        { "2M", "146.940", "Audio=59.75 linked", "146.940" },
        { "TV Broadcast", "55.250", "Ch 2 Audio=59.75 stereo", "59.75" },
        { "TV Broadcast", "55.250", "Audio=59.75", "59.75" },               // value ends with the notes
        { "TV Broadcast", "55.250", "Ch 2 Audio=", "" },                    // empty value at the very end
        { "TV Broadcast", "55.250", "Audio= 59.75", "" },                   // a space ends it at once
        { "TV Broadcast", "55.250", "Audio=59.75\tMHz x", "59.75\tMHz" },   // only a space ends it
        { "TV Broadcast", "55.250", "Audio=59.75 Audio=61.25", "59.75" },   // the first one counts
        { "TV Broadcast", "55.250", "Ch 2, no audio carrier", "55.250" },   // its own column
        { "TV Broadcast", "55.250", "", "55.250" },
        { "TV Broadcast", "55.250", "audio=59.75", "55.250" },              // the key is case-sensitive
        { "tv broadcast", "55.250", "Audio=59.75", "55.250" },              // an ordinary band
        { "TV Broadcast ", "55.250", "Audio=59.75", "55.250" },             // blank after the band
        { "AM Commercial", "1010", "Audio=59.75", "1010 Khz" },
        { "AM Commercial", "", "", " Khz" },
        { "AM Commercial ", "1010", "", "1010" },
        { "am commercial", "1010", "", "1010" },
        { "", "", "", "" },
    };
    for (const NoteCase& c : cases)
        EXPECT_EQ(std::string(CFrequencyNote(c.pszBand, c.pszOutput, c.pszNotes).View()), c.pszNote)
            << "band \"" << c.pszBand << "\" output \"" << c.pszOutput << "\" notes \"" << c.pszNotes << "\"";
}

class OutputFrequencyText : public FrequencyHelperTest
{
protected:
    NoteFrequency FrequencyOf(const char* pszBand, const char* pszOutput, const char* pszNotes, char chDecimal = '.')
    {
        const CFrequencyNote note(pszBand, pszOutput, pszNotes);
        return ReadNoteFrequency(m_pFrequency, chDecimal, ::TextOf(note.View()));
    }
    CString TextOf(const char* pszBand, const char* pszOutput, const char* pszNotes, char chDecimal = '.')
    {
        return FrequencyOf(pszBand, pszOutput, pszNotes, chDecimal).strText;
    }
};

// Rows in the order a load meets them: each row's text comes from its own
// values, never from the row before it.
TEST_F(OutputFrequencyText, ShowsEachRowsOwnFrequencyInTheComponentsFormat)
{
    const struct { const char* pszBand; const char* pszOutput; const char* pszNotes; const char* pszText; } rows[] = {
        { "TV Broadcast", "55.250", "no audio carrier", "55.2500" },
        { "2M", "146.94", "", "146.9400" },
        { "TV Broadcast", "55.250", "Ch 2 Audio=59.75 stereo", "59.7500" },
        { "TV Broadcast", "61.250", "Ch 3", "61.2500" },
        { "AM Commercial", "1010", "", "1.0100" },
        { "TV Broadcast", "55.250", "Audio=", "0.0000" },
        { "440", "443.0375", "DCS(023)", "443.0375" },
        { "2M", "n/a", "", "0.0000" },
    };
    for (const auto& row : rows)
        EXPECT_STREQ(TextOf(row.pszBand, row.pszOutput, row.pszNotes), row.pszText)
            << "band \"" << row.pszBand << "\" output \"" << row.pszOutput << "\"";
}

// The hertz are the list's own, not read back from the text; the text has
// the decimals that the hertz need, at least four.
TEST_F(OutputFrequencyText, KeepsTheListsHertzAndShowsTheDecimalsTheyNeed)
{
    const struct { const char* pszOutput; DWORD nHertz; const char* pszText; } rows[] = {
        { "446.00625", 446006250, "446.00625" },
        { "146.94375", 146943750, "146.94375" },
        { "147.54375 ", 147543750, "147.54375" },
        { "146.940", 146940000, "146.9400" },
        { "443.0375", 443037500, "443.0375" },
        { "145.123456", 145123456, "145.123456" },
        { "145.12341", 145123410, "145.12341" },
        { "2400.0000", 2400000000u, "2400.0000" },
        { "4294.967295", 4294967295u, "4294.967295" },
    };
    for (const auto& row : rows) {
        const NoteFrequency frequency = FrequencyOf("70CM", row.pszOutput, "");
        EXPECT_EQ(frequency.nHertz, row.nHertz) << row.pszOutput;
        EXPECT_STREQ(frequency.strText, row.pszText) << row.pszOutput;
    }
}

TEST(FrequencyDecimals, AreTheFewestThatShowEveryHertzAndAtLeastFour)
{
    const struct { DWORD nHertz; long nDecimals; } cases[] = {
        { 0, 4 }, { 146940000, 4 }, { 146940100, 4 }, { 446006250, 5 }, { 446006251, 6 },
        { 446006200, 4 }, { 1, 6 }, { 10, 5 }, { 4294967295u, 6 }, { 4294967290u, 5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrequencyDecimals(c.nHertz), c.nDecimals) << c.nHertz;
}

TEST_F(OutputFrequencyText, WritesTheUsersDecimalSeparator)
{
    EXPECT_STREQ(TextOf("2M", "146.940", "", ','), "146,9400");
    EXPECT_STREQ(TextOf("2M", "146,940", "", ','), "146,9400");
}

TEST_F(OutputFrequencyText, ComponentFailuresReachTheCaller)
{
    try {
        TextOf("2M", "10 GHz", "");
        FAIL() << "a frequency beyond the component's range was shown";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_OVERFLOW);
        EXPECT_NE(Narrow(e.Description()).find("too large"), std::string::npos) << Narrow(e.Description());
    }

    IFrequencyHelperPtr pMissing;
    try {
        ReadNoteFrequency(pMissing, '.', "146.940");
        FAIL() << "a frequency was shown without the component";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
}

// A load's answers are the component's, question by question, however often
// a question comes and in whatever order, whether there was room to keep its
// answer or not; a refused value is refused each time it comes.
TEST_F(FrequencyHelperTest, LoadAnswersAreTheComponentsOwn)
{
    const char* const notes[] = { "146.940", "446.00625", "146.940", "1010 Khz", "446.00625", "147.540", "29.620" };
    // Room for every answer, for two, and for none.
    const long rows[] = { 100 * CFrequencyAnswers::kRowsPerAnswer, 2 * CFrequencyAnswers::kRowsPerAnswer, 1 };
    for (const long nRows : rows) {
        CFrequencyAnswers answers(m_pFrequency, ',', nRows);
        for (int nPass = 0; nPass < 2; ++nPass) {
            for (const char* pszNote : notes) {
                const NoteFrequency expected = ReadNoteFrequency(m_pFrequency, ',', pszNote);
                const NoteAnswer answer = answers.ReadNote(pszNote);
                EXPECT_EQ(answer.nHertz, expected.nHertz) << pszNote << ", rows " << nRows;
                EXPECT_STREQ(answer.lpszText, expected.strText) << pszNote << ", rows " << nRows;
                EXPECT_EQ(answer.nOffset, m_pFrequency->GetStandardOffset((long)expected.nHertz)) << pszNote;
                // The same text to be parsed is another question, with an answer of its own.
                EXPECT_EQ(answers.Parse(pszNote), (DWORD)m_pFrequency->ParseFrequency(pszNote)) << pszNote;
                EXPECT_EQ(answers.StandardOffset(expected.nHertz),
                          m_pFrequency->GetStandardOffset((long)expected.nHertz)) << pszNote;
            }
        }
        for (int nPass = 0; nPass < 2; ++nPass) {
            EXPECT_THROW(answers.ReadNote("10 GHz"), _com_error);
            EXPECT_THROW(answers.Parse("10 GHz"), _com_error);
        }
    }
}

// Many answers kept: the slots grow and every answer is found again, its
// text as it was given.
TEST_F(FrequencyHelperTest, LoadAnswersKeepEveryAnswerThereIsRoomFor)
{
    const int nNotes = 300;
    CFrequencyAnswers answers(m_pFrequency, '.', nNotes * CFrequencyAnswers::kRowsPerAnswer);
    std::vector<CString> notes, texts;
    for (int i = 0; i < nNotes; ++i) {
        CString strNote;
        strNote.Format("%d.%03d", 144 + i % 4, i);
        notes.push_back(strNote);
        texts.push_back(answers.ReadNote(ViewOf(strNote)).lpszText);
    }
    for (int i = nNotes - 1; i >= 0; --i) {
        const NoteAnswer answer = answers.ReadNote(ViewOf(notes[i]));
        EXPECT_EQ(answer.nHertz, (DWORD)m_pFrequency->ParseFrequency((LPCSTR)notes[i])) << notes[i];
        EXPECT_STREQ(answer.lpszText, texts[i]) << notes[i];
        EXPECT_STREQ(answer.lpszText, ReadNoteFrequency(m_pFrequency, '.', notes[i]).strText) << notes[i];
    }
}

// A field's text trimmed as CString::TrimRight trims it, read in place while
// nothing needs removing; what is added goes to a copy, never to the field.
TEST(TrimmedText, TrimsAsTrimRightAndLeavesTheFieldAsItIs)
{
    const char* const fields[] = { "146.940", "146.940 ", "2M  ", "A\t\r\n\v\f", " lead", "   ", "", "a b", "x\xA0" };
    for (const char* pszField : fields) {
        const CString strField(pszField);
        CString strExpected(pszField);
        strExpected.TrimRight();
        const CTrimmedText text(strField);
        EXPECT_STREQ(text, strExpected) << "\"" << pszField << "\"";
        EXPECT_EQ(text.View(), ViewOf(strExpected)) << "\"" << pszField << "\"";
        EXPECT_EQ(text.IsEmpty(), strExpected.IsEmpty()) << "\"" << pszField << "\"";
        if (strExpected == strField) {
            EXPECT_EQ((LPCTSTR)text, (LPCTSTR)strField) << "copied: \"" << pszField << "\"";
        }
    }

    const struct { const char* pszTone; const char* pszCell; } tones[] = {
        { "100", "100.0" }, { "100 ", "100.0" }, { "88.5", "88.5" }, { "88.5\t", "88.5" }, { "67.", "67." },
        { "", "" }, { "  ", "" }, { "151.4 Hz", "151.4 Hz" }, { "Yes", "Yes.0" },
    };
    for (const auto& c : tones) {
        const CString strField(c.pszTone);
        CTrimmedText tone(strField);
        AddWholeToneDecimals(tone);
        EXPECT_STREQ(tone, c.pszCell) << "\"" << c.pszTone << "\"";
        EXPECT_EQ(tone.View().size(), strlen(c.pszCell)) << "\"" << c.pszTone << "\"";
        EXPECT_STREQ(strField, c.pszTone);
    }
}

TEST(DcsText, ComesFromTheNotesWhenTheColumnSaysY)
{
    const struct { const char* pszDcs; const char* pszNotes; const char* pszText; } cases[] = {
        { "Y", "DCS(023)", "023" },
        { "Y", "Linked. DCS(754) wide", "754" },
        { "Y ", "DCS(023)", "023" },                // trailing blank
        { "Y\t", "DCS(023)", "023" },
        { "Y", "DCS()", "" },                       // empty code
        { "Y", "DCS(023", "Yes" },                  // no ")" after it
        { "Y", ") DCS(023", "Yes" },                // a ")" before it does not count
        { "Y", "DCS(023) DCS(754)", "023" },
        { "Y", "dcs(023)", "Yes" },                 // case-sensitive
        { "Y", "", "Yes" },
        { " Y", "DCS(023)", "" },                   // leading blank
        { "y", "DCS(023)", "" },
        { "Yes", "DCS(023)", "" },
        { "N", "DCS(023)", "" },
        { "", "DCS(023)", "" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetDcsText(c.pszDcs, c.pszNotes), c.pszText)
            << "DCS \"" << c.pszDcs << "\" notes \"" << c.pszNotes << "\"";
}

TEST(ToneIndex, ReadsTenthsOfAHertz)
{
    const struct { const char* pszText; int nIndex; } cases[] = {
        { "88.5", 8 },
        { "100.0", 12 },
        { "67", 0 },            // whole hertz, taken as 670
        { "67.0", 0 },
        { "254.1", 49 },
        { "88.0", 8 },          // not in the table
        { "100.05", 12 },       // only the first decimal counts
        { "100.", 12 },
        { "8", 8 },             // 80: not in the table
        { "1318", 20 },         // already in tenths
        { "  71.9", 2 },
        { "+71.9", 2 },
        { "151.4 Hz", 24 },
        { "69.3.5", 1 },        // the first point counts
        { ".5", 8 },
        { "-67", 8 },
        { "", 8 },
        { "Yes", 8 },
        { "99999999999.5", 8 }, // far beyond int
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToneIndexFromText(c.pszText), c.nIndex) << "\"" << c.pszText << "\"";
}

TEST(ToneIndex, FindsEveryToneOfTheTableAsWritten)
{
    for (int i = 0; i < STD_TONE_COUNT; ++i) {
        char szTone[16];
        snprintf(szTone, sizeof szTone, "%d.%d", StdToneTable[i] / 10, StdToneTable[i] % 10);
        EXPECT_EQ(ToneIndexFromText(szTone), i) << szTone;
    }
}

TEST(DcsIndex, ReadsTheCodesDecimalValue)
{
    const struct { const char* pszText; int nIndex; } cases[] = {
        { "023", 0 },
        { "23", 0 },
        { "754", 103 },
        { "0754", 103 },
        { " 411", 64 },
        { "411N", 64 },
        { "024", NO_DCS_CODE }, // not a code
        { "999", NO_DCS_CODE },
        { "-23", NO_DCS_CODE },
        { "D754N", NO_DCS_CODE },
        { "Yes", NO_DCS_CODE },
        { "", NO_DCS_CODE },
        { "99999999999", NO_DCS_CODE },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DcsIndexFromText(c.pszText), c.nIndex) << "\"" << c.pszText << "\"";
}

TEST(DcsIndex, FindsEveryCodeOfTheTableAsWritten)
{
    for (int i = 0; i < STD_DCS_COUNT; ++i) {
        char szCode[8];
        snprintf(szCode, sizeof szCode, "%03d", StdDcsTable[i]);
        EXPECT_EQ(DcsIndexFromText(szCode), i) << szCode;
    }
}

} // namespace

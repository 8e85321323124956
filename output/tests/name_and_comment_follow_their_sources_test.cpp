// The name and comment sources: the marks on the source columns' captions of
// a real grid, the choice taken from a real source list, and the records'
// Name and Comment filled from a list row or refreshed from a grid row.
#include "SpreadSheetTestSupport.h"

#include "DBReaderSet.h"
#include "NameSources.h"
#include "resource.h"
#include "SourceCaptions.h"

#include <string>

namespace {

const long kColumns = kSourceGridColumns;
const char kDefaultName[] = "Callsign";
const char kDefaultComment[] = "Repeater Notes";
// The items of the source lists, in their order.
const char* const kSources[] = { "Callsign", "City", "State", "Region", "Repeater Notes", "Sponsor" };

// Takes all nSize bytes, zeros included. Building the string from the pointer alone would stop at
// the first zero and would run past a Name that fills its field without a terminator.
std::string FieldText(const char* pField, size_t nSize)
{
    return std::string(pField, nSize);
}

// Field contents: the text and zero bytes up to the field's size.
std::string Padded(const std::string& text, size_t nSize)
{
    // The text must not be longer than nSize, because the unsigned subtraction would wrap; callers
    // pass texts already cut to the field.
    return text + std::string(nSize - text.size(), '\0');
}

StdMemory StartedRecord()
{
    StdMemory record;
    StdStartRecord(record);
    return record;
}

TEST(MarkSourceCaption, MarksTheSourceColumnsOnTheirLastLine)
{
    // Each case gives the caption, the name source, the comment source and the expected result.
    // Sources are compared with the caption while it still has its line break: "Output\nFrequency"
    // matches as it stands and only then becomes "Output Frequency" with the mark on a second
    // line.
    const struct { const char* pszCaption; const char* pszName; const char* pszComment; const char* pszShown; } cases[] = {
        { "Callsign", kDefaultName, kDefaultComment, "Callsign\n(Name)" },
        { "Repeater Notes", kDefaultName, kDefaultComment, "Repeater Notes\n(Comment)" },
        { "City", kDefaultName, kDefaultComment, "City" },
        { "City", "City", "City", "City\n(Name)" },         // one mark, the name's
        { "Output\nFrequency", "Output\nFrequency", "", "Output Frequency\n(Name)" },
        { "Input\nFrequency", "", "Input\nFrequency", "Input Frequency\n(Comment)" },
        { "Callsign", "callsign", "Callsign ", "Callsign" }, // exact comparison
        { "Sponsor", "", "", "Sponsor" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MarkSourceCaption(c.pszCaption, c.pszName, c.pszComment), c.pszShown)
            << "caption \"" << c.pszCaption << "\"";
}

TEST(SourceStringId, NamesTheCaptionStringOfASource)
{
    // A source is the plain caption, line break included. A caption that already carries a mark
    // gives 0, and so does "Band", which has a grid column but no caption string.
    const struct { const char* pszSource; UINT nId; } cases[] = {
        { "Callsign", IDS_COL_CALLSIGN }, { "Sponsor", IDS_COL_SPONSOR }, { "Output\nFrequency", IDS_COL_OUTPUT_FREQ },
        { "CTCSS", IDS_COL_CTCSS }, { "Band", 0 }, { "callsign", 0 }, { "Callsign ", 0 }, { "", 0 },
        { "Callsign\n(Name)", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceStringId(c.pszSource), c.nId) << "\"" << c.pszSource << "\"";
}

// A grid with marked captions and two real source lists on the same host window. The marks live in
// the grid's caption texts, so each choice starts from what the one before it left.
class SourceColumns : public SpreadSheetTest
{
protected:
    enum { kNameListId = IDC_NAME_SOURCE, kCommentListId = IDC_COMMENT_SOURCE };

    void SetUp() override
    {
        // The base set-up comes first because the lists are created as children of m_host. A
        // failed ASSERT_TRUE ends the set-up, and the test body is then not run.
        SpreadSheetTest::SetUp();
        ASSERT_TRUE(CreateList(m_nameList, kNameListId));
        ASSERT_TRUE(CreateList(m_commentList, kCommentListId));
        for (CComboBox* pList : { &m_nameList, &m_commentList })
            for (const char* pszSource : kSources)
                pList->AddString(pszSource);
        LayOutCaptions();
    }

    BOOL CreateList(CComboBox& list, UINT nId)
    {
        // Without CBS_SORT the items keep the order in which they were added, so an item number is
        // an index into kSources. In a CBS_DROPDOWNLIST the window text is the selected item,
        // which is where the choice is read from.
        return list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 300, 200, 400), &m_host,
                           nId);
    }

    void LayOutCaptions()
    {
        // Two data rows; the captions go into row 0, which is not counted among them.
        m_grid.SetRowCount(2);
        m_grid.SetColCount(kColumns);
        for (long nCol = 1; nCol <= kColumns; ++nCol)
            SetTextAt(nCol, 0, MarkSourceCaption(kPlainCaptions[nCol], kDefaultName, kDefaultComment));
    }

    // What a close-up of the list takes, with the item chosen (-1 none).
    CString Choose(CComboBox& list, int nItem, LPCTSTR lpszMark)
    {
        // SetCurSel sends no selection notification to the parent, so the choice has to be taken
        // by the direct call that follows. Passing -1 clears the selection and leaves the window
        // text empty.
        list.SetCurSel(nItem);
        return TakeSourceChoice(list, m_grid, lpszMark);
    }

    enum SourceList { kName, kComment };
    // One choice and the state expected after it. Item 1 is "City", for example, which is grid
    // column 8.
    struct ChoiceStep
    {
        SourceList list;
        int nItem;
        const char* pszSource;          // the source taken
        long nNameCol, nCommentCol;     // the marked columns then, 0 for none
    };

    // Steps build on each other: neither the captions nor the lists are reset between them.
    void RunChoices(std::initializer_list<ChoiceStep> steps)
    {
        for (const ChoiceStep& step : steps) {
            const bool bName = step.list == kName;
            SCOPED_TRACE(std::string(bName ? "name " : "comment ") + step.pszSource);
            EXPECT_STREQ(Choose(bName ? m_nameList : m_commentList, step.nItem, bName ? NAME_MARK : COMMENT_MARK),
                         step.pszSource);
            ExpectCaptions(step.nNameCol, step.nCommentCol);
        }
    }

    // The captions expected with the given columns marked.
    void ExpectCaptions(long nNameCol, long nCommentCol)
    {
        // Every column is checked, so a mark left behind on the old column fails as well as a
        // missing one. Unmarked captions are expected to keep their line break. MarkedCaption does
        // not join lines, which suffices here because the captions marked in these tests have a
        // single line.
        for (long nCol = 1; nCol <= kColumns; ++nCol)
            EXPECT_EQ(std::string(TextAt(nCol, 0)), MarkedCaption(nCol, nNameCol, nCommentCol)) << "column " << nCol;
    }

    CComboBox m_nameList;
    CComboBox m_commentList;
};

TEST_F(SourceColumns, DefaultSourcesMarkCallsignAndNotes)
{
    // Callsign is column 5 and Repeater Notes column 11.
    ExpectCaptions(5, 11);
}

TEST_F(SourceColumns, ChoosingAnotherNameMovesTheNameMark)
{
    // The name mark goes from column 5 to 8 and then to 12. Column 5 is free by the last step, so
    // the comment mark can move there from 11.
    RunChoices({
        { kName, 1, "City", 8, 11 },
        { kName, 5, "Sponsor", 12, 11 },
        { kName, 5, "Sponsor", 12, 11 },            // the marked column again: one mark
        { kComment, 0, "Callsign", 12, 5 },
    });
}

TEST_F(SourceColumns, TheOtherSourcesColumnKeepsItsMark)
{
    // Column 11 carries the comment mark at first, so choosing it for the name only takes the name
    // mark off column 5. When the comment moves on to column 10, the name mark does not appear by
    // itself; it takes the repeated choice in the last step to put it on 11.
    RunChoices({
        { kName, 4, "Repeater Notes", 0, 11 },      // the name leaves Callsign, the comment stays
        { kComment, 4, "Repeater Notes", 0, 11 },
        { kComment, 3, "Region", 0, 10 },
        { kName, 4, "Repeater Notes", 11, 10 },     // now free for the name
    });
}

TEST_F(SourceColumns, NoChoiceRemovesTheMark)
{
    // An empty source matches no column, so the name mark leaves column 5 and nothing receives it.
    // The comment mark is not affected.
    RunChoices({ { kName, -1, "", 0, 11 } });
}

TEST_F(SourceColumns, AGridWithoutColumnsTakesTheChoiceQuietly)
{
    // The choice must be returned even when there is no caption to mark, and looking for one must
    // not add columns to the grid.
    m_grid.SetColCount(0);
    m_grid.SetRowCount(0);
    EXPECT_STREQ(Choose(m_nameList, 1, NAME_MARK), "City");
    EXPECT_EQ(m_grid.GetColCount(), 0);
}

TEST(WriteName, KeepsFifteenCharactersAndNothingBeyondTheField)
{
    // The name field holds 15 bytes and a name may fill all of them. bNamed tells whether any text
    // is left after the trim, which is what the flag must show.
    const struct { const char* pszText; const char* pszName; bool bNamed; } cases[] = {
        { "Q1AW", "Q1AW", true },
        { "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", true },   // 20 characters: no terminator
        { "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", true },
        { "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", true },          // 14: one zero after it
        { "Q1AW   ", "Q1AW", true },
        { "Q1AW\t \r\n", "Q1AW", true },
        { "  Q1AW", "  Q1AW", true },                          // only trailing blanks go
        { "B\xFClwen Hbf caf\xE9", "B\xFClwen Hbf caf\xE9", true },
        { "M\xE9vane\xA0", "M\xE9vane\xA0", true },            // a no-break space is text
        { "     ", "", false },
        { "", "", false },
    };
    for (const auto& c : cases) {
        StdMemory record = StartedRecord();
        // Filled with a visible character so that any byte WriteName fails to zero after the text
        // shows up in the comparison.
        memset(record.Name, 'x', sizeof record.Name);
        // The flag starts in the opposite state to the one expected, so WriteName has to set it or
        // clear it to pass. The other bits, 0x80 among them, must come through unchanged.
        record.Flags = c.bNamed ? STD_FLAG_VALID : STD_FLAG_VALID | STD_FLAG_NAMED | 0x80;
        record.ToneMode = STD_TONE_DCS;
        record.Mode = 1;
        // Copied only after all the preparations, so any later difference comes from WriteName.
        const StdMemory before = record;
        WriteName(record, c.pszText);
        EXPECT_EQ(FieldText(record.Name, sizeof record.Name), Padded(c.pszName, sizeof record.Name)) << c.pszText;
        EXPECT_EQ(record.Flags, c.bNamed ? before.Flags | STD_FLAG_NAMED : before.Flags & ~STD_FLAG_NAMED)
            << c.pszText;
        // The bytes between Flags and Name, and all after Name, are untouched.
        const uint8_t* pAfter = reinterpret_cast<const uint8_t*>(&record);
        const uint8_t* pBefore = reinterpret_cast<const uint8_t*>(&before);
        // Flags is the first byte of the record, so the comparison starts at offset 1 and stops
        // just before Name.
        EXPECT_EQ(memcmp(pAfter + 1, pBefore + 1, offsetof(StdMemory, Name) - 1), 0) << c.pszText;
        // ToneMode is taken to be the first member after Name, so a terminator written past a full
        // 15-character name would be caught here.
        EXPECT_EQ(memcmp(pAfter + offsetof(StdMemory, ToneMode), pBefore + offsetof(StdMemory, ToneMode),
                         sizeof record - offsetof(StdMemory, ToneMode)), 0)
            << c.pszText;
    }
}

TEST(WriteComment, KeepsEightyCharactersAndItsTerminator)
{
    // The change of letter after 60 characters makes the position of the cut visible: the first 80
    // are 60 n's and 20 m's. The second text is 255 characters long, 250 and the five of "  end".
    const std::string hundred = std::string(60, 'n') + std::string(40, 'm');
    const std::string long255 = std::string(250, '\xE9') + "  end";
    const struct { std::string text, comment; } cases[] = {
        { "Linked to Q1AW", "Linked to Q1AW" },
        { hundred, hundred.substr(0, 80) },
        { hundred.substr(0, 80), hundred.substr(0, 80) },
        { long255, long255.substr(0, 80) },
        { "Gr\xFCnzell   ", "Gr\xFCnzell" },
        { "   ", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        StdMemory record = StartedRecord();
        memset(record.Comment, 'x', sizeof record.Comment);
        record.Reserved2[67] = 0x5A;
        const StdMemory before = record;
        WriteComment(record, c.text.c_str());
        // The whole field is compared, so the zero after a comment of exactly 80 characters is
        // checked too.
        EXPECT_EQ(FieldText(record.Comment, sizeof record.Comment), Padded(c.comment, sizeof record.Comment))
            << c.text;
        // Everything ahead of Comment must be unchanged.
        EXPECT_EQ(memcmp(&record, &before, offsetof(StdMemory, Comment)), 0) << c.text;
    }
}

// A list row as the recordset holds it.
class ListRow : public ::testing::Test
{
protected:
    // The recordset is never opened; its members are assigned directly as if a row had been
    // fetched. State has trailing blanks to trim, the notes exceed the 80 characters of a comment
    // and Sponsor the 15 of a name. Band, tone and frequency hold text so that an empty result for
    // their captions shows they were refused, not merely blank.
    ListRow() : m_set(NULL)
    {
        m_set.m_Call_Sign = "QE2RXX";
        m_set.m_Location = "F\xE9nelac";
        m_set.m_State = "QC  ";
        m_set.m_Region = "Laurentides";
        m_set.m_Repeater_Notes = std::string(100, 'n').c_str();
        m_set.m_Sponsor = "ABCDEFGHIJKLMNOPQRST";
        m_set.m_Band = "2M";
        m_set.m_CTCSS_Tones = "100.0";
        m_set.m_Output_Frequency = "146.940";
    }

    CDBReaderSet m_set;
};

TEST_F(ListRow, SourcesFillNameAndCommentFromTheirColumns)
{
    const struct { const char* pszSource; const char* pszText; } cases[] = {
        { "Callsign", "QE2RXX" },
        { "City", "F\xE9nelac" },
        { "State", "QC" },
        { "Region", "Laurentides" },
        { "Repeater Notes", nullptr },      // the notes column
        { "Sponsor", "ABCDEFGHIJKLMNOPQRST" },
        // Captions that are no source column, and texts that are no caption.
        { "Output\nFrequency", "" }, { "CTCSS", "" }, { "Band", "" }, { "callsign", "" }, { "", "" },
    };
    for (const auto& c : cases) {
        // A null text stands for the 100 n's that the constructor put into the notes.
        const std::string text = c.pszText != nullptr ? c.pszText : std::string(100, 'n');
        StdMemory record = StartedRecord();
        // The same source fills both fields of one record, so each text is seen under both limits:
        // the 20-character Sponsor is cut to 15 in Name and stays whole in Comment.
        NameFromRecordset(record, c.pszSource, m_set);
        CommentFromRecordset(record, c.pszSource, m_set);
        const std::string name = text.substr(0, 15), comment = text.substr(0, 80);
        EXPECT_EQ(FieldText(record.Name, sizeof record.Name), Padded(name, sizeof record.Name)) << c.pszSource;
        EXPECT_EQ(FieldText(record.Comment, sizeof record.Comment), Padded(comment, sizeof record.Comment))
            << c.pszSource;
        EXPECT_EQ((record.Flags & STD_FLAG_NAMED) != 0, !text.empty()) << c.pszSource;
        EXPECT_EQ(record.Flags & STD_FLAG_VALID, STD_FLAG_VALID);
        // The tone mode must still be the one the started record had, even where the name fills
        // its field.
        EXPECT_EQ(record.ToneMode, STD_TONE_NONE) << c.pszSource;
    }
}

// A grid row and a record already filled by a load, with texts that differ, so each field shows
// whether it was kept or read again.
class GridRefresh : public SpreadSheetTest
{
protected:
    void SetUp() override
    {
        SpreadSheetTest::SetUp();
        m_grid.SetRowCount(2);
        m_grid.SetColCount(kColumns);
        // Entry 0 is unused so that the index equals the column number. Only row 2 is filled; a
        // read from row 1 would give empty texts.
        const char* const row2[kColumns + 1] = {
            "", "2M", "146.9400", "146.3400", "-", "Q1AW/R      ", "100.0", "", "Gr\xFCnzell   ", "ZH", "",
            "", "Sponsored by a club with a long name",
        };
        for (long nCol = 1; nCol <= kColumns; ++nCol)
            SetTextAt(nCol, 2, row2[nCol]);
        // Replaces the empty text that the loop wrote into the Repeater Notes column.
        SetTextAt(11, 2, m_notes.c_str());
        m_record = StartedRecord();
        // WriteName also sets the named flag, so the cases that leave the name alone expect to
        // find it still set.
        WriteName(m_record, "LOADED");
        WriteComment(m_record, "loaded comment");
    }

    const std::string m_notes = std::string(200, '\xE8') + " trailing text " + std::string(40, ' ');
    StdMemory m_record;
};

TEST_F(GridRefresh, OnlyChangedSourcesAreReadFromTheRow)
{
    // The fifteenth character of the Sponsor text is the blank after "Sponsored by a", so it ends
    // the name. Unlike a list row, the grid gives a text for "CTCSS", since any captioned column
    // can be read there. An empty cell or an unknown source does not keep the loaded value: it
    // empties the field, and for the name it clears the flag.
    const struct {
        const char* pszName; bool bNameChanged; const char* pszComment; bool bCommentChanged;
        std::string name, comment;
    } cases[] = {
        { "Sponsor", false, "City", false, "LOADED", "loaded comment" },
        // Cut after the trim: a blank at the cut stays.
        { "Sponsor", true, "City", false, "Sponsored by a ", "loaded comment" },
        { "Callsign", true, "City", true, "Q1AW/R", "Gr\xFCnzell" },
        { "City", false, "Repeater Notes", true, "LOADED", m_notes.substr(0, 80) },
        { "CTCSS", true, "Sponsor", true, "100.0", "Sponsored by a club with a long name" },
        { "Region", true, "Region", true, "", "" },            // an empty cell
        { "No such column", true, "", true, "", "" },
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, so no case sees the fields another one changed.
        StdMemory record = m_record;
        NameCommentFromGrid(record, m_grid, 2, c.pszName, c.bNameChanged, c.pszComment, c.bCommentChanged);
        EXPECT_EQ(FieldText(record.Name, sizeof record.Name), Padded(c.name, sizeof record.Name)) << c.pszName;
        EXPECT_EQ((record.Flags & STD_FLAG_NAMED) != 0, !c.name.empty()) << c.pszName;
        EXPECT_EQ(FieldText(record.Comment, sizeof record.Comment), Padded(c.comment, sizeof record.Comment))
            << c.pszComment;
    }
}

} // namespace

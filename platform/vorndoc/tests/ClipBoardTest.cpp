/*
 * Checks the row clipboard object against the real system clipboard, then the text forms used in
 * its text copy. The fixture gives each test a new object and three sample records; a test saves
 * through that object, or puts foreign data on the clipboard itself, and reads back as records or
 * as plain text. The clipboard outlives a test, so a test that reads it puts its own contents
 * there first. After a change made past the object, UpdateAvailability has to come before the
 * availability questions.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#include "ClipBoard.h"
#include "MemoryText.h"

namespace {

StdMemory MakeMemory(const char* pszName, UINT32 nRx, UINT8 nDuplex, INT32 nOffset, UINT8 nToneMode,
                     const char* pszComment)
{
    StdMemory memory;
    // Zeros every byte first: the name is copied without a terminator, so the zeros behind a short
    // one are what ends it.
    memset(&memory, 0, sizeof(memory));
    memory.Flags = STD_FLAG_VALID | STD_FLAG_NAMED;
    memory.RxFrequency = nRx;
    memory.Offset = nOffset;
    memory.Duplex = nDuplex;
    // The offset is a positive amount and the duplex gives its direction: 146940000 less 600000
    // gives 146340000. Split falls to the last branch and transmits on nRx, so a test that needs
    // another frequency sets it afterwards.
    memory.TxFrequency = nDuplex == STD_DUPLEX_MINUS ? nRx - nOffset : nDuplex == STD_DUPLEX_PLUS ? nRx + nOffset : nRx;
    memory.Mode = nRx < STD_MODE_AM_BELOW ? 1 : 0;
    memcpy(memory.Name, pszName, strlen(pszName) < 15 ? strlen(pszName) : 15);
    memory.ToneMode = nToneMode;
    memory.ToneIndex = 12;          // 100.0 Hz
    memory.SecondToneIndex = STD_DEFAULT_TONE_INDEX;
    memory.DcsIndex = 5;            // 036
    memory.Flags2 = STD_FLAGS2_DEFAULT;
    strncpy(memory.Comment, pszComment, STD_COMMENT_LENGTH);
    return memory;
}

std::string ClipboardText()
{
    std::string strText;
    if (!OpenClipboard(NULL))
        return strText;
    HGLOBAL hText = GetClipboardData(CF_TEXT);
    if (const char* psz = hText != NULL ? (const char*)GlobalLock(hText) : NULL)
    {
        // Copied while the block is locked. The handle stays the clipboard's, so it is not freed
        // here and not used after CloseClipboard.
        strText = psz;
        GlobalUnlock(hText);
    }
    CloseClipboard();
    return strText;
}

void PutText(const char* pszText)
{
    // A fatal assertion returns from the function it stands in, which therefore has to be void.
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, strlen(pszText) + 1);
    strcpy((char*)GlobalLock(hText), pszText);
    GlobalUnlock(hText);
    // Once this succeeds the system owns the block, so no GlobalFree follows.
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
}

class ClipBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pClipBoard = CClipBoard::CreateInstance();
        ASSERT_NE(nullptr, m_pClipBoard);
        // Between them the records cover both offset directions and none, CTCSS, DCS and no tone,
        // FM and AM, a tab inside a comment and a name of the full 15 characters.
        m_records = {
            MakeMemory("Q1AW", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_CTCSS, "Ashcombe\tCT"),
            MakeMemory("FIFTEEN-LETTERS", 442125000, STD_DUPLEX_PLUS, 5000000, STD_TONE_DCS, ""),
            MakeMemory("QTS", 5000000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, "time signal"),
        };
    }
    void TearDown() override
    {
        if (m_pClipBoard->CanDelete())
            delete m_pClipBoard;
    }
    CClipBoard* m_pClipBoard = nullptr;
    std::vector<StdMemory> m_records;
};

TEST_F(ClipBoardTest, RecordsRoundTripThroughTheClipboard)
{
    ASSERT_TRUE(m_pClipBoard->SaveRowClipData((int)m_records.size(), m_records.data()));
    EXPECT_TRUE(m_pClipBoard->IsRowDataAvailable());
    EXPECT_TRUE(m_pClipBoard->IsRowDataAvailableEx());

    // Another object (as in another module) reads them back byte for byte.
    CClipBoard* pReader = CClipBoard::CreateInstance();
    EXPECT_EQ(3, pReader->LoadRowClipData(NULL, 0));
    std::vector<StdMemory> loaded(2);
    // The result counts the rows on the clipboard, not those copied: with room for 2 it is still
    // 3.
    EXPECT_EQ(3, pReader->LoadRowClipData(loaded.data(), 2));    // never more than asked
    EXPECT_EQ(0, memcmp(&m_records[0], &loaded[0], 2 * sizeof(StdMemory)));
    delete pReader;
}

TEST_F(ClipBoardTest, TextCopyHasOneTabSeparatedLinePerRecord)
{
    ASSERT_TRUE(m_pClipBoard->SaveRowClipData((int)m_records.size(), m_records.data()));
    // Every record has both a tone and a DCS index, but the tone mode decides which column is
    // filled: 100.0 for the first, 036 for the second, neither for the third. The tab in the first
    // comment must come out as a blank, or that line would have eleven columns.
    EXPECT_EQ("Channel\tName\tReceive\tTransmit\tDuplex\tOffset\tTone\tDCS\tMode\tComment\r\n"
              "1\tQ1AW\t146.940000\t146.340000\t-\t0.600000\t100.0\t\tFM\tAshcombe CT\r\n"
              "2\tFIFTEEN-LETTERS\t442.125000\t447.125000\t+\t5.000000\t\t036\tFM\t\r\n"
              "3\tQTS\t5.000000\t5.000000\t\t0.000000\t\t\tAM\ttime signal\r\n",
              ClipboardText());
}

// Frequencies are unsigned 32-bit: above 2147.483647 MHz they stay positive.
TEST_F(ClipBoardTest, TextCopyWritesFrequenciesAboveTwoToTheThirtyOneHertz)
{
    StdMemory split = MakeMemory("SAT", 2400000000u, STD_DUPLEX_SPLIT, 0, STD_TONE_NONE, "");
    // The largest unsigned 32-bit value; taken as signed it would be -1.
    split.TxFrequency = 4294967295u;
    ASSERT_TRUE(m_pClipBoard->SaveRowClipData(1, &split));
    EXPECT_NE(std::string::npos, ClipboardText().find("1\tSAT\t2400.000000\t4294.967295\tsplit\t"))
        << ClipboardText();
}

TEST_F(ClipBoardTest, AvailabilityFollowsWhatTheClipboardHolds)
{
    PutText("plain words");
    m_pClipBoard->UpdateAvailability();
    EXPECT_FALSE(m_pClipBoard->IsRowDataAvailable());
    // The Ex question accepts plain text as well, although loading then gives 0 rows.
    EXPECT_TRUE(m_pClipBoard->IsRowDataAvailableEx());
    EXPECT_EQ(0, m_pClipBoard->LoadRowClipData(m_records.data(), 3));

    // Saving no rows leaves the clipboard as it was.
    EXPECT_TRUE(m_pClipBoard->SaveRowClipData(0, NULL));
    EXPECT_EQ("plain words", ClipboardText());
    EXPECT_FALSE(m_pClipBoard->SaveRowClipData(-1, m_records.data()));
    EXPECT_FALSE(m_pClipBoard->SaveRowClipData(2, NULL));
}

// A block in the row format whose count claims more records than it holds
// gives no rows instead of reading past its end.
TEST_F(ClipBoardTest, TruncatedRowBlockGivesNoRows)
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    // A row block starts with the row count and the size of one record. The size is right here and
    // only the count is false: 1000 rows in a block with room for one.
    INT32 header[2] = { 1000, (INT32)sizeof(StdMemory) };
    HGLOBAL hRows = GlobalAlloc(GMEM_MOVEABLE, sizeof(header) + sizeof(StdMemory));
    memcpy(GlobalLock(hRows), header, sizeof(header));
    GlobalUnlock(hRows);
    SetClipboardData(RegisterClipboardFormatA("Vorn Radio Memories"), hRows);
    CloseClipboard();
    EXPECT_EQ(0, m_pClipBoard->LoadRowClipData(m_records.data(), 3));
}

TEST_F(ClipBoardTest, CopiesAreMemberWise)
{
    ASSERT_TRUE(m_pClipBoard->SaveRowClipData(1, m_records.data()));
    CClipBoard copy(*m_pClipBoard);
    EXPECT_TRUE(copy.IsRowDataAvailable());
    EXPECT_EQ(1, copy.LoadRowClipData(NULL, 0));
    PutText("x");
    m_pClipBoard->UpdateAvailability();
    // Assignment carries over the availability that the source has just updated; the copy does not
    // ask the clipboard itself.
    copy = *m_pClipBoard;
    EXPECT_FALSE(copy.IsRowDataAvailable());
}

TEST(MemoryTextTest, FieldTexts)
{
    EXPECT_EQ(CString("146.940000"), MemoryFrequencyText(146940000));
    EXPECT_EQ(CString("146.9400"), MemoryFrequencyText(146940000, 4));
    EXPECT_EQ(CString("-0.600000"), MemoryFrequencyText(-600000));
    // Rounded, not cut: (4294967295 + 50) / 100 is 42949673, written with four decimals.
    EXPECT_EQ(CString("4294.9673"), MemoryFrequencyText(4294967295u, 4));
    EXPECT_EQ(CString("2147.483648"), MemoryFrequencyText(2147483648u));
    EXPECT_EQ(CString("88.5"), MemoryToneText(STD_DEFAULT_TONE_INDEX));
    // Index 49 is the last tone and 103 the last DCS code; one past either gives an empty text.
    EXPECT_EQ(CString("254.1"), MemoryToneText(49));
    EXPECT_EQ(CString(""), MemoryToneText(50));
    EXPECT_EQ(CString("023"), MemoryDcsText(0));
    EXPECT_EQ(CString("754"), MemoryDcsText(103));
    EXPECT_EQ(CString(""), MemoryDcsText(104));
    StdMemory memory = MakeMemory("ABCDEFGHIJKLMNOP", 146520000, STD_DUPLEX_SPLIT, 0, 0, "");
    EXPECT_EQ(CString("ABCDEFGHIJKLMNO"), MemoryNameText(memory));   // 15 characters, no terminator
    EXPECT_EQ(CString("split"), MemoryDuplexText(memory));
    // The text's own separators become blanks; an empty field is an empty text.
    StdMemory separated = MakeMemory("A\tB\rC\nD", 146520000, 0, 0, 0, "x\ty\r\n");
    EXPECT_EQ(CString("A B C D"), MemoryNameText(separated));
    EXPECT_EQ(CString("x y  "), MemoryCommentText(separated));
    EXPECT_EQ(CString(""), MemoryCommentText(memory));
}

} // namespace

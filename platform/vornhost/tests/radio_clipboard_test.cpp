#include "HostTestSupport.h"
#include "HostMessages.h"
#include "ClipBoard.h"

#include <string>
#include <vector>

namespace {

// Rows put on the clipboard by the plug-in (CClipBoard) or by another radio
// are pasted after the last used memory, as far as the radio takes them.
TEST(RadioClipboard, PastesRowsTheRadioAccepts)
{
    StdMemory rows[] = {
        MakeMemory("A", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_NONE, 8, 0, ""),
        MakeMemory("AM", 1010000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, ""),   // not a handheld's
        MakeMemory("B", 442125000, STD_DUPLEX_PLUS, 5000000, STD_TONE_NONE, 8, 0, ""),
    };
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    ASSERT_TRUE(pClipBoard->SaveRowClipData(3, rows));
    delete pClipBoard;

    CRadioDoc* pDoc = NewRadioDocument(0);
    ASSERT_NE(nullptr, pDoc);
    CRadioView* pView = ViewOf(pDoc);
    StdMemory first = MakeMemory("FIRST", 145000000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    pView->SendMessage(WM_HOST_SETMEMORY, 4, (LPARAM)&first);
    EXPECT_EQ(2, pView->PasteChannels());
    const CRadioDoc::MemoryMap& memories = pDoc->GetMemories();
    ASSERT_EQ(3u, memories.size());
    EXPECT_STREQ("A", memories.at(5).Name);
    EXPECT_STREQ("B", memories.at(6).Name);

    // Paste through the menu command goes on up to memory 10, the last one.
    for (int i = 0; i < 3; ++i)
        pView->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(7u, memories.size());
    EXPECT_EQ(10, memories.rbegin()->first);

    // Copy from this radio and paste into another one.
    EXPECT_EQ(7, pView->CopyChannels());
    CRadioDoc* pOther = NewRadioDocument(1);
    EXPECT_EQ(7, ViewOf(pOther)->PasteChannels());
    EXPECT_EQ(0, memcmp(&memories.at(4), &pOther->GetMemories().at(1), sizeof(StdMemory)));
    CloseDocument(pOther);
    CloseDocument(pDoc);
}

void PutRowsOnClipboard(const std::vector<StdMemory>& rows)
{
    if (rows.empty()) {
        ASSERT_TRUE(::OpenClipboard(NULL));
        ::EmptyClipboard();
        ::CloseClipboard();
        return;
    }
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    ASSERT_TRUE(pClipBoard->SaveRowClipData((int)rows.size(), const_cast<StdMemory*>(rows.data())));
    delete pClipBoard;
}

// Paste through the menu command says in the status bar what it stored and
// what the radio refused, in Create's words; a paste of no rows says so in a
// box too.
TEST(RadioClipboard, PasteSaysWhatItStoredAndWhatTheRadioRefused)
{
    const StdMemory a = MakeMemory("A", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_NONE, 8, 0, "");
    const StdMemory am = MakeMemory("AM", 1010000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    const StdMemory b = MakeMemory("B", 442125000, STD_DUPLEX_PLUS, 5000000, STD_TONE_NONE, 8, 0, "");
    struct Case
    {
        const char* pszWhat;
        int nModel;
        int nFilledUpTo;            // memories 1 to this one are in use before the paste
        std::vector<StdMemory> rows;
        size_t nMemories;           // after the paste
        std::string status;         // after the document's title
        bool bBox;
    };
    const Case cases[] = {
        { "all stored", 1, 0, { a, am, b }, 3, "; the radio refused 0 rows for frequency and 0 for capacity.", false },
        { "refused for frequency and capacity", 0, 8, { a, am, b, a, b }, 10,
          "; the radio refused 1 rows for frequency and 2 for capacity.", false },
        { "all refused for capacity", 0, 10, { a, b }, 10,
          "; the radio refused 0 rows for frequency and 2 for capacity.", false },
        { "no rows", 1, 0, {}, 0, ": " HOST_PASTE_NO_ROWS_REASON, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CRadioDoc* pDoc = NewRadioDocument(c.nModel);
        ASSERT_NE(nullptr, pDoc);
        CRadioView* pView = ViewOf(pDoc);
        for (int i = 1; i <= c.nFilledUpTo; ++i)
            pView->SendMessage(WM_HOST_SETMEMORY, (WPARAM)i, (LPARAM)&a);
        PutRowsOnClipboard(c.rows);
        std::vector<std::string> boxes;
        {
            CBoxAnswerer answerer([&](const CString&, const CString& strText) { boxes.push_back((LPCTSTR)strText); });
            pView->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        }
        EXPECT_EQ(pDoc->GetMemories().size(), c.nMemories);
        const std::string strVerb = c.bBox ? "Paste stored nothing in " : "Paste stored " +
            std::to_string(c.nMemories - c.nFilledUpTo) + " memories in ";
        const std::string strStatus = strVerb + (LPCTSTR)pDoc->GetTitle() + c.status;
        EXPECT_EQ(std::string(theApp.GetMainFrame()->GetStatusText()), strStatus);
        EXPECT_EQ(boxes, c.bBox ? std::vector<std::string>{ strStatus } : std::vector<std::string>());
        CloseDocument(pDoc);
    }
}

// The list shows the document's memories in number order with their texts:
// after a paste of many rows, a memory stored in front of them and one
// stored again.
TEST(RadioClipboard, ListShowsEveryPastedRowInNumberOrder)
{
    const int nRows = 3000;
    std::vector<StdMemory> rows;
    for (int i = 0; i < nRows; ++i)
        rows.push_back(MakeMemory(("R" + std::to_string(i)).c_str(), 146000000 + 5000 * i, STD_DUPLEX_SIMPLEX, 0,
                                  STD_TONE_NONE, 8, 0, ""));
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    ASSERT_TRUE(pClipBoard->SaveRowClipData(nRows, rows.data()));
    delete pClipBoard;

    CRadioDoc* pDoc = NewRadioDocument(1);     // no memory limit
    ASSERT_NE(nullptr, pDoc);
    CRadioView* pView = ViewOf(pDoc);
    StdMemory before = MakeMemory("BEFORE", 145000000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    pView->SendMessage(WM_HOST_SETMEMORY, 5, (LPARAM)&before);
    EXPECT_EQ(nRows, pView->PasteChannels());   // memories 6 on
    pView->SendMessage(WM_HOST_SETMEMORY, 2, (LPARAM)&before);
    before.Name[0] = 'b';
    pView->SendMessage(WM_HOST_SETMEMORY, 5, (LPARAM)&before);

    HWND hWndList = pView->GetListWindow();
    ASSERT_EQ(nRows + 2, (int)::SendMessage(hWndList, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ("2", ListText(hWndList, 0, 0));
    EXPECT_EQ("BEFORE", ListText(hWndList, 0, 1));
    EXPECT_EQ("5", ListText(hWndList, 1, 0));
    EXPECT_EQ("bEFORE", ListText(hWndList, 1, 1));
    for (int i = 0; i < nRows; i += 499) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(6 + i), ListText(hWndList, 2 + i, 0));
        EXPECT_EQ("R" + std::to_string(i), ListText(hWndList, 2 + i, 1));
    }
    EXPECT_EQ("R" + std::to_string(nRows - 1), ListText(hWndList, nRows + 1, 1));
    CloseDocument(pDoc);
}

} // namespace

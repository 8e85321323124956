#include "HostTestSupport.h"
#include "HostMessages.h"
#include "ClipBoard.h"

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

} // namespace

/*
 * Plays the part of a plug-in towards the host's radio views: it sends the WM_HOST_ messages and
 * checks the answers, the stored memories and the rows of the list. A test makes its documents
 * from a model number, talks to the view by SendMessage, and closes the documents again. The later
 * tests cover what surrounds a plug-in's fill: finding the new document through its template,
 * sending from a foreign thread, and painting after redrawing was off.
 */
#include "HostTestSupport.h"
#include "HostMessages.h"

#include <commctrl.h>
#include <string>

namespace {

// Model numbers as NewRadioDocument and GetRadioModel take them. The frequency test also uses them
// as indexes into its array of documents, so their values matter there.
const int HANDHELD = 0, MOBILE = 1;

TEST(RadioViewCapacity, SmallAndUnlimitedModels)
{
    // A capacity of -1 stands for no limit, which is why the set-memory test can store number 5000
    // in that model.
    const struct { int nModel; int nCapacity; } cases[] = { { HANDHELD, 10 }, { MOBILE, -1 }, { 2, 200 } };
    for (const auto& c : cases)
    {
        CRadioDoc* pDoc = NewRadioDocument(c.nModel);
        ASSERT_NE(nullptr, pDoc);
        EXPECT_EQ(c.nCapacity, (int)ViewOf(pDoc)->SendMessage(WM_HOST_GETCAPACITY, 1, 1));
        CloseDocument(pDoc);
    }
}

TEST(RadioViewFrequencyCheck, AcceptsOnlyTheModelsRanges)
{
    // Limits belong to the range: the handheld takes 144000000 and 148000000 but neither 143999999
    // nor 148000001, one hertz outside. 222500000 lies in a gap for both models.
    const struct { int nModel; uint32_t nHertz; bool bAccepted; } cases[] = {
        { HANDHELD, 143999999, false }, { HANDHELD, 144000000, true }, { HANDHELD, 146940000, true },
        { HANDHELD, 148000000, true }, { HANDHELD, 148000001, false }, { HANDHELD, 222500000, false },
        { HANDHELD, 420000000, true }, { HANDHELD, 450000000, true }, { HANDHELD, 450000001, false },
        { HANDHELD, 1010000, false }, { HANDHELD, 0, false },
        { MOBILE, 499999, false }, { MOBILE, 1010000, true }, { MOBILE, 29620000, true },
        { MOBILE, 162550000, true }, { MOBILE, 222500000, false }, { MOBILE, 442125000, true },
        { MOBILE, 1282500000, false },
    };
    // The order has to match the values of HANDHELD and MOBILE, because the loop picks the
    // document by model number.
    CRadioDoc* pDocs[2] = { NewRadioDocument(HANDHELD), NewRadioDocument(MOBILE) };
    for (const auto& c : cases)
        EXPECT_EQ(c.bAccepted, ViewOf(pDocs[c.nModel])->SendMessage(WM_HOST_CHECKFREQUENCY, 1, (LPARAM)c.nHertz) != 0)
            << GetRadioModel(c.nModel).pszDocName << " " << c.nHertz;
    CloseDocument(pDocs[0]);
    CloseDocument(pDocs[1]);
}

// The host copies the record during the message into the memory numbered
// by wParam and shows it in its list.
TEST(RadioViewSetMemory, StoresACopyAndShowsIt)
{
    CRadioDoc* pDoc = NewRadioDocument(HANDHELD);
    CRadioView* pView = ViewOf(pDoc);
    StdMemory memory = MakeMemory("Q1AW", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_CTCSS, 12, 0, "Ashcombe");
    // The copy is what gets sent, so it can be overwritten afterwards while the original stays for
    // the comparison. A host that kept the pointer would now hold 0xEE bytes.
    StdMemory sent = memory;
    EXPECT_TRUE(pView->SendMessage(WM_HOST_SETMEMORY, 3, (LPARAM)&sent));
    memset(&sent, 0xEE, sizeof(sent));     // the sender's record is its own again

    const CRadioDoc::MemoryMap& memories = pDoc->GetMemories();
    // These two assertions stop the test before begin() is read from an empty map.
    ASSERT_EQ(1u, memories.size());
    ASSERT_EQ(3, memories.begin()->first);
    // Compares the whole record, so fields that the list does not show have to survive as well.
    EXPECT_EQ(0, memcmp(&memory, &memories.begin()->second, sizeof(StdMemory)));

    HWND hWndList = pView->GetListWindow();
    ASSERT_EQ(1, (int)::SendMessage(hWndList, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ("3", ListText(hWndList, 0, 0));
    EXPECT_EQ("Q1AW", ListText(hWndList, 0, 1));
    EXPECT_EQ("146.9400", ListText(hWndList, 0, 2));
    // The transmit frequency is worked out from the record: 146.9400 minus the 0.6000 offset.
    EXPECT_EQ("146.3400", ListText(hWndList, 0, 3));
    EXPECT_EQ("-", ListText(hWndList, 0, 4));
    EXPECT_EQ("100.0 Hz", ListText(hWndList, 0, 6));
    EXPECT_EQ("Ashcombe", ListText(hWndList, 0, 7));

    // Rows stay in memory order whatever order they arrive in.
    StdMemory second = MakeMemory("N1", 147000000, STD_DUPLEX_PLUS, 600000, STD_TONE_DCS, 8, 5, "");
    EXPECT_TRUE(pView->SendMessage(WM_HOST_SETMEMORY, 1, (LPARAM)&second));
    // Memory 1 arrived after memory 3 but takes row 0 and moves 3 down to row 1.
    EXPECT_EQ("1", ListText(hWndList, 0, 0));
    EXPECT_EQ("D036", ListText(hWndList, 0, 6));
    EXPECT_EQ("3", ListText(hWndList, 1, 0));
    CloseDocument(pDoc);
}

TEST(RadioViewSetMemory, RefusesNumbersOutsideTheMemoriesAndMissingRecords)
{
    CRadioDoc* pDoc = NewRadioDocument(HANDHELD);
    CRadioView* pView = ViewOf(pDoc);
    StdMemory memory = MakeMemory("X", 146520000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    // With ten memories the numbers run from 1 to 10, so 10 is the last one accepted while 11 and
    // 0 are refused.
    EXPECT_TRUE(pView->SendMessage(WM_HOST_SETMEMORY, 10, (LPARAM)&memory));
    EXPECT_FALSE(pView->SendMessage(WM_HOST_SETMEMORY, 11, (LPARAM)&memory));
    EXPECT_FALSE(pView->SendMessage(WM_HOST_SETMEMORY, 0, (LPARAM)&memory));
    EXPECT_FALSE(pView->SendMessage(WM_HOST_SETMEMORY, 2, 0));
    // Only the message for number 10 may have left a record; the refused ones must not add any.
    EXPECT_EQ(1u, pDoc->GetMemories().size());
    CloseDocument(pDoc);

    CRadioDoc* pMobile = NewRadioDocument(MOBILE);
    EXPECT_TRUE(ViewOf(pMobile)->SendMessage(WM_HOST_SETMEMORY, 5000, (LPARAM)&memory));
    CloseDocument(pMobile);
}

// The plug-in's Create finds the new document as the template's last one.
TEST(RadioTemplates, EachModelIsATemplateWithItsName)
{
    for (int i = 0; i < GetRadioModelCount(); ++i)
    {
        CRadioTemplate* pTemplate = theApp.FindTemplate(GetRadioModel(i).pszName);
        ASSERT_NE(nullptr, pTemplate) << GetRadioModel(i).pszName;
        // A NULL path makes a new, untitled document instead of opening a file.
        CDocument* pDoc = pTemplate->OpenDocumentFile(NULL, TRUE);
        POSITION pos = pTemplate->GetFirstDocPosition();
        CDocument* pLast = NULL;
        // MFC offers only forward iteration over a template's documents, so the last one is found
        // by walking them all.
        while (pos != NULL)
            pLast = pTemplate->GetNextDoc(pos);
        EXPECT_EQ(pDoc, pLast);
        CloseDocument(static_cast<CRadioDoc*>(pDoc));
    }
}

} // namespace

namespace {

// Carries the call into the other thread and its answer back. It lives on the test's stack, so the
// test has to wait for the thread before it reads the result.
struct SendArgs
{
    HWND hWnd;
    const StdMemory* pMemory;
    LRESULT nResult;
};

DWORD WINAPI SendFromOtherThread(LPVOID pParam)
{
    SendArgs* pArgs = (SendArgs*)pParam;
    pArgs->nResult = ::SendMessage(pArgs->hWnd, WM_HOST_SETMEMORY, 1, (LPARAM)pArgs->pMemory);
    return 0;
}

// A record address only means something on the host's own thread.
TEST(RadioViewSetMemory, RefusesRecordsSentFromAnotherThread)
{
    CRadioDoc* pDoc = NewRadioDocument(1);
    StdMemory memory = MakeMemory("X", 146520000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    // The result starts at -1, so that a refusal, which is 0, differs from a message that was not
    // answered.
    SendArgs args = { ViewOf(pDoc)->m_hWnd, &memory, -1 };
    HANDLE hThread = ::CreateThread(NULL, 0, SendFromOtherThread, &args, 0, NULL);
    // SendMessage from another thread is answered only while this thread handles messages, so a
    // plain wait on the thread handle would block both. The loop ends when the thread has ended,
    // or after ten seconds without any message.
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 10000, QS_ALLINPUT | QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
        PumpMessages();
    ::CloseHandle(hThread);
    EXPECT_EQ(0, args.nResult);
    EXPECT_TRUE(pDoc->GetMemories().empty());
    CloseDocument(pDoc);
}

} // namespace

namespace {

// Dark pixels painted in a window's client rectangle part (read from the
// window's own DC: the screen may show them a little later).
int DarkPixels(HWND hWnd, const RECT& part)
{
    int cx = part.right - part.left, cy = part.bottom - part.top;
    HDC hDC = ::GetDC(hWnd);
    int nDark = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
        {
            // The three channels add up to 0 for black and 765 for white; below 200 counts as
            // dark. A pixel that GetPixel cannot read returns CLR_INVALID, which adds up to 765
            // and so is not counted.
            COLORREF color = ::GetPixel(hDC, part.left + x, part.top + y);
            nDark += GetRValue(color) + GetGValue(color) + GetBValue(color) < 200;
        }
    ::ReleaseDC(hWnd, hDC);
    return nDark;
}

// The plug-in fills a radio with its redrawing switched off, then on again:
// the rows are painted afterwards.
TEST(RadioViewSetMemory, RowsArePaintedAfterAFillWithoutRedrawing)
{
    CRadioDoc* pDoc = NewRadioDocument(0);
    CRadioView* pView = ViewOf(pDoc);
    pView->SendMessage(WM_SETREDRAW, FALSE);
    StdMemory memory = MakeMemory("WWWWWWWW", 146520000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "");
    for (int i = 1; i <= 3; ++i)
        pView->SendMessage(WM_HOST_SETMEMORY, (WPARAM)i, (LPARAM)&memory);
    pView->SendMessage(WM_SETREDRAW, TRUE);
    pView->InvalidateRect(NULL, FALSE);
    // A second child window is opened and both are tiled, so the first is laid out and painted
    // anew without being covered.
    CRadioDoc* pOther = NewRadioDocument(1);
    ::SendMessage(theApp.GetMainFrame()->m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    ::UpdateWindow(theApp.m_pMainWnd->m_hWnd);
    ::RedrawWindow(theApp.m_pMainWnd->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();

    HWND hWndList = pView->GetListWindow();
    // LVM_GETITEMRECT reads the wanted part of the item from the left member and then overwrites
    // the rectangle.
    RECT row = { LVIR_BOUNDS };
    ASSERT_TRUE(::SendMessage(hWndList, LVM_GETITEMRECT, 0, (LPARAM)&row));
    EXPECT_GT(DarkPixels(hWndList, row), 20);
    CloseDocument(pOther);
    CloseDocument(pDoc);
}

} // namespace

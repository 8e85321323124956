// The context menu of the list: a right-button release over the grid shows
// the host's Edit popup, any other button shows nothing.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

// These tests post real mouse clicks to the grid of an open list frame and check which popup menu
// comes up, for which owner and where. A hook on the thread's sent messages records each popup in
// g_popups and then ends the menu, so the test is not left waiting for a user. The fixture opens
// the frame before it sets the hook. The tests read g_popups once the message pump has returned,
// and clear it between clicks that each expect one popup.
struct ShownPopup
{
    HWND hWndOwner;
    HMENU hMenu;
    CRect rect;
};
std::vector<ShownPopup> g_popups;

// Notes each popup menu as it opens and closes it again once it waits for
// the user.
LRESULT CALLBACK WatchMenus(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_INITMENUPOPUP arrives before the menu is on screen, so only the owner and the menu handle
    // are known here and the rectangle stays empty.
    if (nCode == HC_ACTION && pMsg->message == WM_INITMENUPOPUP)
        g_popups.push_back({ pMsg->hwnd, reinterpret_cast<HMENU>(pMsg->wParam), CRect() });
    // The menu loop sends WM_ENTERIDLE once it has nothing left to process. By then the menu's
    // window exists, and lParam carries its handle for reading the position.
    if (nCode == HC_ACTION && pMsg->message == WM_ENTERIDLE && pMsg->wParam == MSGF_MENU) {
        if (!g_popups.empty() && pMsg->lParam != 0)
            ::GetWindowRect(reinterpret_cast<HWND>(pMsg->lParam), &g_popups.back().rect);
        ::EndMenu();
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

class ListContextMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_popups.clear();
        m_pFrame = OpenListFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pView = ListView(m_pFrame);
        m_hHook = SetWindowsHookExA(WH_CALLWNDPROC, WatchMenus, NULL, GetCurrentThreadId());
    }
    void TearDown() override
    {
        UnhookWindowsHookEx(m_hHook);
        if (m_pFrame != NULL)
            CloseFrame(m_pFrame);
        // The popup test swaps the main frame's menu, so the standard one is loaded again for the
        // tests that follow.
        MainFrame()->SetMenu(CMenu::FromHandle(::LoadMenuA(::GetModuleHandleA(NULL),
                                                           MAKEINTRESOURCEA(IDR_HOST_MENU))));
    }

    // A click on the grid: the control fires its mouse-up event at the view.
    void ClickGrid(short nButton, long x, long y)
    {
        UINT nDown = WM_LBUTTONDOWN, nUp = WM_LBUTTONUP;
        if (nButton == 2)
            nDown = WM_RBUTTONDOWN, nUp = WM_RBUTTONUP;
        else if (nButton == 4)
            nDown = WM_MBUTTONDOWN, nUp = WM_MBUTTONUP;
        HWND hGrid = m_pView->GetDlgItem(IDC_GRID)->GetSafeHwnd();
        ::PostMessageA(hGrid, nDown, 0, MAKELPARAM(x, y));
        ::PostMessageA(hGrid, nUp, 0, MAKELPARAM(x, y));
        PumpMessages();
    }

    void ExpectPopup(HMENU hMenuExpected, long x, long y)
    {
        // Fatal, because the checks below index the first entry.
        ASSERT_EQ(g_popups.size(), 1u);
        EXPECT_EQ(g_popups[0].hMenu, hMenuExpected);
        EXPECT_EQ(g_popups[0].hWndOwner, m_pFrame->GetSafeHwnd()) << "owned by the list frame";
        // The click's x and y are taken as client coordinates of the view, and the popup's top
        // left corner must lie exactly there on the screen.
        CPoint point(x, y);
        m_pView->ClientToScreen(&point);
        EXPECT_EQ(g_popups[0].rect.TopLeft(), point);
    }

    CTrekoraFrame* m_pFrame = nullptr;
    CDBReaderView* m_pView = nullptr;
    HHOOK m_hHook = NULL;
    CMessageBoxAnswerer m_boxes;
};

TEST_F(ListContextMenu, RightButtonShowsTheHostsEditPopup) {
    // nPopupPos counts from zero: 2 is the third popup of the menu bar, 1 the second.
    const struct { const char* what; UINT nMenuId; int nPopupPos; long x, y; } cases[] = {
        { "the item \"&Edit\" is found wherever it stands", IDR_HOST_MENU, 2, 40, 30 },
        { "without \"&Edit\" the second popup is shown", IDR_HOST_MENU_NO_EDIT, 1, 60, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_popups.clear();
        MainFrame()->SetMenu(CMenu::FromHandle(::LoadMenuA(::GetModuleHandleA(NULL),
                                                           MAKEINTRESOURCEA(c.nMenuId))));
        ClickGrid(2, c.x, c.y);
        ExpectPopup(MainFrame()->GetMenu()->GetSubMenu(c.nPopupPos)->GetSafeHmenu(), c.x, c.y);
    }
}

TEST_F(ListContextMenu, LeftAndMiddleButtonsShowNothing) {
    for (short nButton : { 1, 4 }) {
        ClickGrid(nButton, 40, 30);
        EXPECT_TRUE(g_popups.empty()) << "button " << nButton;
    }
}

} // namespace

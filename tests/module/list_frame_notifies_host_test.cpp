// The list frame as the host sees it: its notifications to the main frame,
// the routing of commands and a creation that cannot complete.
#include "TestHost.h"
#include "HostMessages.h"

#include <gtest/gtest.h>

namespace {

class ListFrame : public ::testing::Test {
protected:
    void SetUp() override { MainFrame()->Clear(); }
    void TearDown() override { MainFrame()->m_hWndProbe = NULL; }

    static void ExpectMenuNotifications(int nCount)
    {
        EXPECT_EQ(MainFrame()->Count(WM_MDISETMENU), nCount);
        for (const HostNotification& n : MainFrame()->m_notifications) {
            EXPECT_EQ(n.wParam, 1000u) << "the module's menu id, not a menu handle";
            EXPECT_EQ(n.lParam, 0);
        }
    }

    CMessageBoxAnswerer m_boxes;   // whatever the list folder holds, no box waits
};

TEST_F(ListFrame, SendsItsMenuOncePerActivationAndNothingOnDeactivation) {
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    ExpectMenuNotifications(1);

    CRect rect;
    pFrame->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 800);
    EXPECT_EQ(rect.Height(), 360);

    CMDIChildWnd* pOther = new CMDIChildWnd;
    ASSERT_TRUE(pOther->Create(NULL, "Radio", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CFrameWnd::rectDefault, MainFrame()));
    PumpMessages();
    EXPECT_EQ(MainFrame()->MDIGetActive(), pOther);
    ExpectMenuNotifications(1);

    for (int nActivation = 2; nActivation <= 3; ++nActivation) {
        MainFrame()->MDIActivate(pFrame);
        PumpMessages();
        ExpectMenuNotifications(nActivation);
        MainFrame()->MDIActivate(pOther);
        PumpMessages();
        ExpectMenuNotifications(nActivation);
    }

    pOther->SendMessage(WM_CLOSE);
    CloseFrame(pFrame);
}

TEST_F(ListFrame, TellsTheHostOnceBeforeItsWindowGoes) {
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    HWND hWndFrame = pFrame->GetSafeHwnd();
    HWND hWndView = ListView(pFrame)->GetSafeHwnd();
    MainFrame()->m_hWndProbe = hWndView;
    MainFrame()->Clear();

    CloseFrame(pFrame);

    ASSERT_EQ(MainFrame()->Count(WM_HOST_CLOSING), 1);
    const HostNotification& closing = MainFrame()->m_notifications.front();
    EXPECT_EQ(closing.wParam, 0u);
    EXPECT_EQ(closing.lParam, 0);
    EXPECT_TRUE(closing.bProbeAlive) << "the host hears of the close before the windows go";
    EXPECT_FALSE(::IsWindow(hWndFrame));
    EXPECT_FALSE(::IsWindow(hWndView));
}

TEST_F(ListFrame, OffersCommandsToTheViewFirst) {
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    ASSERT_NE(pView, nullptr);

    // Printing is handled by the view and by the application: the view wins.
    AFX_CMDHANDLERINFO info = {};
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, NULL, &info));
    EXPECT_EQ(info.pTarget, pView);

    // What the view leaves goes the frame's own way, on to the application.
    info = {};
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_HOST_APP_COMMAND, CN_COMMAND, NULL, &info));
    EXPECT_EQ(info.pTarget, &theApp);
    theApp.m_nAppCommands = 0;
    pFrame->SendMessage(WM_COMMAND, ID_HOST_APP_COMMAND, 0);
    EXPECT_EQ(theApp.m_nAppCommands, 1);

    info = {};
    EXPECT_FALSE(pFrame->OnCmdMsg(0x7FEE, CN_COMMAND, NULL, &info)) << "nobody handles it";

    CloseFrame(pFrame);
}

// Refuses the creation of the list view's window: the first child of an MDI
// child frame of the host.
LRESULT CALLBACK RefuseViewWindow(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND) {
        const CREATESTRUCTA* pcs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if ((pcs->style & WS_CHILD) && pcs->hwndParent != NULL
            && ::GetParent(pcs->hwndParent) == MainFrame()->m_hWndMDIClient)
            return 1;
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

TEST_F(ListFrame, FailsToOpenWhenTheViewCannotBeCreated) {
    HHOOK hHook = SetWindowsHookExA(WH_CBT, RefuseViewWindow, NULL, GetCurrentThreadId());
    CTrekoraFrame* pFrame = OpenListFrame();
    UnhookWindowsHookEx(hHook);

    EXPECT_EQ(pFrame, nullptr) << "Create1 returns FALSE";
    EXPECT_EQ(MainFrame()->MDIGetActive(), nullptr) << "no list frame is left behind";
}

} // namespace

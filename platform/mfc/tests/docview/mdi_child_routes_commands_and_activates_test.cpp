// An MDI child in an MDI frame, made as a plug-in's list frame makes itself:
// its view is created, activated and updated inside its own creation.
// Commands go to the view, then the child, then the main frame, then the
// application; each activation reaches the child once.
#include "docview_fixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_log;        // handlers reached and objects deleted, in order

class CRouteView : public CView
{
public:
    using CView::Create;
    int m_nActivations = 0;
protected:
    virtual ~CRouteView() { g_log.push_back("view deleted"); }
    virtual void OnDraw(CDC*) {}
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
    {
        if (bActivate)
            m_nActivations++;
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    afx_msg void OnCommand() { g_log.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteView, CView)
    ON_COMMAND(ID_ROUTE_ALL, OnCommand)
END_MESSAGE_MAP()

class CRouteChild : public CMDIChildWnd
{
public:
    explicit CRouteChild(BOOL bFailCreate = FALSE) : m_bFailCreate(bFailCreate) {}
    CRouteView* m_pView = NULL;
    int m_nActivations = 0;     // WM_MDIACTIVATE naming this window as activated
    int m_nDeactivations = 0;

protected:
    virtual ~CRouteChild() { g_log.push_back("child deleted"); }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MDIACTIVATE) {
            if ((HWND)lParam == m_hWnd)
                m_nActivations++;
            else
                m_nDeactivations++;
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (m_bFailCreate || CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_pView = new CRouteView;
        if (!m_pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 100),
                             this, AFX_IDW_PANE_FIRST, NULL))
            return -1;
        SetActiveView(m_pView, TRUE);
        InitialUpdateFrame(NULL, TRUE);
        return 0;
    }
    afx_msg void OnCommand() { g_log.push_back("child"); }

    BOOL m_bFailCreate;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteChild, CMDIChildWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_ROUTE_ALL, OnCommand)
    ON_COMMAND(ID_ROUTE_FRAMES, OnCommand)
END_MESSAGE_MAP()

class CRouteMainFrame : public CMDIFrameWnd
{
protected:
    afx_msg void OnCommand() { g_log.push_back("main"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_ROUTE_ALL, OnCommand)
    ON_COMMAND(ID_ROUTE_FRAMES, OnCommand)
    ON_COMMAND(ID_ROUTE_MAIN, OnCommand)
END_MESSAGE_MAP()

// The main frame lives across tests (a shown top-level window takes Wine a
// while to end without a window manager); each test closes its children.
class MdiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        theApp.m_log.clear();
        if (theApp.m_pMainWnd == NULL) {
            s_pMainFrame = new CRouteMainFrame;
            ASSERT_TRUE(s_pMainFrame->LoadFrame(IDR_MAINFRAME_TEST));
            theApp.m_pMainWnd = s_pMainFrame;
            s_pMainFrame->ShowWindow(SW_SHOW);
            s_pMainFrame->SetActiveWindow();
        }
        m_pMainFrame = s_pMainFrame;
    }
    void TearDown() override
    {
        CloseChildren();
    }

    void CloseChildren()
    {
        if (theApp.m_pMainWnd != NULL) {
            while (CMDIChildWnd* pChild = m_pMainFrame->MDIGetActive())
                pChild->MDIDestroy();
        }
        PumpMessages();
    }

    CRouteChild* CreateChild(LPCTSTR lpszTitle)
    {
        CRouteChild* pChild = new CRouteChild;
        if (!pChild->Create(NULL, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                            CFrameWnd::rectDefault, m_pMainFrame))
            return NULL;
        return pChild;
    }

    // Where a command sent to a window ends up: the handlers' names, the
    // application's last.
    std::vector<std::string> Route(HWND hWnd, UINT nID)
    {
        g_log.clear();
        theApp.m_log.clear();
        ::SendMessage(hWnd, WM_COMMAND, nID, 0);
        std::vector<std::string> route = g_log;
        route.insert(route.end(), theApp.m_log.begin(), theApp.m_log.end());
        return route;
    }

    static CRouteMainFrame* s_pMainFrame;
    CRouteMainFrame* m_pMainFrame = NULL;
};

CRouteMainFrame* MdiTest::s_pMainFrame = NULL;

TEST_F(MdiTest, MenuCommandsGoToViewThenChildThenMainFrameThenApplication)
{
    CRouteChild* pChild = CreateChild("List");
    ASSERT_NE(pChild, (CRouteChild*)NULL);
    ASSERT_EQ(m_pMainFrame->MDIGetActive(), pChild);

    struct Case { UINT nID; std::vector<std::string> expected; };
    const Case cases[] = {
        { ID_ROUTE_ALL, { "view" } },
        { ID_ROUTE_FRAMES, { "child" } },
        { ID_ROUTE_MAIN, { "main" } },
        { ID_ROUTE_APP, { "app" } },
        { ID_ROUTE_NONE, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Route(m_pMainFrame->m_hWnd, c.nID), c.expected) << c.nID;
}

TEST_F(MdiTest, ChildCommandsGoToViewFirst)
{
    // A popup menu owned by the child sends its commands to the child.
    CRouteChild* pChild = CreateChild("List");
    ASSERT_NE(pChild, (CRouteChild*)NULL);
    EXPECT_EQ(Route(pChild->m_hWnd, ID_ROUTE_ALL), std::vector<std::string>{ "view" });
    EXPECT_EQ(Route(pChild->m_hWnd, ID_ROUTE_FRAMES), std::vector<std::string>{ "child" });
    EXPECT_EQ(Route(pChild->m_hWnd, ID_ROUTE_APP), std::vector<std::string>{ "app" });
}

TEST_F(MdiTest, CommandsWithoutActiveChildGoToMainFrameThenApplication)
{
    EXPECT_EQ(Route(m_pMainFrame->m_hWnd, ID_ROUTE_ALL), std::vector<std::string>{ "main" });
    EXPECT_EQ(Route(m_pMainFrame->m_hWnd, ID_ROUTE_APP), std::vector<std::string>{ "app" });
}

// A menu about to open enables the commands that someone along the route
// handles and disables the others.
TEST_F(MdiTest, OpeningMenuEnablesOnlyHandledCommands)
{
    CRouteChild* pChild = CreateChild("List");
    ASSERT_NE(pChild, (CRouteChild*)NULL);
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    const UINT ids[] = { ID_ROUTE_ALL, ID_ROUTE_FRAMES, ID_ROUTE_MAIN, ID_ROUTE_APP, ID_ROUTE_NONE };
    for (UINT nID : ids)
        popup.AppendMenu(MF_STRING | MF_GRAYED, nID, "Command");
    m_pMainFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup.m_hMenu, 0);
    for (UINT nID : ids) {
        BOOL bGrayed = (popup.GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) != 0;
        EXPECT_EQ(bGrayed, nID == ID_ROUTE_NONE) << nID;
    }
    EXPECT_TRUE(g_log.empty());     // asking runs no handler
}

// A key pressed in the view: the main frame's accelerator turns it into its
// command, which the routing brings to the view.
TEST_F(MdiTest, MainFrameAcceleratorReachesTheActiveView)
{
    CRouteChild* pChild = CreateChild("List");
    ASSERT_NE(pChild, (CRouteChild*)NULL);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE keysControl[256];
    memcpy(keysControl, keys, sizeof keys);
    keysControl[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keysControl);

    MSG msg = { pChild->m_pView->m_hWnd, WM_KEYDOWN, 'R', 1 };
    g_log.clear();
    BOOL bTranslated = theApp.PreTranslateMessage(&msg);
    ::SetKeyboardState(keys);
    EXPECT_TRUE(bTranslated);
    EXPECT_EQ(g_log, std::vector<std::string>{ "view" });
}

TEST_F(MdiTest, ChildMadeInsideItsCreationIsShownActiveWithUpdatedView)
{
    CRouteChild* pChild = CreateChild("List");
    ASSERT_NE(pChild, (CRouteChild*)NULL);
    EXPECT_TRUE(pChild->IsWindowVisible());
    EXPECT_EQ(::GetParent(pChild->m_hWnd), m_pMainFrame->m_hWndMDIClient);
    EXPECT_EQ(pChild->GetMDIFrame(), m_pMainFrame);
    EXPECT_EQ(pChild->GetActiveView(), pChild->m_pView);
    EXPECT_EQ(pChild->m_pView->GetParentFrame(), pChild);
    EXPECT_EQ(pChild->m_pView->GetTopLevelFrame(), m_pMainFrame);
    EXPECT_EQ(pChild->m_nActivations, 1);
    EXPECT_EQ(m_pMainFrame->GetActiveFrame(), pChild);

    // The view fills the child.
    CRect rectClient, rectView;
    pChild->GetClientRect(&rectClient);
    pChild->m_pView->GetWindowRect(&rectView);
    EXPECT_EQ(rectView.Size(), rectClient.Size());
}

TEST_F(MdiTest, EachActivationReachesTheChildOnce)
{
    CRouteChild* pFirst = CreateChild("First");
    CRouteChild* pSecond = CreateChild("Second");
    ASSERT_NE(pFirst, (CRouteChild*)NULL);
    ASSERT_NE(pSecond, (CRouteChild*)NULL);
    EXPECT_EQ(pFirst->m_nActivations, 1);
    EXPECT_EQ(pSecond->m_nActivations, 1);
    EXPECT_EQ(pFirst->m_nDeactivations, 1);
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), pSecond);

    m_pMainFrame->MDIActivate(pFirst);
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), pFirst);
    EXPECT_EQ(pFirst->m_nActivations, 2);
    EXPECT_EQ(pSecond->m_nActivations, 1);

    // Activating the active child again is no new activation.
    m_pMainFrame->MDIActivate(pFirst);
    EXPECT_EQ(pFirst->m_nActivations, 2);

    pSecond->MDIActivate();
    EXPECT_EQ(pSecond->m_nActivations, 2);
    EXPECT_EQ(pFirst->m_nActivations, 2);
}

TEST_F(MdiTest, ChildWhoseCreationFailsIsDeletedAndCreateFails)
{
    CRouteChild* pChild = new CRouteChild(TRUE);
    EXPECT_FALSE(pChild->Create(NULL, "Broken", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                CFrameWnd::rectDefault, m_pMainFrame));
    EXPECT_EQ(g_log, std::vector<std::string>{ "child deleted" });
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), (CMDIChildWnd*)NULL);
}

class CLoggedFrame : public CFrameWnd
{
protected:
    virtual ~CLoggedFrame() { g_log.push_back("frame deleted"); }
};

// A frame that fails to be made is deleted once, by the layer, whichever
// step fails: the caller (an application's InitInstance) never deletes it.
TEST_F(MdiTest, FrameWhoseCreationFailsIsDeletedOnce)
{
    const struct { const char* pszWhat; LPCTSTR lpszClass; LPCTSTR lpszMenu; } cases[] = {
        { "menu that is not there", NULL, MAKEINTRESOURCE(999) },
        { "window class that is not there", "NoSuchWindowClass", NULL },
    };
    for (const auto& c : cases) {
        g_log.clear();
        CFrameWnd* pFrame = new CLoggedFrame;
        EXPECT_FALSE(pFrame->Create(c.lpszClass, "Broken", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                    NULL, c.lpszMenu)) << c.pszWhat;
        EXPECT_EQ(g_log, std::vector<std::string>{ "frame deleted" }) << c.pszWhat;
    }
}

// A child frame shows no menu: the id that GetMenu answers for a child
// window is never kept as its menu, so that a child whose id the MDI client
// changed meanwhile does not destroy a menu by that id when it ends.
TEST_F(MdiTest, ChildFramesKeepNoMenuOfTheirOwn)
{
    CRouteChild* pFirst = CreateChild("First");
    CRouteChild* pSecond = CreateChild("Second");
    ASSERT_NE(pSecond, (CRouteChild*)NULL);
    EXPECT_NE(::GetMenu(pFirst->m_hWnd), (HMENU)NULL);     // the child's id
    EXPECT_EQ(pFirst->m_hMenuDefault, (HMENU)NULL);
    EXPECT_EQ(pSecond->m_hMenuDefault, (HMENU)NULL);
    EXPECT_NE(m_pMainFrame->m_hMenuDefault, (HMENU)NULL);
}

TEST_F(MdiTest, ClosingChildDeletesViewThenChildAndActivatesTheNext)
{
    CRouteChild* pFirst = CreateChild("First");
    CRouteChild* pSecond = CreateChild("Second");
    ASSERT_NE(pSecond, (CRouteChild*)NULL);
    g_log.clear();
    HWND hWndSecond = pSecond->m_hWnd;
    ::SendMessage(hWndSecond, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hWndSecond));
    const std::vector<std::string> expected = { "view deleted", "child deleted" };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), pFirst);
}

TEST_F(MdiTest, ClosingMainFrameDeletesChildrenAndEndsTheMainWindow)
{
    ASSERT_NE(CreateChild("First"), (CRouteChild*)NULL);
    ::SendMessage(m_pMainFrame->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(theApp.m_pMainWnd, (CWnd*)NULL);
    const std::vector<std::string> expected = { "view deleted", "child deleted" };
    EXPECT_EQ(g_log, expected);
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));   // the main window's end
}

// What the frame's menu bar and windows are when the bar does not show the
// child's system menu: a bar that is no menu, one the child's maximizing
// left alone, or a frame that is minimized or not active.
std::string DescribeMenuBar(CMDIFrameWnd* pFrame)
{
    HMENU hBar = ::GetMenu(pFrame->m_hWnd);
    CRect rectClient;
    ::GetClientRect(pFrame->m_hWndMDIClient, &rectClient);
    CString strText;
    strText.Format("menu bar %p (a menu: %d, items: %d), frame %p minimized %d, active %p, "
                   "foreground %p, MDI client %dx%d",
                   hBar, ::IsMenu(hBar), ::GetMenuItemCount(hBar), pFrame->m_hWnd, pFrame->IsIconic(),
                   ::GetActiveWindow(), ::GetForegroundWindow(), rectClient.Width(), rectClient.Height());
    return (LPCTSTR)strText;
}

// Chooses an item of the maximized child's system menu (the child's icon at
// the left of the menu bar) as the menu does when a user picks it, mouse or
// keyboard: the item is highlighted, the menu posts WM_SYSCOMMAND with the
// item's command to the frame that tracks the bar, then closes.
void ChooseFromChildSystemMenu(CMDIFrameWnd* pFrame, UINT nCommand)
{
    HMENU hChildMenu = ::GetSubMenu(::GetMenu(pFrame->m_hWnd), 0);
    ASSERT_EQ(hChildMenu, ::GetSystemMenu(pFrame->MDIGetActive()->m_hWnd, FALSE)) << DescribeMenuBar(pFrame);
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(nCommand, MF_HILITE | MF_SYSMENU), (LPARAM)hChildMenu);
    pFrame->PostMessage(WM_SYSCOMMAND, nCommand, 0);
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    PumpMessages();
}

// The maximized child's system menu acts on the child, not on the MDI frame
// whose menu bar shows it.
TEST_F(MdiTest, MaximizedChildSystemMenuActsOnTheChild)
{
    enum Effect { kRestored, kMinimized, kClosed, kNextActive };
    const struct { const char* pszItem; UINT nCommand; Effect effect; } cases[] = {
        { "Restore", SC_RESTORE, kRestored },
        { "Minimize", SC_MINIMIZE, kMinimized },
        { "Close", SC_CLOSE, kClosed },
        { "Next", SC_NEXTWINDOW, kNextActive },
    };
    for (const auto& c : cases) {
        CRouteChild* pOther = CreateChild("Other");
        CRouteChild* pChild = CreateChild("List");
        ASSERT_NE(pChild, (CRouteChild*)NULL);
        HWND hWndChild = pChild->m_hWnd;
        pChild->ShowWindow(SW_SHOWMAXIMIZED);
        PumpMessages();
        ASSERT_TRUE(pChild->IsZoomed()) << c.pszItem;

        ChooseFromChildSystemMenu(m_pMainFrame, c.nCommand);

        EXPECT_FALSE(m_pMainFrame->IsIconic()) << c.pszItem;
        switch (c.effect) {
        case kRestored:
            EXPECT_FALSE(pChild->IsZoomed()) << c.pszItem;
            EXPECT_FALSE(pChild->IsIconic()) << c.pszItem;
            break;
        case kMinimized:
            EXPECT_TRUE(pChild->IsIconic()) << c.pszItem;
            break;
        case kClosed:
            EXPECT_FALSE(::IsWindow(hWndChild)) << c.pszItem;
            EXPECT_EQ(m_pMainFrame->MDIGetActive(), pOther) << c.pszItem;
            break;
        case kNextActive:
            EXPECT_EQ(m_pMainFrame->MDIGetActive(), pOther) << c.pszItem;
            break;
        }
        CloseChildren();
    }
}

} // namespace

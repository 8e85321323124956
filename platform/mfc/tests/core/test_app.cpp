// The application object: message loop with pre-translation and idle time,
// the end of the loop with the main window, message boxes, wait cursor.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <string>

#include "message_box_answer.h"

namespace {

// Both numbers lie in the WM_APP range (0x8005 and 0x8006), so no system message or standard
// control message shares them.
const UINT WM_TEST_QUIT = WM_APP + 5;
const UINT WM_TEST_EATEN = WM_APP + 6;

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("MFC core test") {}
    int m_nIdle = 0;
    CWnd* m_pQuitAtIdle = NULL;     // asked to quit once idle time has come
    // Run calls this while the queue is empty, for as long as it answers TRUE. The quit request
    // waits until the base class answers FALSE, so all idle work is done first; clearing the
    // pointer keeps the request to a single post.
    BOOL OnIdle(LONG lCount) override
    {
        m_nIdle++;
        BOOL bMore = CWinApp::OnIdle(lCount);
        if (!bMore && m_pQuitAtIdle != NULL) {
            m_pQuitAtIdle->PostMessage(WM_TEST_QUIT);
            m_pQuitAtIdle = NULL;
        }
        return bMore;
    }
};

// Has to be a global: the framework records the application object in its constructor, and
// AfxGetApp() returns that record.
CTestApp theApp;

class AppEnvironment : public ::testing::Environment
{
public:
    // Runs once before the first test. ASSERT_TRUE makes a failed framework start a fatal failure
    // here rather than a puzzling one in a later window test.
    void SetUp() override { ASSERT_TRUE(AfxWinInit(GetModuleHandle(NULL), NULL, (LPTSTR)"", SW_SHOW)); }
};

// Registered during static initialisation, before the tests are run. Google Test takes ownership
// of the environment and deletes it.
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

class CMainWnd : public CWnd
{
public:
    int m_nQuitRequests = 0;
protected:
    // Destroying the window from its own handler is sound because the object lives on the test's
    // stack and does not delete itself with its window.
    afx_msg LRESULT OnTestQuit(WPARAM, LPARAM)
    {
        m_nQuitRequests++;
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
    ON_MESSAGE(WM_TEST_QUIT, OnTestQuit)
END_MESSAGE_MAP()

// Eats WM_TEST_EATEN before it is dispatched.
class CFilterWnd : public CWnd
{
public:
    int m_nPreTranslated = 0;
    int m_nDispatched = 0;
    // Only messages taken from the queue by the loop pass through here; sent ones go straight to
    // the window procedure. TRUE tells the loop to skip dispatching, so OnEaten is not reached.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_TEST_EATEN)
            return FALSE;
        m_nPreTranslated++;
        return TRUE;
    }
protected:
    afx_msg LRESULT OnEaten(WPARAM, LPARAM) { m_nDispatched++; return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterWnd, CWnd)
    ON_MESSAGE(WM_TEST_EATEN, OnEaten)
END_MESSAGE_MAP()

TEST(Application, RunsUntilTheMainWindowIsDestroyed)
{
    EXPECT_STREQ("MFC core test", theApp.m_pszAppName);
    EXPECT_EQ(&theApp, AfxGetApp());
    CMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL));
    CFilterWnd child;
    ASSERT_TRUE(child.Create(NULL, "child", WS_CHILD, CRect(0, 0, 10, 10), &main, 1));
    theApp.m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());
    theApp.m_nIdle = 0;
    theApp.m_pQuitAtIdle = &main;
    // Posted before the loop starts, so Run finds it first and idle time comes only after it.
    child.PostMessage(WM_TEST_EATEN);

    // The sequence is: the eaten message, OnIdle(0) answering TRUE, OnIdle(1) answering FALSE and
    // posting the quit request, then OnTestQuit destroying the main window. That makes two idle
    // calls and exit code 0.
    EXPECT_EQ(0, theApp.Run());
    EXPECT_EQ(1, main.m_nQuitRequests);
    EXPECT_EQ(1, child.m_nPreTranslated);
    EXPECT_EQ(0, child.m_nDispatched);
    EXPECT_EQ(2, theApp.m_nIdle) << "idle time: command updates, then temporary objects";
    EXPECT_EQ(nullptr, theApp.m_pMainWnd) << "the main window's end ends the loop";
    EXPECT_EQ(nullptr, main.m_hWnd);
}


TEST(Application, MessageBoxesCarryTheApplicationName)
{
    CMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL));
    theApp.m_pMainWnd = &main;
    {
        // The braces end one answer before the next begins. Both use s_pCurrent, which the
        // destructor clears, so overlapping answers would disturb each other.
        MessageBoxAnswer answer(IDNO);
        EXPECT_EQ(IDNO, AfxMessageBox("Load the new list?", MB_YESNO));
        EXPECT_EQ("MFC core test", answer.strCaption);
        EXPECT_EQ("Load the new list?", answer.strText);
        EXPECT_EQ(main.m_hWnd, answer.hWndOwner);
    }
    {
        MessageBoxAnswer answer(IDOK);
        EXPECT_EQ(IDOK, main.MessageBox("From the window"));
        EXPECT_EQ("MFC core test", answer.strCaption);
        EXPECT_EQ(main.m_hWnd, answer.hWndOwner);
    }
    theApp.m_pMainWnd = NULL;
    main.DestroyWindow();
    MSG msg;
    // Takes out a WM_QUIT that may have been posted; left in the thread's queue, it would end the
    // next test's message loop at once.
    PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
}

POINT Middle(const RECT& rect)
{
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

// Halving odd sizes rounds, so a centred box may be one pixel off: a width of 101 gives 50, not
// 50.5.
void ExpectNear(POINT expected, POINT actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1);
    EXPECT_NEAR(expected.y, actual.y, 1);
}

// Boxes shown through MFC open in the middle of their owner, which for a
// child window is its top-level window, and stay inside the work area; with
// no owner to be seen they open in the middle of the work area.
TEST(Application, MessageBoxesAreCentredOnTheirOwner)
{
    RECT rcWork;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0));
    CMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              rcWork.left + 20, rcWork.top + 30, 500, 400, NULL, NULL));
    CWnd child;
    // Its middle is about (325, 225) in the main window, whose own middle is (250, 200), so a box
    // centred on the child instead of the top-level window would be noticed.
    ASSERT_TRUE(child.Create(NULL, "child", WS_CHILD | WS_VISIBLE, CRect(300, 200, 350, 250), &main, 1));
    theApp.m_pMainWnd = &main;
    CRect rcMain;
    main.GetWindowRect(&rcMain);
    {
        SCOPED_TRACE("AfxMessageBox");
        MessageBoxAnswer answer(IDOK);
        AfxMessageBox("From the application");
        ExpectNear(Middle(rcMain), Middle(answer.rcBox));
    }
    for (CWnd* pWnd : { (CWnd*)&main, &child }) {
        SCOPED_TRACE(pWnd == &main ? "the main window's" : "a child window's");
        MessageBoxAnswer answer(IDOK);
        pWnd->MessageBox("From a window");
        ExpectNear(Middle(rcMain), Middle(answer.rcBox));
    }
    {
        SCOPED_TRACE("an owner mostly off the screen");
        // The window is 500 by 400, so its middle lands 200 pixels left of the work area and 150
        // above it. A box centred there would start outside, and is expected in the top left
        // corner instead.
        main.SetWindowPos(NULL, rcWork.left - 450, rcWork.top - 350, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        MessageBoxAnswer answer(IDOK);
        AfxMessageBox("From the application");
        EXPECT_EQ(rcWork.left, answer.rcBox.left);
        EXPECT_EQ(rcWork.top, answer.rcBox.top);
    }
    {
        SCOPED_TRACE("a hidden owner");
        // The owner is still mostly off the screen, so a box that used its position would not land
        // in the middle of the work area.
        main.ShowWindow(SW_HIDE);
        MessageBoxAnswer answer(IDOK);
        AfxMessageBox("From the application");
        ExpectNear(Middle(rcWork), Middle(answer.rcBox));
    }
    theApp.m_pMainWnd = NULL;
    main.DestroyWindow();
    MSG msg;
    PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(Application, WaitCursorsNest)
{
    CCmdTarget target;
    target.BeginWaitCursor();
    target.BeginWaitCursor();
    // The count is kept in the application object, so calls through different command targets add
    // up.
    EXPECT_EQ(2, theApp.m_nWaitCursorCount);
    EXPECT_EQ(LoadCursor(NULL, IDC_WAIT), GetCursor());
    target.EndWaitCursor();
    target.EndWaitCursor();
    EXPECT_EQ(0, theApp.m_nWaitCursorCount);
    // The count has to stop at zero: at -1, the next BeginWaitCursor would only bring it back to
    // 0.
    target.EndWaitCursor();
    EXPECT_EQ(0, theApp.m_nWaitCursorCount) << "an extra end is ignored";
}

TEST(Application, ExitCommandIsRoutedToTheApplication)
{
    // With a handler info passed in, OnCmdMsg only records which object would handle the command.
    // Nothing is executed, so the application does not exit here.
    AFX_CMDHANDLERINFO info = { NULL, NULL };
    EXPECT_TRUE(theApp.OnCmdMsg(ID_APP_EXIT, CN_COMMAND, NULL, &info));
    EXPECT_EQ(&theApp, info.pTarget);
}

} // namespace

// Handle maps, subclassing, creation and destruction, and the current
// message of nested window procedures, against real windows.
#include <afxwin.h>
#include <afxpriv.h>
#include <gtest/gtest.h>

namespace {

// Numbers from WM_APP up are free for an application's own use and do not collide with system
// messages.
const UINT WM_TEST_OUTER = WM_APP + 10;
const UINT WM_TEST_INNER = WM_APP + 11;

// Counts what reaches it through its message map and its overridables.
class CProbeWnd : public CWnd
{
public:
    int m_nChars = 0;
    int m_nPostNcDestroy = 0;
    int m_nPreSubclass = 0;
    BOOL m_bFailCreate = FALSE;
    // Has to be set before WM_TEST_OUTER is sent, as OnOuter uses it without a check.
    CWnd* m_pPeer = NULL;
    UINT m_nSeenInside = 0;
    UINT m_nSeenAfterInner = 0;
    // Receives the lParam of the current message as read after the inner send.
    LRESULT m_lDefaultAfterInner = 0;

protected:
    void PreSubclassWindow() override { m_nPreSubclass++; }
    // Only counts and does not delete the object, since the tests keep their probes on the stack.
    void PostNcDestroy() override { m_nPostNcDestroy++; }
    // Returning -1 from WM_CREATE makes Windows destroy the new window and fail the creation.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) { return m_bFailCreate ? -1 : CWnd::OnCreate(lpcs); }
    // Passing the character on to the base class is what lets it reach the window's original
    // procedure.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { m_nChars++; CWnd::OnChar(nChar, nRepCnt, nFlags); }
    // The order matters: the current message is read only after the nested send has returned, when
    // a record shared between calls would still describe WM_TEST_INNER.
    afx_msg LRESULT OnOuter(WPARAM, LPARAM)
    {
        m_pPeer->SendMessage(WM_TEST_INNER, 5, 6);
        m_nSeenAfterInner = GetCurrentMessage()->message;
        m_lDefaultAfterInner = GetCurrentMessage()->lParam;
        return 0;
    }
    afx_msg LRESULT OnInner(WPARAM, LPARAM)
    {
        m_nSeenInside = GetCurrentMessage()->message;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_MESSAGE(WM_TEST_OUTER, OnOuter)
    ON_MESSAGE(WM_TEST_INNER, OnInner)
END_MESSAGE_MAP()

HWND CreateRawEdit(HWND hWndParent = NULL)
{
    // Created directly through the Windows API, so no library object belongs to the window. A
    // child style needs a parent, hence the popup style without one.
    return CreateWindowA("EDIT", "raw", hWndParent ? WS_CHILD : WS_POPUP, 0, 0, 100, 20, hWndParent, NULL, NULL, NULL);
}

LPCTSTR ProbeClass()
{
    // The library makes up the class name from the arguments, so repeated calls give the same
    // class.
    return AfxRegisterWndClass(0);
}

TEST(HandleMaps, RawWindowsGetOneTemporaryObjectUntilIdleTime)
{
    HWND hWnd = CreateRawEdit();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    // A second lookup finds the temporary object in the map and does not create another.
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));

    // Releasing the last lock deletes the temporary objects, as idle time would. pTemp is invalid
    // from here on, so only the raw handle is used.
    AfxLockTempMaps();
    EXPECT_TRUE(AfxUnlockTempMaps());
    EXPECT_TRUE(IsWindow(hWnd)) << "deleting a temporary object leaves its window alone";
    // Looking a window up must not subclass it, so it still has the procedure of its class.
    EXPECT_EQ((LONG_PTR)GetClassLongPtrA(hWnd, GCLP_WNDPROC), GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    DestroyWindow(hWnd);
}

// Temporary objects of every kind of handle are deleted without deleting
// the object the handle stands for.
TEST(HandleMaps, TemporaryObjectsOfEveryKindLeaveTheirHandlesAlone)
{
    HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
    HMENU hMenu = CreatePopupMenu();
    HDC hDC = CreateCompatibleDC(NULL);
    CGdiObject* pBrush = CGdiObject::FromHandle(hBrush);
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    CDC* pDC = CDC::FromHandle(hDC);
    ASSERT_NE(nullptr, pBrush);
    EXPECT_EQ(hBrush, pBrush->m_hObject);
    EXPECT_EQ(pMenu, CMenu::FromHandle(hMenu));
    EXPECT_EQ(hDC, pDC->GetSafeHdc());
    // The three object pointers are invalid after this pair of calls. The handles remain, and the
    // test has to release them itself.
    AfxLockTempMaps();
    AfxUnlockTempMaps();
    EXPECT_EQ((DWORD)OBJ_BRUSH, GetObjectType(hBrush));
    EXPECT_TRUE(IsMenu(hMenu));
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(hDC));
    DeleteDC(hDC);
    DestroyMenu(hMenu);
    DeleteObject(hBrush);
}

TEST(HandleMaps, SafeHandlesOfNullObjectsAreNull)
{
    // With volatile the compiler must read each pointer at run time and cannot rely on the null it
    // was initialised with.
    CWnd* volatile pWnd = NULL;
    CMenu* volatile pMenu = NULL;
    CDC* volatile pDC = NULL;
    CGdiObject* volatile pObject = NULL;
    EXPECT_EQ(nullptr, pWnd->GetSafeHwnd());
    EXPECT_EQ(nullptr, pMenu->GetSafeHmenu());
    EXPECT_EQ(nullptr, pDC->GetSafeHdc());
    EXPECT_EQ(nullptr, pObject->GetSafeHandle());
    CProbeWnd popup;
    EXPECT_TRUE(popup.CreateEx(0, ProbeClass(), "popup", WS_POPUP, CRect(0, 0, 20, 20), pWnd, 0));
    // For a popup window GetParent reports the owner, so null shows that the null pWnd was taken
    // as no owner.
    EXPECT_EQ(nullptr, ::GetParent(popup.m_hWnd));
}

TEST(HandleMaps, AttachDetachMakeAndEndThePermanentObject)
{
    HWND hWnd = CreateRawEdit();
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    // The permanent object takes precedence, so no temporary one is made for this window.
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    CWnd other;
    EXPECT_FALSE(other.Attach(hWnd)) << "one permanent object per window";
    // Gives the handle back and breaks the link, so the destructor of wnd no longer destroys the
    // window and the test does it.
    EXPECT_EQ(hWnd, wnd.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    DestroyWindow(hWnd);
}

TEST(HandleMaps, SubclassRoutesMessagesAndKeepsTheOriginalProcedure)
{
    HWND hWnd = CreateRawEdit();
    // Read before subclassing, to be compared with what UnsubclassWindow puts back.
    WNDPROC pfnEdit = (WNDPROC)GetWindowLongPtr(hWnd, GWLP_WNDPROC);
    CProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(hWnd));
    EXPECT_EQ(1, probe.m_nPreSubclass);
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    // The library's window procedure answers this query with 1.
    EXPECT_EQ(1, SendMessage(hWnd, WM_QUERYAFXWNDPROC, 0, 0));

    // The caret of a new edit control is at the start, so the character lands before "raw".
    SendMessage(hWnd, WM_CHAR, 'a', 0);
    EXPECT_EQ(1, probe.m_nChars);
    char sz[16] = {};
    GetWindowTextA(hWnd, sz, sizeof sz);
    EXPECT_STREQ("araw", sz) << "default processing reaches the edit control's own procedure";

    EXPECT_EQ(hWnd, probe.UnsubclassWindow());
    EXPECT_EQ((LONG_PTR)pfnEdit, GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    SendMessage(hWnd, WM_CHAR, 'b', 0);
    // The second character no longer passes through the probe, so the count stays at 1.
    EXPECT_EQ(1, probe.m_nChars);
    DestroyWindow(hWnd);
}

// A procedure that another party put in place stays in the chain below
// the library's subclassing, and is back in place after unsubclassing.
WNDPROC g_pfnForeignNext = NULL;
int g_nForeignChars = 0;

// Counts characters and hands every message on, so g_pfnForeignNext must hold the procedure it
// replaced before any message arrives.
LRESULT CALLBACK ForeignProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_CHAR)
        g_nForeignChars++;
    return CallWindowProcA(g_pfnForeignNext, hWnd, nMsg, wParam, lParam);
}

TEST(HandleMaps, SubclassingStacksOnAForeignProcedure)
{
    HWND hWnd = CreateRawEdit();
    g_pfnForeignNext = (WNDPROC)SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)ForeignProc);
    g_nForeignChars = 0;
    CProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(hWnd));
    SendMessage(hWnd, WM_CHAR, 'x', 0);
    EXPECT_EQ(1, probe.m_nChars);
    // One character is counted at both levels: it goes from the probe to ForeignProc and from
    // there to the edit control.
    EXPECT_EQ(1, g_nForeignChars);
    probe.UnsubclassWindow();
    EXPECT_EQ((LONG_PTR)ForeignProc, GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    ASSERT_TRUE(probe.SubclassWindow(hWnd)) << "the same object binds again";
    SendMessage(hWnd, WM_CHAR, 'y', 0);
    EXPECT_EQ(2, probe.m_nChars);
    EXPECT_EQ(2, g_nForeignChars);
    char sz[16] = {};
    GetWindowTextA(hWnd, sz, sizeof sz);
    EXPECT_STREQ("xyraw", sz);
    // Destroyed through the Windows API and not through the probe, yet the object lets go of its
    // handle as the window ends.
    DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, probe.m_hWnd);
}

TEST(HandleMaps, SubclassDlgItemBindsTheChildById)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, ProbeClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    // For a child window the menu argument carries the control id, here 55.
    HWND hEdit = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, (HMENU)55, NULL, NULL);
    CProbeWnd child;
    ASSERT_TRUE(child.SubclassDlgItem(55, &parent));
    EXPECT_EQ(hEdit, child.m_hWnd);
    // The parent has no control 56, so there is nothing to bind.
    EXPECT_FALSE(child.SubclassDlgItem(56, &parent));
    // Windows destroys the children along with their parent, so the child object learns of it only
    // through its own messages.
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, child.m_hWnd) << "the child's destruction detached its object";
    EXPECT_EQ(1, child.m_nPostNcDestroy);
}

TEST(Creation, DestroyingTheWindowDetachesAndRestoresTheProcedure)
{
    CProbeWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, "EDIT", "x", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
    // Saved because m_hWnd is cleared by the destruction, while the checks below still need the
    // old handle.
    HWND hWnd = probe.m_hWnd;
    EXPECT_EQ(&probe, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(1, probe.m_nPreSubclass);
    EXPECT_TRUE(probe.DestroyWindow());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, probe.m_hWnd);
    EXPECT_EQ(1, probe.m_nPostNcDestroy);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(Creation, FailedCreateReturnsFalseAfterCleanUp)
{
    CProbeWnd probe;
    probe.m_bFailCreate = TRUE;
    EXPECT_FALSE(probe.CreateEx(0, ProbeClass(), "x", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
    EXPECT_EQ(nullptr, probe.m_hWnd);
    EXPECT_EQ(1, probe.m_nPostNcDestroy);
    CProbeWnd missing;
    // The class is not registered, so no window and no messages ever exist. The final cleanup has
    // to come from the creation call itself.
    EXPECT_FALSE(missing.CreateEx(0, "NoSuchClass.MfcCore", "x", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
    EXPECT_EQ(1, missing.m_nPostNcDestroy) << "a window that never existed is cleaned up too";
}

TEST(Creation, DestructorDestroysAnAttachedWindow)
{
    HWND hWnd;
    {
        // The inner scope runs the destructor before the checks, and hWnd outlives it.
        CProbeWnd probe;
        ASSERT_TRUE(probe.CreateEx(0, ProbeClass(), "x", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
        hWnd = probe.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// A handler that sends a message to another window sees its own message
// again afterwards: the record of the current message is per call.
TEST(CurrentMessage, NestedWindowProceduresSeeTheirOwnMessage)
{
    CProbeWnd outer, inner;
    ASSERT_TRUE(outer.CreateEx(0, ProbeClass(), "outer", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
    ASSERT_TRUE(inner.CreateEx(0, ProbeClass(), "inner", WS_POPUP, 0, 0, 50, 20, NULL, NULL));
    outer.m_pPeer = &inner;
    // The outer message carries lParam 2 and the inner one 6. Expecting 2 afterwards shows that
    // the outer record was put back after the nested call.
    outer.SendMessage(WM_TEST_OUTER, 1, 2);
    EXPECT_EQ(WM_TEST_INNER, inner.m_nSeenInside);
    EXPECT_EQ(WM_TEST_OUTER, outer.m_nSeenAfterInner);
    EXPECT_EQ(2, outer.m_lDefaultAfterInner);
    EXPECT_EQ(nullptr, AfxGetThreadState()->m_lastSentMsg.hwnd) << "restored after the outermost message";
}

TEST(Operations, WindowOperationsActOnTheWindow)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, ProbeClass(), "title", WS_POPUP, 10, 20, 200, 100, NULL, NULL));
    CString strText;
    parent.GetWindowText(strText);
    EXPECT_STREQ("title", strText);
    CRect rect;
    parent.GetClientRect(&rect);
    // A plain popup has no border or caption, so the client area is as wide as the window.
    EXPECT_EQ(200, rect.Width());
    HWND hEdit = CreateWindowA("EDIT", "child text", WS_CHILD | WS_TABSTOP, 0, 0, 50, 20, parent.m_hWnd, (HMENU)7, NULL, NULL);
    CWnd* pEdit = parent.GetDlgItem(7);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(hEdit, pEdit->m_hWnd);
    // The parent has a permanent object, so that very object is returned and not a temporary one.
    EXPECT_EQ(&parent, pEdit->GetParent());
    EXPECT_EQ(7, pEdit->GetDlgCtrlID());
    parent.GetDlgItemText(7, strText);
    EXPECT_STREQ("child text", strText);
    // The first argument lists styles to remove, here none. The result is true because the style
    // really changed.
    EXPECT_TRUE(parent.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(parent.GetStyle() & WS_BORDER);
    // The edit control has only a temporary object. It is found again because nothing has cleared
    // the temporary maps since GetDlgItem.
    EXPECT_EQ(pEdit, parent.GetDescendantWindow(7));
    // The interval of 100 seconds is far longer than the test, so the timer is stopped before it
    // can fire.
    EXPECT_EQ(1, parent.SetTimer(1, 100000));
    EXPECT_TRUE(parent.KillTimer(1));
}

} // namespace

// Message maps against real windows: window messages, commands, command
// user interface, and the reflection of notifications, owner-draw and colour
// messages to the control that sent them.
#include <afxwin.h>
#include <gtest/gtest.h>

namespace {

const UINT IDC_COMBO = 101;
const UINT IDC_BUTTON = 102;
const UINT ID_CMD_ENABLED = 2001;
const UINT ID_CMD_DISABLED = 2002;
const UINT WM_TEST_PLAIN = WM_APP + 1;
// The number is assigned by Windows at run time, from 0xC000 upwards, so it is no compile-time
// constant. ON_REGISTERED_MESSAGE therefore refers to this variable, which must outlive the
// message map.
const UINT WM_TEST_REGISTERED = RegisterWindowMessageA("MfcCoreTest.Registered");

// A combo box that reflects CBN_SELCHANGE to itself; m_bHandled is what
// its _EX handler answers.
class CReflectingCombo : public CComboBox
{
public:
    BOOL m_bHandled = FALSE;
    int m_nReflected = 0;
    int m_nDropDown = 0;
    int m_nMeasure = 0, m_nDraw = 0, m_nCompare = 0, m_nDelete = 0;
    // Owned by the control because CtlColor hands out only its handle; the brush has to exist as
    // long as somebody may paint with it.
    CBrush m_brush;

    CReflectingCombo() { m_brush.CreateSolidBrush(RGB(1, 2, 3)); }

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        m_nMeasure++;
        lpMeasureItemStruct->itemHeight = 17;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { m_nDraw++; }
    // Compares the stored numbers themselves, as the items have no strings: 30 against 10 gives 1,
    // 10 against 20 gives -1. Comparing instead of subtracting avoids wrap-around, since item data
    // is unsigned.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override
    {
        m_nCompare++;
        return lpCompareItemStruct->itemData1 < lpCompareItemStruct->itemData2 ? -1
             : lpCompareItemStruct->itemData1 > lpCompareItemStruct->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) override { m_nDelete++; }

protected:
    afx_msg BOOL OnSelChangeReflect() { m_nReflected++; return m_bHandled; }
    afx_msg void OnDropDownReflect() { m_nDropDown++; }
    // A brush is an answer for the edit part only. NULL means no answer, and the message goes on
    // to the parent's processing.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) { return nCtlColor == CTLCOLOR_EDIT ? (HBRUSH)m_brush : NULL; }
    DECLARE_MESSAGE_MAP()
};

// The _EX entry passes the handler's BOOL on to decide whether the parent sees the notification;
// the plain entry has no such result and always claims it.
BEGIN_MESSAGE_MAP(CReflectingCombo, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChangeReflect)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDownReflect)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class COwnerDrawButton : public CButton
{
public:
    int m_nDraw = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { m_nDraw++; }
};

// Records what reaches the parent. A counter that stays at 0 is as telling as one that rises,
// because reflected notifications and disabled commands must not arrive here.
class CTestParent : public CWnd
{
public:
    int m_nSelChange = 0, m_nDropDown = 0, m_nClicked = 0;
    int m_nEnabledCmd = 0, m_nDisabledCmd = 0;
    // The size starts at -1, so a WM_SIZE that brought zeros could be told from none at all.
    int m_nSize = 0, m_cx = -1, m_cy = -1;
    int m_nCreate = 0, m_nNcCreate = 0;
    LPARAM m_lPlain = 0, m_lRegistered = 0;
    UINT_PTR m_nTimer = 0;
    UINT m_nChar = 0, m_nRepCnt = 0, m_nKeyFlags = 0;
    CPoint m_ptUp;
    UINT m_nUpFlags = 0;
    CWnd* m_pOldFocus = NULL;

    BOOL CreateTestWindow()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL);
    }

protected:
    // The base class's answer must be passed on: -1 from WM_CREATE, or FALSE from WM_NCCREATE,
    // makes the creation of the window fail.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) { m_nCreate++; return CWnd::OnCreate(lpcs); }
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs) { m_nNcCreate++; return CWnd::OnNcCreate(lpcs); }
    afx_msg void OnSize(UINT nType, int cx, int cy) { m_nSize++; m_cx = cx; m_cy = cy; CWnd::OnSize(nType, cx, cy); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_nTimer = nIDEvent; }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { m_nChar = nChar; m_nRepCnt = nRepCnt; m_nKeyFlags = nFlags; }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { m_nUpFlags = nFlags; m_ptUp = point; }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { m_pOldFocus = pOldWnd; }
    afx_msg void OnSelChange() { m_nSelChange++; }
    afx_msg void OnDropDown() { m_nDropDown++; }
    afx_msg void OnClicked() { m_nClicked++; }
    afx_msg void OnEnabledCmd() { m_nEnabledCmd++; }
    afx_msg void OnDisabledCmd() { m_nDisabledCmd++; }
    // Greys the menu item and also blocks the command itself, because the state is asked for
    // before a menu command is routed.
    afx_msg void OnUpdateDisabledCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // The answers 11 here and 22 below differ, so the sender can tell which handler ran and that
    // its result came back.
    afx_msg LRESULT OnPlain(WPARAM, LPARAM lParam) { m_lPlain = lParam; return 11; }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM lParam) { m_lRegistered = lParam; return 22; }
    DECLARE_MESSAGE_MAP()
};

// The notification entries for IDC_COMBO come into play only when the combo box has not kept the
// notification for itself.
BEGIN_MESSAGE_MAP(CTestParent, CWnd)
    ON_WM_CREATE()
    ON_WM_NCCREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_CBN_SELCHANGE(IDC_COMBO, OnSelChange)
    ON_CBN_DROPDOWN(IDC_COMBO, OnDropDown)
    ON_BN_CLICKED(IDC_BUTTON, OnClicked)
    ON_COMMAND(ID_CMD_ENABLED, OnEnabledCmd)
    ON_COMMAND(ID_CMD_DISABLED, OnDisabledCmd)
    ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, OnUpdateDisabledCmd)
    ON_MESSAGE(WM_TEST_PLAIN, OnPlain)
    ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
END_MESSAGE_MAP()

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_parent.CreateTestWindow()); }
    void TearDown() override { m_parent.DestroyWindow(); }

    // A failed assertion in here leaves only this helper, not the test that called it.
    void CreateCombo(DWORD dwStyle)
    {
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | dwStyle, CRect(10, 10, 200, 200), &m_parent, IDC_COMBO));
    }
    // Builds the message a control sends to its parent: code in the high word, ID in the low word,
    // window in lParam. For the combo box, ID 101, and CBN_SELCHANGE, 1, wParam is 0x00010065.
    // Sending it directly gives an exact count without user input.
    LRESULT SendNotification(CWnd& control, UINT nCode)
    {
        return m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), nCode), (LPARAM)control.m_hWnd);
    }

    CTestParent m_parent;
    CReflectingCombo m_combo;
};

TEST_F(DispatchTest, CreationMessagesReachTheObject)
{
    EXPECT_EQ(1, m_parent.m_nNcCreate);
    EXPECT_EQ(1, m_parent.m_nCreate);
    // The permanent map is asked because FromHandle would create a temporary object if none were
    // attached.
    EXPECT_EQ(&m_parent, CWnd::FromHandlePermanent(m_parent.m_hWnd));
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), GetWindowLongPtr(m_parent.m_hWnd, GWLP_WNDPROC));
}

TEST_F(DispatchTest, WindowMessagesCrackTheirParameters)
{
    // Only the message is sent and the window keeps its size. Width is the low word and height the
    // high word.
    m_parent.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    EXPECT_EQ(123, m_parent.m_cx);
    EXPECT_EQ(45, m_parent.m_cy);
    m_parent.SendMessage(WM_TIMER, 200, 0);
    EXPECT_EQ(200u, m_parent.m_nTimer);
    // The low word holds the repeat count, 3, and the high word the flags, 0x150; the handler gets
    // them as separate arguments.
    m_parent.SendMessage(WM_KEYDOWN, VK_DOWN, MAKELPARAM(3, 0x150));
    EXPECT_EQ((UINT)VK_DOWN, m_parent.m_nChar);
    EXPECT_EQ(3u, m_parent.m_nRepCnt);
    EXPECT_EQ(0x150u, m_parent.m_nKeyFlags);
    // In its 16-bit word, -5 is 0xFFFB. It has to be sign-extended, or the handler would see
    // 65531; such coordinates occur when the mouse is captured.
    m_parent.SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(-5, 40));
    EXPECT_EQ((UINT)MK_SHIFT, m_parent.m_nUpFlags);
    EXPECT_EQ(CPoint(-5, 40), m_parent.m_ptUp);
    // The window names itself as the one losing the focus, so the expected object is already known
    // to the framework.
    m_parent.SendMessage(WM_SETFOCUS, (WPARAM)m_parent.m_hWnd, 0);
    EXPECT_EQ(&m_parent, m_parent.m_pOldFocus) << "window handles arrive as their objects";
    EXPECT_EQ(11, m_parent.SendMessage(WM_TEST_PLAIN, 0, 77));
    EXPECT_EQ(77, m_parent.m_lPlain);
    EXPECT_EQ(22, m_parent.SendMessage(WM_TEST_REGISTERED, 0, 88));
    EXPECT_EQ(88, m_parent.m_lRegistered);
}

// A reflected _EX handler that returns FALSE lets the parent handle the
// notification too; TRUE keeps it; a plain reflected handler always keeps it.
TEST_F(DispatchTest, ReflectedNotificationsReachParentOnlyWhenUnhandled)
{
    CreateCombo(CBS_DROPDOWNLIST);
    struct Case { BOOL bHandled; int nParentSees; } cases[] = { { FALSE, 1 }, { TRUE, 0 } };
    for (const Case& c : cases) {
        m_combo.m_bHandled = c.bHandled;
        // Both counters restart for each case, so the expected 1 or 0 belongs to this one
        // notification.
        m_combo.m_nReflected = 0;
        m_parent.m_nSelChange = 0;
        SendNotification(m_combo, CBN_SELCHANGE);
        EXPECT_EQ(1, m_combo.m_nReflected) << "handled " << c.bHandled;
        EXPECT_EQ(c.nParentSees, m_parent.m_nSelChange) << "handled " << c.bHandled;
    }
    SendNotification(m_combo, CBN_DROPDOWN);
    EXPECT_EQ(1, m_combo.m_nDropDown);
    EXPECT_EQ(0, m_parent.m_nDropDown);
}

TEST_F(DispatchTest, NotificationsOfControlsWithoutObjectsReachParent)
{
    // Made through the Windows API, so no CWnd is attached and there is no object to reflect to;
    // the notification must go to the parent's own map.
    HWND hButton = CreateWindowA("BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20, m_parent.m_hWnd,
                                 (HMENU)(UINT_PTR)IDC_BUTTON, NULL, NULL);
    ASSERT_NE(nullptr, hButton);
    // BM_CLICK makes the button itself send BN_CLICKED, so this takes the real path and not an
    // imitated message.
    SendMessage(hButton, BM_CLICK, 0, 0);
    EXPECT_EQ(1, m_parent.m_nClicked);
}

TEST_F(DispatchTest, OwnerDrawMessagesReachComboVirtuals)
{
    // Without CBS_HASSTRINGS an owner-drawn combo box keeps the pointer given to AddString as item
    // data. CBS_SORT makes it ask for comparisons while inserting.
    CreateCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT);
    // The measuring message arrives before Create returns, so the object must be bound to its
    // window early in creation.
    EXPECT_GE(m_combo.m_nMeasure, 1);   // during creation
    m_combo.AddString((LPCTSTR)(UINT_PTR)30);
    m_combo.AddString((LPCTSTR)(UINT_PTR)10);
    m_combo.AddString((LPCTSTR)(UINT_PTR)20);
    EXPECT_GE(m_combo.m_nCompare, 1);
    // Added as 30, 10, 20 and sorted by CompareItem to 10, 20, 30, so index 0 holds 10 and index 2
    // holds 30.
    EXPECT_EQ(10u, m_combo.GetItemData(0));
    EXPECT_EQ(30u, m_combo.GetItemData(2));
    m_combo.SetCurSel(0);
    // A child of a hidden window is not painted, so the parent must be shown before drawing can be
    // counted; it is shown without taking the activation.
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    m_combo.RedrawWindow();
    EXPECT_GE(m_combo.m_nDraw, 1);
    // Removes the middle item, 20. The count is read while the window still exists, as destroying
    // it sends a delete message for each remaining item.
    m_combo.DeleteString(1);
    EXPECT_EQ(1, m_combo.m_nDelete);
}

TEST_F(DispatchTest, OwnerDrawButtonDrawsThroughReflection)
{
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &m_parent, IDC_BUTTON));
    m_parent.ShowWindow(SW_SHOWNOACTIVATE);
    // RedrawWindow's default flags invalidate and update at once, so painting is over before the
    // count is read.
    button.RedrawWindow();
    EXPECT_GE(button.m_nDraw, 1);
}

// The control's reflected colour handler answers for the kinds it colours;
// for the others (NULL) the parent's default processing decides.
TEST_F(DispatchTest, ColourMessagesAreReflectedToTheControl)
{
    CreateCombo(CBS_DROPDOWN);
    HDC hDC = ::GetDC(m_combo.m_hWnd);
    LRESULT hbrEdit = m_parent.SendMessage(WM_CTLCOLOREDIT, (WPARAM)hDC, (LPARAM)m_combo.m_hWnd);
    LRESULT hbrList = m_parent.SendMessage(WM_CTLCOLORLISTBOX, (WPARAM)hDC, (LPARAM)m_combo.m_hWnd);
    // The same message without the message maps gives the brush to expect when the control's
    // handler answers NULL.
    LRESULT hbrDefault = ::DefWindowProc(m_parent.m_hWnd, WM_CTLCOLORLISTBOX, (WPARAM)hDC, (LPARAM)m_combo.m_hWnd);
    ::ReleaseDC(m_combo.m_hWnd, hDC);
    EXPECT_EQ((LRESULT)(HBRUSH)m_combo.m_brush, hbrEdit);
    EXPECT_EQ(hbrDefault, hbrList);
}

TEST_F(DispatchTest, MenuCommandsRouteUnlessTheirUserInterfaceIsDisabled)
{
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_ENABLED, 0), 0);
    // An lParam of 0 marks a command from a menu, not from a control. Its update handler disables
    // it, so OnDisabledCmd must not run.
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_DISABLED, 0), 0);
    EXPECT_EQ(1, m_parent.m_nEnabledCmd);
    EXPECT_EQ(0, m_parent.m_nDisabledCmd);

    AFX_CMDHANDLERINFO info = { NULL, NULL };
    // Passing a handler info turns the call into a lookup: the target is reported but OnEnabledCmd
    // is not called.
    EXPECT_TRUE(m_parent.OnCmdMsg(ID_CMD_ENABLED, CN_COMMAND, NULL, &info));
    EXPECT_EQ(&m_parent, info.pTarget);
    EXPECT_EQ(1, m_parent.m_nEnabledCmd);   // only looked up
    EXPECT_FALSE(m_parent.OnCmdMsg(4242, CN_COMMAND, NULL, &info));
}

TEST_F(DispatchTest, CommandUserInterfaceUpdatesMenuItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_CMD_ENABLED, "Enabled");
    menu.AppendMenu(MF_STRING, ID_CMD_DISABLED, "Disabled");
    menu.AppendMenu(MF_STRING, 4242, "No handler");
    for (UINT i = 0; i < menu.GetMenuItemCount(); i++) {
        // A new object for each item, so that an enable made for one does not count as made for
        // the next.
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = i;
        state.m_nIndexMax = menu.GetMenuItemCount();
        state.m_nID = menu.GetMenuItemID(i);
        // TRUE disables an item that has no command handler, as with 4242. The first item has one
        // and stays enabled; the second is greyed by its update handler.
        state.DoUpdate(&m_parent, TRUE);
    }
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    CString strText;
    menu.GetMenuString(0, strText, MF_BYPOSITION);
    EXPECT_STREQ("Enabled", strText);
}

} // namespace

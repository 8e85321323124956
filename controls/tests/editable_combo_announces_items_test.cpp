// The editable combo box's keyboard on a real drop-down combo box in a
// dialog: Enter and leaving the control add the typed text, Ctrl+Delete in
// the open list deletes the highlighted item, each announced to the parent
// with the registered messages (control id in the low word of wParam, the
// index in the high word, the text in lParam); Tab, the dialog code and
// resizing of the edit field.
#include "ComboTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// CBS_SORT decides the indices the tests expect: the set-up items lie as "10M" at 0, "2M" at 1 and
// "6M" at 2, whatever the order of adding.
const DWORD kEditStyle = CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

class EditableComboTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        CreateCombo(m_combo, kEditStyle);
        for (const char* pszItem : { "10M", "2M", "6M" })
            m_combo.AddItem(pszItem);
        m_hWndEdit = EditOf(m_combo);
        ASSERT_NE(m_hWndEdit, nullptr);
        // The edit asks for its colours when it paints: the control hooks it then.
        ::RedrawWindow(m_hWndEdit, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        // Creating, filling and painting the control may already have sent messages to the host,
        // so each test starts with an empty record.
        m_host.m_messages.clear();
    }

    // The record is cleared last because taking the focus and changing the text notify the parent
    // too; what remains afterwards comes from the test's own action.
    void TypeAndFocus(const char* pszText)
    {
        ::SetFocus(m_hWndEdit);
        ::SetWindowTextA(m_hWndEdit, pszText);
        m_host.m_messages.clear();
    }

    // Sent straight to the edit field, so the key is handled before this returns and the result is
    // the edit procedure's own: 0 means consumed. No message loop is involved, hence no WM_CHAR
    // follows.
    LRESULT KeyDown(WPARAM nKey)
    {
        return ::SendMessage(m_hWndEdit, WM_KEYDOWN, nKey, 1);
    }

    static WPARAM Param(int nIndex) { return MAKEWPARAM(kComboId, nIndex); }

    CEditableComboBox m_combo{ TRUE, FALSE };
    HWND m_hWndEdit = NULL;
};

TEST(RegisteredMessages, AreTheNumbersOfTheirNames)
{
    // Windows gives the same number for the same name within a session, so registering the name
    // again must yield the value the control uses.
    EXPECT_EQ(WM_ACB_ITEMADDED, RegisterWindowMessageA("WM_ACB_ITEMADDED"));
    EXPECT_EQ(WM_ACB_ITEMDELETED, RegisterWindowMessageA("WM_ACB_ITEMDELETED"));
    EXPECT_NE(WM_ACB_ITEMADDED, WM_ACB_ITEMDELETED);
}

TEST_F(EditableComboTest, EnterAddsTheTypedTextAndAnnouncesItWithoutSelecting)
{
    TypeAndFocus("70CM");
    EXPECT_EQ(KeyDown(VK_RETURN), 0);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "10M", "2M", "6M", "70CM" }));
    ASSERT_EQ(m_host.Registered().size(), 1u);
    const CHostMessage msg = m_host.Registered()[0];
    EXPECT_EQ(msg.nMsg, WM_ACB_ITEMADDED);
    // "70CM" sorts behind "6M", which makes its index 3.
    EXPECT_EQ(msg.wParam, Param(3));
    EXPECT_EQ(msg.strText, "70CM");
    // Enter leaves the list without a selection, unlike leaving the control, which selects the
    // added item.
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
}

TEST_F(EditableComboTest, EnterWithAPresentOrEmptyTextAnnouncesNothing)
{
    for (const char* pszText : { "2M", "" }) {
        TypeAndFocus(pszText);
        EXPECT_EQ(KeyDown(VK_RETURN), 0) << "consumed all the same";
        EXPECT_EQ(m_combo.GetCount(), 3);
        EXPECT_TRUE(m_host.Registered().empty()) << pszText;
    }
}

TEST_F(EditableComboTest, LeavingTheControlAddsSelectsAndAnnouncesTheText)
{
    TypeAndFocus("23CM");
    // Moving the focus sends WM_KILLFOCUS to the edit field before the call returns, so the item
    // is already in the list on the next line.
    m_host.GetDlgItem(CComboHostWnd::kButtonId)->SetFocus();
    // The index is looked up, with -1 to search from the top, because sorting decides where the
    // new text lands.
    const int nIndex = m_combo.FindStringExact(-1, "23CM");
    ASSERT_NE(nIndex, CB_ERR);
    EXPECT_EQ(m_combo.GetCurSel(), nIndex);
    ASSERT_EQ(m_host.Registered().size(), 1u);
    EXPECT_EQ(m_host.Registered()[0].nMsg, WM_ACB_ITEMADDED);
    EXPECT_EQ(m_host.Registered()[0].wParam, Param(nIndex));
    EXPECT_EQ(m_host.Registered()[0].strText, "23CM");
    const std::vector<UINT> codes = m_host.NotificationsFrom(kComboId);
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_KILLFOCUS), codes.end())
        << "the parent still gets the notification";
}

TEST_F(EditableComboTest, CtrlDeleteInTheOpenListDeletesTheHighlightedItem)
{
    m_combo.SetCurSel(0);                   // "10M" shown in the field
    HWND hWndList = DropDown(m_combo);
    ::SendMessage(hWndList, LB_SETCURSEL, 2, 0);
    ::SetFocus(m_hWndEdit);
    // Opening the list and moving the focus notify the host as well; only the deletion may be
    // counted below.
    m_host.m_messages.clear();
    {
        // The inner block limits the held Ctrl key to this one key press.
        CKeysHeld ctrl({ VK_CONTROL });
        EXPECT_EQ(KeyDown(VK_DELETE), 0);
    }
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "10M", "2M" }));
    EXPECT_EQ(m_combo.GetCurSel(), 0) << "the selection is kept by its text";
    ASSERT_EQ(m_host.Registered().size(), 1u);
    EXPECT_EQ(m_host.Registered()[0].nMsg, WM_ACB_ITEMDELETED);
    // The index is the one the item had before its deletion; afterwards the list holds only
    // indices 0 and 1.
    EXPECT_EQ(m_host.Registered()[0].wParam, Param(2));
    EXPECT_EQ(m_host.Registered()[0].strText, "6M");
    m_combo.ShowDropDown(FALSE);
}

// Each half meets one of the two conditions: first the list is open without Ctrl, then Ctrl is
// held with the list closed. Neither may delete or announce anything.
TEST_F(EditableComboTest, DeleteWithoutCtrlOrWithTheListClosedDeletesNoItem)
{
    HWND hWndList = DropDown(m_combo);
    ::SendMessage(hWndList, LB_SETCURSEL, 1, 0);
    ::SetFocus(m_hWndEdit);
    KeyDown(VK_DELETE);
    m_combo.ShowDropDown(FALSE);
    {
        CKeysHeld ctrl({ VK_CONTROL });
        KeyDown(VK_DELETE);
    }
    EXPECT_EQ(m_combo.GetCount(), 3);
    EXPECT_TRUE(m_host.Registered().empty());
}

TEST_F(EditableComboTest, EditWantsAllKeysWhileFocusedAndClosed)
{
    ::SetFocus(m_hWndEdit);
    // With this answer the dialog manager leaves keys such as Enter and Tab to the edit field
    // instead of using them for default button and navigation.
    EXPECT_EQ(::SendMessage(m_hWndEdit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    DropDown(m_combo);
    EXPECT_NE(::SendMessage(m_hWndEdit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    m_combo.ShowDropDown(FALSE);
}

TEST_F(EditableComboTest, TabMovesTheFocusToTheNextTabStopOfTheDialog)
{
    CWnd* pButton = m_host.GetDlgItem(CComboHostWnd::kButtonId);
    ::SetFocus(m_hWndEdit);
    // A sent message bypasses the dialog manager's key handling, so the focus can move only
    // because the control moves it.
    KeyDown(VK_TAB);
    EXPECT_EQ(::GetFocus(), pButton->GetSafeHwnd());
    ::SetFocus(m_hWndEdit);
    {
        CKeysHeld shift({ VK_SHIFT });
        KeyDown(VK_TAB);
    }
    EXPECT_EQ(::GetFocus(), pButton->GetSafeHwnd()) << "the only other tab stop, backwards";
}

TEST_F(EditableComboTest, ResizingLeavesTheEditTextUnselected)
{
    ::SetWindowTextA(m_hWndEdit, "2M");
    ::SendMessage(m_hWndEdit, EM_SETSEL, 0, -1);
    // The whole text was selected, 0 to 2 for "2M"; the focus goes elsewhere first so that the
    // resizing is checked on a field the user is not editing.
    m_host.GetDlgItem(CComboHostWnd::kButtonId)->SetFocus();
    m_combo.SetWindowPos(NULL, 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
    DWORD nStart = 0, nEnd = 0;
    ::SendMessage(m_hWndEdit, EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
    EXPECT_EQ(nStart, nEnd);
    EXPECT_EQ(WindowTextOf(m_hWndEdit), "2M");
}

}  // namespace

// The check-list combo box on real combo boxes in a dialog: its caption
// (the checked texts joined by the user's list separator and one space),
// when the caption is rebuilt, the selection field's height, its keys, the
// reflected notifications that still reach the parent, the drop-down
// list's selection changes that never reach the combo box, and the checks
// typed into an edit field.
#include "ComboTestSupport.h"

namespace {

using Texts = std::vector<std::string>;
using Checks = std::vector<int>;

// The order is that of a text sort, which compares character by character and so puts "10M" before
// "2M". An index into this array is therefore also the item's index in a sorted list.
const char* const kBands[] = { "10M", "2M", "6M", "70CM" };     // in list order

class CheckComboTest : public ComboTest
{
protected:
    // AddItem leaves what it adds checked, so a test starts with four checked items. The messages
    // are cleared last, so that notifications sent while creating and filling do not count in the
    // tests.
    void Create(DWORD dwStyle)
    {
        CreateCombo(m_combo, dwStyle);
        for (const char* pszBand : kBands)
            m_combo.AddItem(pszBand);
        m_host.m_messages.clear();
    }

    void SetChecks(const Checks& checks)
    {
        for (size_t i = 0; i < checks.size(); ++i)
            m_combo.SetCheck((int)i, checks[i]);
    }

    void TypeIntoEdit(const char* pszText)
    {
        // Selecting the whole text makes the first character replace it; otherwise the typed list
        // would mix with the caption already there. The cast to BYTE keeps a character above 127
        // from being sign-extended into wParam.
        HWND hWndEdit = EditOf(m_combo);
        ::SetFocus(hWndEdit);
        ::SendMessage(hWndEdit, EM_SETSEL, 0, -1);
        for (const char* p = pszText; *p != '\0'; ++p)
            ::SendMessage(hWndEdit, WM_CHAR, (BYTE)*p, 1);
    }

    CTestCheckCombo m_combo;
};

TEST_F(CheckComboTest, CaptionJoinsTheCheckedTextsWithTheSeparatorAndOneSpace)
{
    struct Case { const char* pszLocale; Checks checks; const char* pszCaption; };
    // Checks go by list index: { 1, 0, 1, 1 } leaves out item 1, "2M". In the last row the locale
    // value is a blank, of which trimming leaves nothing, so the comma takes its place.
    const Case cases[] = {
        { ",", { 0, 0, 0, 0 }, "" },
        { ",", { 0, 1, 0, 0 }, "2M" },
        { ",", { 1, 0, 1, 1 }, "10M, 6M, 70CM" },
        { ",", { 1, 1, 1, 1 }, "10M, 2M, 6M, 70CM" },
        { ";", { 1, 0, 1, 1 }, "10M; 6M; 70CM" },
        { ";", { 1, 1, 1, 1 }, "10M; 2M; 6M; 70CM" },
        { " ", { 1, 1, 0, 0 }, "10M, 2M" },
    };
    // The drop-down list style draws the caption (its window text reads
    // the selected item); the edit styles show it in the edit field.
    for (DWORD dwStyle : { kBandListStyle, kEditListStyle }) {
        Create(dwStyle);
        for (const Case& c : cases) {
            // The separator has to be in place before the checks change: the caption is a stored
            // text and would keep the separator it was built with.
            CListSeparatorOverride separator(c.pszLocale);
            SetChecks(c.checks);
            EXPECT_EQ(m_combo.Caption(), c.pszCaption);
            if (dwStyle == kEditListStyle) {
                EXPECT_EQ(WindowTextOf(EditOf(m_combo)), c.pszCaption);
            }
        }
        // The same object is created again for the next style, so its window has to go first.
        m_combo.DestroyWindow();
    }
}

TEST_F(CheckComboTest, SetCheckStoresTheStateAndFailsForAMissingItem)
{
    Create(kBandListStyle);
    EXPECT_EQ(m_combo.SetCheck(1, 0), 1);
    // A value other than 0 and 1 is stored as it is and counts as checked, so "6M" stays in the
    // caption. The result 1 means success, not the new state.
    EXPECT_EQ(m_combo.SetCheck(2, 5), 1);
    EXPECT_EQ(m_combo.GetItemData(2), 5u);
    EXPECT_EQ(m_combo.Caption(), "10M, 6M, 70CM");
    // Index 4 is one past the last of the four items.
    EXPECT_EQ(m_combo.SetCheck(4, 0), CB_ERR);
    EXPECT_EQ(m_combo.Caption(), "10M, 6M, 70CM");
    EXPECT_TRUE(m_host.NotificationsFrom(kComboId).empty()) << "no notification for the drop-down list style";
}

TEST_F(CheckComboTest, EditStyleAnnouncesOnlyACaptionThatChanged)
{
    Create(kEditListStyle);
    m_combo.SetCheck(0, 0);
    // The second call changes nothing: the caption is "2M, 6M, 70CM" before and after it, so two
    // calls make one CBN_EDITCHANGE.
    m_combo.SetCheck(0, 0);
    const std::vector<UINT> codes = m_host.NotificationsFrom(kComboId);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), (UINT)CBN_EDITCHANGE), 1);
}

TEST_F(CheckComboTest, RefillingKeepsTheOldCaptionUntilTheDropDownOpens)
{
    Create(kBandListStyle);
    SetChecks({ 0, 1, 0, 0 });
    m_combo.ResetContent();
    for (const char* pszBand : { "23CM", "6M" })
        m_combo.AddItem(pszBand);
    // Neither ResetContent nor AddItem rebuilds the caption, so it still names an item that is
    // gone. Opening builds it from the new items, which AddItem has checked.
    EXPECT_EQ(m_combo.Caption(), "2M");
    DropDown(m_combo);
    EXPECT_EQ(m_combo.Caption(), "23CM, 6M");
    m_combo.ShowDropDown(FALSE);

    // What the list view does at the end of a load: shown at once, and
    // asked for as the control's text.
    m_combo.ResetContent();
    m_combo.AddItem("10M");
    m_combo.ShowCaption(FALSE);
    EXPECT_EQ(m_combo.Caption(), "10M");
    EXPECT_EQ(WindowTextOf(m_combo.GetSafeHwnd()), "10M");
}

TEST_F(CheckComboTest, SelectionFieldIsNineDialogUnitsHighCreatedOrBound)
{
    // Read back as the combo box answers for that height.
    RECT rect = { 0, 0, 0, 9 };
    ::MapDialogRect(m_host.GetSafeHwnd(), &rect);
    // A plain combo box of the same style is given the same height. Its answer may differ from the
    // pixels set, so the expected value comes from it and not from rect.
    CComboBox reference;
    ASSERT_TRUE(reference.Create(kBandListStyle | WS_CHILD, CRect(0, 0, 100, 100), &m_host, 1099));
    const int nDefault = reference.GetItemHeight(-1);
    reference.SetItemHeight(-1, rect.bottom);
    const int nExpected = reference.GetItemHeight(-1);
    // Were the default height the same, the comparisons below would pass even if the control set
    // nothing.
    ASSERT_NE(nExpected, nDefault);

    Create(kBandListStyle);
    EXPECT_EQ(m_combo.GetItemHeight(-1), nExpected);

    CComboHostWnd dialog;
    ASSERT_TRUE(dialog.CreateHost(0, kBandListStyle));
    CTestCheckCombo bound;
    // Subclassing attaches to a control that the dialog has already created, so the height must be
    // set on this path as well as in Create.
    ASSERT_TRUE(bound.SubclassDlgItem(CComboHostWnd::kBoundId, &dialog));
    EXPECT_EQ(bound.GetItemHeight(-1), nExpected);
    // The child control goes with the dialog, so MFC has detached both objects before their
    // destructors run.
    dialog.DestroyWindow();
}

TEST_F(CheckComboTest, DialogUnitsFollowTheDialogOrTheSystemBaseUnits)
{
    RECT rect = { 0, 0, 0, 9 };
    ::MapDialogRect(m_host.GetSafeHwnd(), &rect);
    EXPECT_EQ(CDlgUnitConverter(&m_host).VertToPixels(9), rect.bottom);
    // A vertical dialog unit is an eighth of the base height: with a base height of 16, 9 units
    // are 9 * 16 / 8 = 18 pixels.
    const int nSystem = ::MulDiv(9, HIWORD(::GetDialogBaseUnits()), 8);
    EXPECT_EQ(CDlgUnitConverter(NULL).VertToPixels(9), nSystem);
    // A window that is no dialog cannot map dialog units.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(CDlgUnitConverter(&plain).VertToPixels(9), nSystem);
    plain.DestroyWindow();
}

TEST_F(CheckComboTest, DownOpensTheClosedControlWithoutMovingTheSelection)
{
    Create(kBandListStyle);
    m_combo.SetCurSel(2);
    ::SetFocus(m_combo.GetSafeHwnd());
    m_combo.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(m_combo.GetCurSel(), 1) << "Up moves as in any combo box";
    EXPECT_FALSE(m_combo.GetDroppedState());
    m_combo.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_TRUE(m_combo.GetDroppedState());
    // While this flag is set, the open list answers that nothing is selected. Clearing it lets
    // GetCurSel give the real index, still 1 and not the 2 an ordinary Down would reach.
    m_combo.m_bHideSel = FALSE;
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    m_combo.ShowDropDown(FALSE);
}

TEST_F(CheckComboTest, ParentGetsTheReflectedNotificationsAndCloseUpFirst)
{
    Create(kBandListStyle);
    DropDown(m_combo);
    m_combo.ShowDropDown(FALSE);
    const std::vector<UINT> codes = m_host.NotificationsFrom(kComboId);
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_DROPDOWN), codes.end());
    // The parent's handlers run in this order.
    EXPECT_EQ(m_host.m_closeUps, std::vector<UINT>({ CCBN_CLOSEUP, CBN_CLOSEUP }));
}

TEST_F(CheckComboTest, ListSelectionChangesNeverReachTheComboBox)
{
    Create(kBandListStyle);
    HWND hWndList = DropDown(m_combo);
    // Opening has itself sent notifications such as CBN_DROPDOWN, which would fail the check for
    // an empty log below.
    m_host.m_messages.clear();
    m_combo.SendMessage(WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), (LPARAM)hWndList);
    EXPECT_TRUE(m_combo.GetDroppedState()) << "the combo box would have closed its list";
    EXPECT_TRUE(m_host.NotificationsFrom(kComboId).empty()) << "nor told its parent";
    m_combo.ShowDropDown(FALSE);
}

TEST_F(CheckComboTest, TypedListChecksExactlyThoseItemsWhateverTheCase)
{
    for (const char* pszLocale : { ",", ";" }) {
        CListSeparatorOverride separator(pszLocale);
        Create(kEditListStyle);
        CString strTyped;
        // With ";" this gives "70cm; 2m; unknown". Items 3 and 1 match despite their case, "10M"
        // and "6M" lose their checks, and the unknown piece adds no item.
        strTyped.Format("70cm%s 2m%s unknown", pszLocale, pszLocale);
        TypeIntoEdit(strTyped);
        EXPECT_EQ(ItemChecks(m_combo), Checks({ 0, 1, 0, 1 })) << pszLocale;
        m_combo.DestroyWindow();
    }
}

TEST_F(CheckComboTest, EditKeysOpenCloseAndToggleWithCtrlSpace)
{
    CListSeparatorOverride separator(",");
    Create(kEditListStyle);
    HWND hWndEdit = EditOf(m_combo);
    TypeIntoEdit("2M, 70CM");
    EXPECT_EQ(::SendMessage(hWndEdit, WM_KEYDOWN, VK_DOWN, 1), 0);
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 0, 1, 0, 1 })) << "opening reads the typed list";
    ::UpdateWindow(DropListOf(m_combo));
    PointAtItem(DropListOf(m_combo), 2);
    {
        // Ctrl is held for this scope only, because the blank sent after it must arrive as a plain
        // one.
        CKeysHeld ctrl({ VK_CONTROL });
        EXPECT_EQ(::SendMessage(hWndEdit, WM_CHAR, ' ', 1), 0);
    }
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 0, 1, 1, 1 }));
    EXPECT_EQ(WindowTextOf(hWndEdit), "2M, 6M, 70CM") << "the caption, not a typed blank";
    ::SendMessage(hWndEdit, WM_CHAR, ' ', 1);
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 0, 1, 1, 1 })) << "a plain space is text";
    // The blank makes 12 characters 13. Comparing the length leaves open where in the text the
    // caret stood.
    EXPECT_EQ(WindowTextOf(hWndEdit).size(), strlen("2M, 6M, 70CM ")) << "a plain space is text";
    ::SendMessage(hWndEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(m_combo.GetDroppedState());
}

}  // namespace

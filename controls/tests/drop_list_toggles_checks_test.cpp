// The check-list combo box's open drop-down list with real mouse clicks and
// keys through the system's input queue: each click (the second of a
// double-click too) or space on a highlighted item toggles one item, the parent hears CBN_SELCHANGE per toggle with the caption already
// updated, the list stays open, and it answers LB_GETCURSEL with "none".
// Also a picture of the open list with some bands checked, taken through
// Wine's screen DC (band-list-open.bmp beside the test).
#include "ComboTestSupport.h"

#include <cstdio>

namespace {

using Checks = std::vector<int>;

const char* const kBands[] = { "10M", "2M", "6M", "70CM", "23CM", "1.25M" };

class DropListTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        CreateCombo(m_combo);
        for (const char* pszBand : kBands)
            m_combo.AddItem(pszBand);
        m_combo.SetFocus();
        m_hWndList = DropDown(m_combo);
        ASSERT_TRUE(m_combo.GetDroppedState());
        m_host.m_messages.clear();
        m_host.m_pWatched = &m_combo;
    }

    void TearDown() override
    {
        m_combo.ShowDropDown(FALSE);
        m_host.m_pWatched = NULL;
        ComboTest::TearDown();
    }

    POINT ItemPoint(int nIndex, int nQuarter = 2)
    {
        return user_input::ListItemPoint(m_hWndList, nIndex, nQuarter);
    }

    int SelChanges() const
    {
        const std::vector<UINT> codes = m_host.NotificationsFrom(kComboId);
        return (int)std::count(codes.begin(), codes.end(), (UINT)CBN_SELCHANGE);
    }

    CTestCheckCombo m_combo;
    HWND m_hWndList = NULL;
};

TEST_F(DropListTest, ClicksToggleItemsWhileTheListStaysOpen)
{
    CListSeparatorOverride separator(",");
    // List order: 1.25M, 10M, 23CM, 2M, 6M, 70CM.
    struct Step { int nItem; Checks checks; const char* pszCaption; };
    const Step steps[] = {
        { 1, { 1, 0, 1, 1, 1, 1 }, "1.25M, 23CM, 2M, 6M, 70CM" },
        { 3, { 1, 0, 1, 0, 1, 1 }, "1.25M, 23CM, 6M, 70CM" },
        { 5, { 1, 0, 1, 0, 1, 0 }, "1.25M, 23CM, 6M" },
        { 5, { 1, 0, 1, 0, 1, 1 }, "1.25M, 23CM, 6M, 70CM" },
    };
    int nExpectedSelChanges = 0;
    for (const Step& step : steps) {
        // Each click at another place: two at one place make a double-click.
        ASSERT_TRUE(user_input::ClickAt(ItemPoint(step.nItem, nExpectedSelChanges % 2 == 0 ? 3 : 1)));
        EXPECT_EQ(ItemChecks(m_combo), step.checks) << step.nItem;
        EXPECT_EQ(m_combo.Caption(), step.pszCaption);
        EXPECT_EQ(SelChanges(), ++nExpectedSelChanges);
        ASSERT_FALSE(m_host.m_statesAtSelChange.empty());
        EXPECT_EQ(m_host.m_statesAtSelChange.back(), step.checks) << "the parent reads the new states";
        EXPECT_TRUE(m_combo.GetDroppedState()) << "the list stays open";
        EXPECT_TRUE(::IsWindowVisible(m_hWndList));
    }
}

TEST_F(DropListTest, DoubleClickTogglesTwice)
{
    ASSERT_TRUE(user_input::DoubleClickAt(ItemPoint(3)));
    EXPECT_EQ(ItemChecks(m_combo), Checks(6, 1));
    EXPECT_EQ(SelChanges(), 2);
    EXPECT_TRUE(m_combo.GetDroppedState()) << "the list stays open";
}

TEST_F(DropListTest, SpaceTogglesTheHighlightedItem)
{
    PointAtItem(m_hWndList, 2);
    ASSERT_TRUE(user_input::PressKey(VK_SPACE));
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 1, 1, 0, 1, 1, 1 }));
    EXPECT_EQ(SelChanges(), 1);
    EXPECT_TRUE(m_combo.GetDroppedState());
    ASSERT_TRUE(user_input::PressKey(VK_SPACE));
    EXPECT_EQ(ItemChecks(m_combo), Checks(6, 1));
    EXPECT_EQ(SelChanges(), 2);
}

TEST_F(DropListTest, SpaceWithoutAHighlightedItemChangesNothingButNotifies)
{
    ::SendMessage(m_hWndList, LB_SETCURSEL, (WPARAM)-1, 0);
    ::SendMessage(m_hWndList, WM_CHAR, ' ', 1);
    EXPECT_EQ(ItemChecks(m_combo), Checks(6, 1));
    EXPECT_EQ(SelChanges(), 1);
}

// Opened from the keyboard, the list highlights nothing, whatever it answers
// as its current item; an item the user moved to in an earlier opening
// does not count.
TEST_F(DropListTest, SpaceRightAfterAKeyboardOpeningChangesNothing)
{
    RECT rect;
    m_combo.GetWindowRect(&rect);
    for (WORD nOpenKey : { VK_DOWN, VK_F4 }) {
        // Away from where the list appears, which would highlight an item.
        ::SetCursorPos(rect.right + 40, rect.top - 20);
        ASSERT_TRUE(user_input::PressKey(VK_DOWN));
        ASSERT_TRUE(user_input::PressKey(VK_ESCAPE));
        ASSERT_FALSE(m_combo.GetDroppedState());
        ASSERT_TRUE(user_input::PressKey(nOpenKey));
        ASSERT_TRUE(m_combo.GetDroppedState()) << nOpenKey;
        m_host.m_messages.clear();
        ::SendMessage(m_hWndList, LB_SETCURSEL, 0, 0);     // as Wine answers
        ASSERT_TRUE(user_input::PressKey(VK_SPACE));
        EXPECT_EQ(ItemChecks(m_combo), Checks(6, 1)) << nOpenKey;
        EXPECT_EQ(SelChanges(), 1);
    }
}

TEST_F(DropListTest, ListHidesItsSelectionExceptFromGetRealCurSel)
{
    ::SendMessage(m_hWndList, LB_SETCURSEL, 4, 0);
    EXPECT_EQ(::SendMessage(m_hWndList, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(m_combo.GetRealCurSel(), 4);
    EXPECT_TRUE(m_combo.m_bHideSel) << "restored after the query";
}

TEST_F(DropListTest, ClickOutsideTheListClosesItWithoutToggling)
{
    RECT rect;
    ::GetWindowRect(m_hWndList, &rect);
    ASSERT_TRUE(user_input::ClickAt({ rect.right + 40, rect.bottom + 40 }));
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(ItemChecks(m_combo), Checks(6, 1));
    EXPECT_EQ(SelChanges(), 0);
}

TEST_F(DropListTest, ButtonUpRebuildsTheCaptionFromTheStates)
{
    CListSeparatorOverride separator(",");
    m_combo.SetItemData(0, 0);              // behind the caption's back
    EXPECT_EQ(m_combo.Caption(), "1.25M, 10M, 23CM, 2M, 6M, 70CM");
    ::SendMessage(m_hWndList, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(m_combo.Caption(), "10M, 23CM, 2M, 6M, 70CM");
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 0, 1, 1, 1, 1, 1 }));
}

// A hook on the list older than the control's: it sees what the control
// passes on to the list's own procedure.
class CPassedOn : public CMsgHook
{
public:
    std::vector<UINT> m_chars;
    int m_nButtonDowns = 0;

    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_CHAR)
            m_chars.push_back((UINT)wParam);
        if (nMsg == WM_LBUTTONDOWN)
            ++m_nButtonDowns;
        return CMsgHook::WindowProc(hWnd, nMsg, wParam, lParam);
    }
};

TEST_F(ComboTest, ListGetsEscapeButNeitherSpaceNorClicksOnItems)
{
    CTestCheckCombo combo;
    CreateCombo(combo);
    for (const char* pszBand : kBands)
        combo.AddItem(pszBand);
    CPassedOn passedOn;
    ASSERT_TRUE(passedOn.HookWindow(DropListOf(combo)));
    HWND hWndList = DropDown(combo);

    PointAtItem(hWndList, 0);
    ::SendMessage(hWndList, WM_CHAR, ' ', 1);
    POINT point = user_input::ListItemPoint(hWndList, 1);
    ::ScreenToClient(hWndList, &point);
    ::SendMessage(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(ItemChecks(combo), Checks({ 0, 0, 1, 1, 1, 1 }));
    EXPECT_TRUE(passedOn.m_chars.empty());
    EXPECT_EQ(passedOn.m_nButtonDowns, 0);

    ::SendMessage(hWndList, WM_CHAR, 27, 1);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(passedOn.m_chars, std::vector<UINT>({ 27 }));
    passedOn.HookWindow(NULL);
}

// The whole picture of the open list; a checked box holds more dark pixels
// than an empty one, which has its frame.
TEST_F(DropListTest, OpenListShowsACheckBoxPerItem)
{
    m_combo.SetCheck(1, 0);
    m_combo.SetCheck(3, 0);
    ::RedrawWindow(m_hWndList, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessages();

    RECT rectCombo, rectList;
    m_combo.GetWindowRect(&rectCombo);
    ::GetWindowRect(m_hWndList, &rectList);
    RECT rectShot;
    ::UnionRect(&rectShot, &rectCombo, &rectList);
    const CScreenShot shot(rectShot);
    shot.Save("band-list-open.bmp");

    const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
    auto inkInBox = [&](int nItem, int nDarkness) {
        RECT rectItem;
        ::SendMessage(m_hWndList, LB_GETITEMRECT, nItem, (LPARAM)&rectItem);
        POINT origin = { 0, 0 };
        ::ClientToScreen(m_hWndList, &origin);
        const int nBoxWidth = rectItem.bottom - rectItem.top;
        int nInk = 0;
        for (int y = rectItem.top + 1; y < rectItem.bottom - 1; ++y) {
            for (int x = 0; x < nBoxWidth; ++x) {
                COLORREF color = shot.At(origin.x + x - rectShot.left, origin.y + y - rectShot.top);
                if (color != crWindow && GetRValue(color) + GetGValue(color) + GetBValue(color) < nDarkness)
                    ++nInk;
            }
        }
        return nInk;
    };
    const int kAnyInk = 3 * 256, kDark = 200;
    EXPECT_GT(inkInBox(1, kAnyInk), 0) << "an empty box has its frame";
    EXPECT_EQ(inkInBox(1, kDark), 0) << "and no mark";
    EXPECT_EQ(inkInBox(3, kDark), 0);
    EXPECT_GT(inkInBox(0, kDark), 5) << "the check mark";
    EXPECT_EQ(inkInBox(2, kDark), inkInBox(0, kDark));
}

}  // namespace

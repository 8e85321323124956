// Rows selected by the user with real mouse and key messages, read back as
// the outputs read them (GetNextSelectedRow), and the grid's mouse-up event
// reaching the parent's event sink map.
#include "SpreadSheetTestSupport.h"

namespace {

using Rows = std::vector<long>;

// Fixture whose tests start with 40 filled rows and with Shift and Control up. The key state
// belongs to the thread and outlives a test, so it is cleared at both ends.
class SpreadSheetByUser : public SpreadSheetTest
{
protected:
    void SetUp() override
    {
        SpreadSheetTest::SetUp();
        Fill(40, 3);
        SetKeys(false, false);
    }
    void TearDown() override
    {
        SetKeys(false, false);
        SpreadSheetTest::TearDown();
    }

    // The thread's key state, which the grid reads for Shift and Control
    // while it handles a key.
    static void SetKeys(bool bShift, bool bControl)
    {
        // SetKeyboardState replaces all 256 entries, so the current ones are read first and two
        // are changed. The high bit, 0x80, means the key is down.
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = bShift ? 0x80 : 0;
        state[VK_CONTROL] = bControl ? 0x80 : 0;
        SetKeyboardState(state);
    }

    void Key(UINT nKey, bool bShift = false, bool bControl = false)
    {
        // A sent message does not change the thread's key state as real typing does, so the
        // modifiers are set by hand around the pair and released again for the next call.
        SetKeys(bShift, bControl);
        m_grid.SendMessage(WM_KEYDOWN, nKey, 1);
        m_grid.SendMessage(WM_KEYUP, nKey, 0xC0000001);
        SetKeys(false, false);
    }

    int TopIndex()
    {
        // The position starts at zero, so a failed call reads the same as a grid scrolled to its
        // top.
        SCROLLINFO si = { sizeof si, SIF_POS };
        ::GetScrollInfo(m_grid.GetSafeHwnd(), SB_VERT, &si);
        return si.nPos;
    }

    static void PumpMessages()
    {
        MSG msg;
        // PeekMessage returns at once when the queue is empty, which ends the loop; GetMessage
        // would wait there.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

TEST_F(SpreadSheetByUser, ClickSelectsOneRowControlTogglesShiftExtends)
{
    Click(3);
    EXPECT_EQ(SelectedRows(), (Rows{ 3 }));
    Click(5);
    EXPECT_EQ(SelectedRows(), (Rows{ 5 }));
    Click(2, MK_CONTROL);
    EXPECT_EQ(SelectedRows(), (Rows{ 2, 5 }));
    // Removing row 5 still makes it the row that later Shift clicks extend from.
    Click(5, MK_CONTROL);
    EXPECT_EQ(SelectedRows(), (Rows{ 2 }));
    // Shift extends from the row last clicked, replacing the selection;
    // Control+Shift adds the range to it.
    Click(8, MK_SHIFT);
    EXPECT_EQ(SelectedRows(), (Rows{ 5, 6, 7, 8 }));
    // The Shift click on 8 did not move the starting row: from 5 up to 3 gives 3 to 5, not 3 to 8.
    Click(3, MK_SHIFT);
    EXPECT_EQ(SelectedRows(), (Rows{ 3, 4, 5 }));
    Click(9);
    Click(11, MK_SHIFT | MK_CONTROL);
    Click(1, MK_CONTROL);
    // Rows come back in ascending order, not in the order of the clicks: 9, then 9 to 11, then 1.
    EXPECT_EQ(SelectedRows(), (Rows{ 1, 9, 10, 11 }));
    EXPECT_EQ(m_grid.GetSelectedCount(), 4);
}

TEST_F(SpreadSheetByUser, ShiftClickSkipsHiddenRowsAndClicksLandOnShownRows)
{
    Hide(4);
    Hide(5);
    Click(3);
    Click(7, MK_SHIFT);     // row 7 is drawn where row 5 would be
    EXPECT_EQ(SelectedRows(), (Rows{ 3, 6, 7 }));
}

TEST_F(SpreadSheetByUser, ClicksOutsideTheRowsAndRightClicksLeaveTheSelection)
{
    Click(2);
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 2));   // the header row
    m_grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 2));
    // With three rows left, there is empty space below row 3 to click on, and the selected row 2
    // still exists.
    m_grid.SetRowCount(3);
    const CPoint below = RowPoint(3) + CPoint(0, 40);
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    m_grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    const CPoint row1 = RowPoint(1);
    m_grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(row1.x, row1.y));
    m_grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row1.x, row1.y));
    EXPECT_EQ(SelectedRows(), (Rows{ 2 }));
}

TEST_F(SpreadSheetByUser, PostedClicksArriveThroughTheQueue)
{
    // Posted messages wait until PumpMessages dispatches them. Control is down only in their key
    // flags, since the thread's key state is clear.
    const CPoint point = RowPoint(8);
    m_grid.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(point.x, point.y));
    m_grid.PostMessage(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(point.x, point.y));
    PumpMessages();
    EXPECT_EQ(SelectedRows(), (Rows{ 8 }));
    EXPECT_EQ(::GetFocus(), m_grid.GetSafeHwnd());
    ASSERT_EQ(m_host.m_mouseUps.size(), 1u);
    EXPECT_EQ(m_host.m_mouseUps[0].nShift, 2);
}

TEST_F(SpreadSheetByUser, ArrowsMoveTheSelectionShiftExtendsControlOnlyMoves)
{
    Click(2);
    Key(VK_DOWN);
    EXPECT_EQ(SelectedRows(), (Rows{ 3 }));
    Key(VK_DOWN, true);
    Key(VK_DOWN, true);
    EXPECT_EQ(SelectedRows(), (Rows{ 3, 4, 5 }));
    // The range has a fixed end at 3 and a moving end: two steps down reach 5, one step up gives
    // back 4.
    Key(VK_UP, true);
    EXPECT_EQ(SelectedRows(), (Rows{ 3, 4 }));
    // Control moves the keyboard's row alone; Control+Space toggles it.
    Key(VK_DOWN, false, true);
    // Two steps from row 4 reach row 6 and leave 3 and 4 selected, so the toggle adds 6 beside
    // them.
    Key(VK_DOWN, false, true);
    Key(VK_SPACE, false, true);
    EXPECT_EQ(SelectedRows(), (Rows{ 3, 4, 6 }));
    Hide(7);
    // The step starts at 6 and passes over the hidden 7; the step back up does the same.
    Key(VK_DOWN);
    EXPECT_EQ(SelectedRows(), (Rows{ 8 }));
    Key(VK_UP);
    EXPECT_EQ(SelectedRows(), (Rows{ 6 }));
}

TEST_F(SpreadSheetByUser, PageKeysAndEndsScrollTheSelectedRowIntoView)
{
    Click(1);
    EXPECT_EQ(TopIndex(), 0);
    Key(VK_NEXT);
    const Rows afterPage = SelectedRows();
    ASSERT_EQ(afterPage.size(), 1u);
    // How far a page goes depends on the height of the grid, so only lower bounds are checked here
    // and below.
    EXPECT_GT(afterPage[0], 5);
    Key(VK_END);
    EXPECT_EQ(SelectedRows(), (Rows{ 40 }));
    EXPECT_GT(TopIndex(), 20);
    // Extending upwards from row 40 keeps it selected, and the ascending order puts it last.
    Key(VK_PRIOR, true);
    EXPECT_EQ(SelectedRows().back(), 40);
    EXPECT_GT(SelectedRows().size(), 5u);
    Key(VK_HOME);
    EXPECT_EQ(SelectedRows(), (Rows{ 1 }));
    EXPECT_EQ(TopIndex(), 0);
}

TEST_F(SpreadSheetByUser, EveryButtonsReleaseReachesTheEventSinkMap)
{
    struct {
        // The messages and key flags to send, then the event arguments expected: buttons count 1,
        // 2, 4 for left, right, middle; Shift adds 1 and Control 2.
        UINT nDown, nUp;
        WPARAM nKeys;
        short nButton, nShift;
    } const presses[] = {
        { WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1, 0 },
        { WM_RBUTTONDOWN, WM_RBUTTONUP, MK_SHIFT, 2, 1 },
        { WM_MBUTTONDOWN, WM_MBUTTONUP, MK_CONTROL, 4, 2 },
        { WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT | MK_CONTROL, 1, 3 },
    };
    const CPoint point = RowPoint(2) + CPoint(17, 0);
    for (const auto& press : presses) {
        m_grid.SendMessage(press.nDown, press.nKeys, MAKELPARAM(point.x, point.y));
        m_grid.SendMessage(press.nUp, press.nKeys, MAKELPARAM(point.x, point.y));
    }
    // An assertion, because the loop below indexes four events and must not run with fewer.
    ASSERT_EQ(m_host.m_mouseUps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CMouseUp& up = m_host.m_mouseUps[i];
        EXPECT_EQ(up.nButton, presses[i].nButton) << i;
        EXPECT_EQ(up.nShift, presses[i].nShift) << i;
        EXPECT_EQ(up.x, point.x) << i;
        EXPECT_EQ(up.y, point.y) << i;
    }
}

}  // namespace

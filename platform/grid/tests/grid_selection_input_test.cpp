// Row selection by real mouse and key messages, and the stock mouse-up
// event that every button's release sends to the container.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<long>;

// Tests drive the grid with window messages and read the result back through its properties. Mouse
// messages carry Shift and Control in their own parameter, whereas for keys the thread's key state
// has to be set around the message.
class GridInput : public ::testing::Test {
protected:
    // Forty rows are more than the window shows, which the paging test needs. Modifiers are
    // cleared so that the first key or click starts plain.
    void SetUp() override
    {
        m_window.Put(kRowCount, { VLong(40) });
        m_window.Put(kColCount, { VLong(3) });
        for (long nRow = 1; nRow <= 40; ++nRow)
            m_window.SetText(1, nRow, std::to_wstring(nRow).c_str());
        CGridTestWindow::PumpMessages();
        SetKeys(false, false);
    }
    // The key state belongs to the thread, not to the window, so a modifier left down would reach
    // the next test.
    void TearDown() override { SetKeys(false, false); }

    // Client y of the middle of a row, counted from the top row shown.
    int RowY(long nRow, long nTopRow = 1)
    {
        // Starts below the header, adds the heights of the shown rows above the wanted one, then
        // half its own. With a header of 20 and rows of 16, row 3 gives 20 + 32 + 8 = 60.
        int y = m_window.GetLong(kRowHeight, { VLong(0) });
        for (long n = nTopRow; n < nRow; ++n) {
            // The hidden state is read for the active row, so measuring moves the active row as a
            // side effect; callers that depend on it must put kRow again.
            m_window.Put(kRow, { VLong(n) });
            if (!m_window.GetLong(kRowHidden))
                y += m_window.GetLong(kRowHeight, { VLong(n) });
        }
        return y + m_window.GetLong(kRowHeight, { VLong(nRow) }) / 2;
    }

    void Click(long nRow, WPARAM nKeys = 0)
    {
        // RowY counts from row 1 here, so the grid must not be scrolled when a test clicks.
        const LPARAM lParam = MAKELPARAM(60, RowY(nRow));
        SendMessageA(m_window.Grid(), WM_LBUTTONDOWN, MK_LBUTTON | nKeys, lParam);
        SendMessageA(m_window.Grid(), WM_LBUTTONUP, nKeys, lParam);
    }

    void Hide(long nRow)
    {
        m_window.Put(kRow, { VLong(nRow) });
        m_window.Put(kRowHidden, { VBool(true) });
    }

    // The thread's key state, which the grid reads for Shift and Control
    // while it handles a key.
    static void SetKeys(bool bShift, bool bControl)
    {
        BYTE state[256];
        // The whole table is read first so that only the two modifiers change.
        GetKeyboardState(state);
        // The high bit, 0x80, marks a key as down.
        state[VK_SHIFT] = bShift ? 0x80 : 0;
        state[VK_CONTROL] = bControl ? 0x80 : 0;
        SetKeyboardState(state);
    }

    void Key(UINT nKey, bool bShift = false, bool bControl = false)
    {
        SetKeys(bShift, bControl);
        SendMessageA(m_window.Grid(), WM_KEYDOWN, nKey, 1);
        // A key-up carries a repeat count of 1 and has bits 30 and 31 set: the key was down and is
        // being released.
        SendMessageA(m_window.Grid(), WM_KEYUP, nKey, 0xC0000001);
        SetKeys(false, false);
    }

    // The scroll position counts from 0, so 0 means that row 1 is at the top.
    long TopIndex()
    {
        SCROLLINFO si = { sizeof si, SIF_POS };
        GetScrollInfo(m_window.Grid(), SB_VERT, &si);
        return si.nPos;
    }

    CGridTestWindow m_window;
};

TEST_F(GridInput, ClickSelectsOneRowControlTogglesShiftExtends)
{
    Click(3);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3 }));
    Click(5);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 5 }));
    Click(2, MK_CONTROL);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 2, 5 }));
    // Row 5 leaves the selection but still becomes the start for the next Shift click, which is
    // why that one gives 5 to 8.
    Click(5, MK_CONTROL);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 2 }));
    // Shift extends from the row last clicked, replacing the selection;
    // Control+Shift adds the range to it.
    Click(8, MK_SHIFT);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 5, 6, 7, 8 }));
    // A Shift click does not move the start: the range runs from 5 up to 3, not from 8.
    Click(3, MK_SHIFT);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3, 4, 5 }));
    Click(9);
    Click(11, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 9, 10, 11 }));
    Click(1, MK_CONTROL);
    // The start is now row 1, so 1 to 3 join the 9 to 11 already selected, six rows in all.
    Click(3, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 1, 2, 3, 9, 10, 11 }));
    EXPECT_EQ(m_window.GetLong(kSelectedCount), 6);
}

TEST_F(GridInput, ShiftClickSkipsHiddenRowsAndClicksLandOnShownRows)
{
    // A range passes over hidden rows, so 3 to 7 selects 3, 6 and 7.
    Hide(4);
    Hide(5);
    Click(3);
    Click(7, MK_SHIFT);     // row 7 is drawn where row 5 would be
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3, 6, 7 }));
}

TEST_F(GridInput, ClicksOutsideTheRowsLeaveTheSelection)
{
    Click(2);
    const LPARAM header = MAKELPARAM(60, 2);
    SendMessageA(m_window.Grid(), WM_LBUTTONDOWN, MK_LBUTTON, header);
    SendMessageA(m_window.Grid(), WM_LBUTTONUP, 0, header);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 2 }));

    m_window.Put(kRowCount, { VLong(3) });
    // With three rows left, 40 pixels below the middle of the last one is past all rows.
    const LPARAM below = MAKELPARAM(60, RowY(3) + 40);
    SendMessageA(m_window.Grid(), WM_LBUTTONDOWN, MK_LBUTTON, below);
    SendMessageA(m_window.Grid(), WM_LBUTTONUP, 0, below);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 2 }));

    SendMessageA(m_window.Grid(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, RowY(1)));
    SendMessageA(m_window.Grid(), WM_RBUTTONUP, 0, MAKELPARAM(60, RowY(1)));
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 2 }));
}

TEST_F(GridInput, PostedClicksArriveThroughTheQueue)
{
    const LPARAM lParam = MAKELPARAM(30, RowY(8));
    // Posted messages wait in the queue, so nothing is selected until the pump runs. Control on an
    // empty selection just adds row 8.
    PostMessageA(m_window.Grid(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, lParam);
    PostMessageA(m_window.Grid(), WM_LBUTTONUP, MK_CONTROL, lParam);
    CGridTestWindow::PumpMessages();
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 8 }));
    EXPECT_EQ(GetFocus(), m_window.Grid());
}

TEST_F(GridInput, ArrowsMoveTheSelectionShiftExtendsControlOnlyMoves)
{
    Click(2);
    Key(VK_DOWN);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3 }));
    Key(VK_DOWN, true);
    Key(VK_DOWN, true);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3, 4, 5 }));
    // The range still starts at row 3, so moving back up shortens it from 5 to 4.
    Key(VK_UP, true);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3, 4 }));
    // Control moves the keyboard's row alone; Control+Space toggles it.
    Key(VK_DOWN, false, true);
    Key(VK_DOWN, false, true);
    // Two Control moves took the keyboard's row from 4 to 6 without touching the selection, and
    // only row 6 is toggled.
    Key(VK_SPACE, false, true);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 3, 4, 6 }));
    Hide(7);
    // A plain arrow drops the old selection and steps from 6 over hidden row 7 to 8.
    Key(VK_DOWN);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 8 }));
    Key(VK_UP);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 6 }));
}

TEST_F(GridInput, PageKeysAndEndsScrollTheSelectedRowIntoView)
{
    Click(1);
    EXPECT_EQ(TopIndex(), 0);
    Key(VK_NEXT);
    const Rows afterPage = m_window.SelectedRows();
    ASSERT_EQ(afterPage.size(), 1u);
    // The page length depends on window and row height, so only a lower bound is checked.
    EXPECT_GT(afterPage[0], 5);
    Key(VK_END);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 40 }));
    EXPECT_GT(TopIndex(), 20);
    // The range starts at row 40, where End left it, so 40 stays its last row.
    Key(VK_PRIOR, true);
    EXPECT_EQ(m_window.SelectedRows().back(), 40);
    EXPECT_GT(m_window.SelectedRows().size(), 5u);
    Key(VK_HOME);
    EXPECT_EQ(m_window.SelectedRows(), (Rows{ 1 }));
    EXPECT_EQ(TopIndex(), 0);
}

TEST_F(GridInput, EveryButtonsReleaseFiresTheMouseUpEvent)
{
    // Buttons are reported as 1 left, 2 right and 4 middle; Shift counts 1 and Control 2, so both
    // together give 3.
    struct {
        UINT nDown, nUp;
        WPARAM nKeys;
        long nButton, nShift;
    } const presses[] = {
        { WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1, 0 },
        { WM_RBUTTONDOWN, WM_RBUTTONUP, MK_SHIFT, 2, 1 },
        { WM_MBUTTONDOWN, WM_MBUTTONUP, MK_CONTROL, 4, 2 },
        { WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT | MK_CONTROL, 1, 3 },
    };
    const int y = RowY(2);
    for (const auto& press : presses) {
        SendMessageA(m_window.Grid(), press.nDown, press.nKeys, MAKELPARAM(77, y));
        SendMessageA(m_window.Grid(), press.nUp, press.nKeys, MAKELPARAM(77, y));
    }
    // One event for each release; the presses themselves must not add any to the record.
    ASSERT_EQ(m_window.Events().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CGridEventRecord& event = m_window.Events()[i];
        // -607 is the stock MouseUp event. Button and shift state travel as 16-bit integers, and
        // the position comes back as the client pixels that were sent.
        EXPECT_EQ(event.dispid, -607);
        EXPECT_EQ(event.types, (std::vector<VARTYPE>{ VT_I2, VT_I2, VT_I4, VT_I4 }));
        EXPECT_EQ(event.values, (std::vector<long>{ presses[i].nButton, presses[i].nShift, 77, y })) << i;
    }
}

}  // namespace

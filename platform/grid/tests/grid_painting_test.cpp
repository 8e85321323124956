// When the grid window draws: redrawing suspended by WM_SETREDRAW, one cell's
// change repainting that cell, the scroll bars following the shown rows,
// the same rows in view after hidden top rows are shown again.
// (What it draws is checked on a picture by the output tests.)
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Passing no rectangle makes this a pure question, and FALSE keeps the background from being
// erased, so the pending update region stays as it was and a test can ask again.
bool HasUpdate(HWND hWnd)
{
    return GetUpdateRect(hWnd, NULL, FALSE) != FALSE;
}

// The window is a member, so each test starts with a new grid and no scrolling, hiding or
// selection left from another test.
class GridPainting : public ::testing::Test {
protected:
    // The counts are put before the texts so that every cell exists when its text arrives. Row 0
    // and column 0 get no text; cell (3, 2) reads "r2c3".
    void Fill(long nRows, long nCols)
    {
        m_window.Put(kRowCount, { VLong(nRows) });
        m_window.Put(kColCount, { VLong(nCols) });
        for (long nRow = 1; nRow <= nRows; ++nRow) {
            for (long nCol = 1; nCol <= nCols; ++nCol)
                m_window.SetText(nCol, nRow, (L"r" + std::to_wstring(nRow) + L"c" + std::to_wstring(nCol)).c_str());
        }
    }
    // Brings the grid to a settled state: what is still pending after UpdateWindow is delivered by
    // the pump. Tests call it first so that a later update region can only come from their own
    // change.
    void Paint()
    {
        UpdateWindow(m_window.Parent());
        CGridTestWindow::PumpMessages();
    }

    // The size matters to the tests: five rows must fit without a vertical scroll bar, while 50 or
    // 60 rows must not.
    CGridTestWindow m_window{ 560, 300 };
};

TEST_F(GridPainting, SetRedrawFalseSuspendsPaintingUntilItIsOnAgain)
{
    Fill(5, 3);
    Paint();
    ASSERT_FALSE(HasUpdate(m_window.Grid()));

    SendMessageA(m_window.Grid(), WM_SETREDRAW, FALSE, 0);
    m_window.SetText(2, 2, L"changed");
    // Fifty rows need a scroll bar where five did not, so the style bit shows whether the grid
    // held its layout back as well as its painting.
    m_window.Put(kRowCount, { VLong(50) });
    m_window.Put(kRow, { VLong(3) });
    m_window.Put(kRowSelected, { VBool(true) });
    EXPECT_FALSE(HasUpdate(m_window.Grid()));
    EXPECT_FALSE(GetWindowLongA(m_window.Grid(), GWL_STYLE) & WS_VSCROLL) << "scroll bar changed while off";

    // Nothing here invalidates the window, so the grid itself has to catch up on both the repaint
    // and the scroll bar.
    SendMessageA(m_window.Grid(), WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(HasUpdate(m_window.Grid()));
    EXPECT_TRUE(GetWindowLongA(m_window.Grid(), GWL_STYLE) & WS_VSCROLL);
    Paint();
    EXPECT_FALSE(HasUpdate(m_window.Grid()));
}

TEST_F(GridPainting, ACellChangeRepaintsThatCellOnly)
{
    Fill(5, 3);
    Paint();
    m_window.SetText(2, 2, L"changed");
    RECT rcUpdate, rcClient;
    ASSERT_TRUE(GetUpdateRect(m_window.Grid(), &rcUpdate, FALSE));
    GetClientRect(m_window.Grid(), &rcClient);
    // A quarter of the client area leaves room for the cell's borders without fixing its size in
    // pixels, yet a repaint of the whole window fails.
    EXPECT_LT(rcUpdate.bottom - rcUpdate.top, rcClient.bottom / 4);
    EXPECT_LT(rcUpdate.right - rcUpdate.left, rcClient.right / 4);
}

TEST_F(GridPainting, TheScrollBarFollowsTheShownRows)
{
    Fill(60, 3);
    Paint();
    SCROLLINFO si = { sizeof si, SIF_ALL };
    ASSERT_TRUE(GetScrollInfo(m_window.Grid(), SB_VERT, &si));
    // Scroll positions count shown rows from 0, so 60 rows give 0 to 59.
    EXPECT_EQ(si.nMax, 59);
    for (long nRow = 6; nRow <= 60; ++nRow) {
        // kRow chooses the row that kRowHidden then acts on, so it has to be put first.
        m_window.Put(kRow, { VLong(nRow) });
        m_window.Put(kRowHidden, { VBool(true) });
    }
    Paint();
    EXPECT_FALSE(GetWindowLongA(m_window.Grid(), GWL_STYLE) & WS_VSCROLL);

    // Scrolled to the end, then rows shown again: the top stays in range.
    m_window.Put(kRow, { VLong(60) });
    m_window.Put(kRowHidden, { VBool(false) });
    SendMessageA(m_window.Grid(), WM_VSCROLL, SB_BOTTOM, 0);
    Paint();
    si.fMask = SIF_ALL;
    GetScrollInfo(m_window.Grid(), SB_VERT, &si);
    // The last position in view is nPos + nPage - 1 and may not pass nMax: with nMax 59 and a page
    // of 10, the top can be at most 50.
    EXPECT_LE(si.nPos + (int)si.nPage, si.nMax + 1);
}

// The row that a click on the first data line selects: the row shown there.
long RowAtTheTop(CGridTestWindow& window)
{
    // Without this, a row selected earlier further up would be found first below.
    window.Call(kClearSelection, {});
    const int nHeader = (int)window.GetDouble(kRowHeight, { VLong(0) });
    RECT rc;
    GetClientRect(window.Grid(), &rc);
    // Two pixels under the header's height lies inside the first data line, whichever row is shown
    // there.
    SendMessageA(window.Grid(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right / 2, nHeader + 2));
    SendMessageA(window.Grid(), WM_LBUTTONUP, 0, MAKELPARAM(rc.right / 2, nHeader + 2));
    return window.CallLong(kNextSelectedRow, { VLong(0) });
}

// Rows hidden at the top (a band unchecked) and shown again: the grid shows
// the same rows as before, and the thumb agrees with what is shown.
TEST_F(GridPainting, HiddenTopRowsShownAgainComeBackToTheTop)
{
    // The cases hide the top row alone, the top three, two rows from a scrolled top on, and a
    // range that starts two rows above the top: index 10 shows row 11 first, and rows 9 to 14
    // surround it.
    struct Case { int nTopIndex; long nFirstHidden, nLastHidden; };
    const Case cases[] = { { 0, 1, 1 }, { 0, 1, 3 }, { 10, 11, 12 }, { 10, 9, 14 } };
    for (const Case& c : cases) {
        Fill(60, 3);
        SendMessageA(m_window.Grid(), WM_VSCROLL, SB_TOP, 0);
        for (int i = 0; i < c.nTopIndex; ++i)
            SendMessageA(m_window.Grid(), WM_VSCROLL, SB_LINEDOWN, 0);
        Paint();
        const long nTopBefore = RowAtTheTop(m_window);
        ASSERT_EQ(nTopBefore, c.nTopIndex + 1);
        for (bool bHidden : { true, false }) {
            for (long nRow = c.nFirstHidden; nRow <= c.nLastHidden; ++nRow) {
                m_window.Put(kRow, { VLong(nRow) });
                m_window.Put(kRowHidden, { VBool(bHidden) });
            }
            // Painting between hiding and showing makes the grid settle on the shortened list
            // first, so the old top must really be found again.
            Paint();
        }
        SCROLLINFO si = { sizeof si, SIF_POS };
        GetScrollInfo(m_window.Grid(), SB_VERT, &si);
        EXPECT_EQ(si.nPos, c.nTopIndex) << c.nFirstHidden << "-" << c.nLastHidden;
        EXPECT_EQ(RowAtTheTop(m_window), nTopBefore) << c.nFirstHidden << "-" << c.nLastHidden;
    }
}

TEST_F(GridPainting, WideColumnsScrollHorizontallyAndTheWheelScrollsRows)
{
    Fill(60, 12);
    for (long nCol = 1; nCol <= 12; ++nCol)
        m_window.Put(kColWidth, { VLong(nCol), VDouble(20) });
    Paint();
    ASSERT_TRUE(GetWindowLongA(m_window.Grid(), GWL_STYLE) & WS_HSCROLL);
    SCROLLINFO si = { sizeof si, SIF_ALL };
    SendMessageA(m_window.Grid(), WM_HSCROLL, SB_RIGHT, 0);
    GetScrollInfo(m_window.Grid(), SB_HORZ, &si);
    EXPECT_GT(si.nPos, 0);
    // A scroll bar with a page ends at nMax + 1 - nPage: a range of 0 to 999 with a page of 400
    // stops at 600.
    EXPECT_EQ(si.nPos + (int)si.nPage, si.nMax + 1) << "scrolled to the last column's right edge";
    const int nRight = si.nPos;
    SendMessageA(m_window.Grid(), WM_KEYDOWN, VK_LEFT, 1);
    GetScrollInfo(m_window.Grid(), SB_HORZ, &si);
    EXPECT_LT(si.nPos, nRight);

    SendMessageA(m_window.Grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    GetScrollInfo(m_window.Grid(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 3);
    // Two notches up from position 3, at three rows a notch, would give -3; the position has to
    // stop at 0.
    SendMessageA(m_window.Grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0);
    GetScrollInfo(m_window.Grid(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 0);
}

}  // namespace

// The grid's own mouse and keyboard habits, given to its window as the
// system gives them: column widths dragged and fitted at the header's
// borders, double-clicks elsewhere, Ctrl+A, and Tab through a dialog.
#include "GridTestSupport.h"
#include "GridWnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int kHeaderY = 2;     // client y in the header row
const int kBorderGrip = CGridWnd::kBorderGrip;
const int kMinDraggedWidth = CGridWnd::kMinDraggedWidth;
const double kStartWidth = 12.0;

// Keys held down for this thread's GetKeyState while the object lives.
class CHeldKeys {
public:
    explicit CHeldKeys(const std::vector<BYTE>& keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        memcpy(state, m_saved, sizeof state);
        for (BYTE nKey : keys)
            state[nKey] = 0x80;
        SetKeyboardState(state);
    }
    ~CHeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

class GridUserHabits : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.Put(kRowCount, { VLong(4) });
        m_window.Put(kColCount, { VLong(3) });
        for (long nCol = 1; nCol <= 3; ++nCol)
            m_window.Put(kColWidth, { VLong(nCol), VDouble(kStartWidth) });
        m_window.SetText(2, 0, L"Callsign\n(Name)");
    }

    // Pixels of a column width unit: the average character width of the font.
    int CharWidth() const
    {
        HDC hdc = CreateCompatibleDC(NULL);
        HGDIOBJ hOld = SelectObject(hdc, (HFONT)SendMessageA(m_window.Grid(), WM_GETFONT, 0, 0));
        TEXTMETRICA tm;
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        return tm.tmAveCharWidth;
    }
    int WidthPixels(long nCol)
    {
        return (int)std::lround(m_window.GetDouble(kColWidth, { VLong(nCol) }) * CharWidth());
    }
    // Client x of a column's right border, the grid scrolled to its left end.
    int BorderX(long nCol)
    {
        int x = 0;
        for (long n = 0; n <= nCol; ++n)
            x += WidthPixels(n);
        return x;
    }
    LRESULT Send(UINT nMsg, WPARAM wParam, int x, int y)
    {
        return SendMessageA(m_window.Grid(), nMsg, wParam, MAKELPARAM(x, y));
    }
    void DoubleClick(WPARAM nKeys, int x, int y)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON | nKeys, x, y);
        Send(WM_LBUTTONUP, nKeys, x, y);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON | nKeys, x, y);
        Send(WM_LBUTTONUP, nKeys, x, y);
    }
    void HideRow(long nRow, bool bHidden)
    {
        m_window.Put(kRow, { VLong(nRow) });
        m_window.Put(kRowHidden, { VBool(bHidden) });
    }
    std::vector<long> SelectedRows()
    {
        std::vector<long> rows;
        for (long nRow = m_window.CallLong(kNextSelectedRow, { VLong(0) }); nRow > 0;
             nRow = m_window.CallLong(kNextSelectedRow, { VLong(nRow) }))
            rows.push_back(nRow);
        return rows;
    }

    CGridTestWindow m_window;
};

// Pressed within the grip of a border and moved, the column follows the
// mouse, never narrower than the least width; pressed beside it, nothing.
TEST_F(GridUserHabits, DraggingAHeaderBorderSetsTheColumnsWidth)
{
    const int nStart = WidthPixels(2);
    const struct { int nFromBorder, nMove, nWidth; } cases[] = {
        { 0, 40, nStart + 40 }, { -kBorderGrip, 25, nStart + 25 }, { kBorderGrip, -20, nStart - 20 },
        { 0, -1000, kMinDraggedWidth }, { -kBorderGrip - 2, 40, nStart }, { kBorderGrip + 2, 40, nStart },
    };
    for (const auto& c : cases) {
        m_window.Put(kColWidth, { VLong(2), VDouble(kStartWidth) });
        const int x = BorderX(2) + c.nFromBorder;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, x, kHeaderY);
        Send(WM_MOUSEMOVE, MK_LBUTTON, x + c.nMove / 2, kHeaderY);
        Send(WM_MOUSEMOVE, MK_LBUTTON, x + c.nMove, kHeaderY + 40);
        Send(WM_LBUTTONUP, 0, x + c.nMove, kHeaderY + 40);
        EXPECT_EQ(WidthPixels(2), c.nWidth) << "grabbed " << c.nFromBorder << " from the border, moved " << c.nMove;
        EXPECT_EQ(WidthPixels(1), nStart) << "the column left of it";
        EXPECT_EQ(GetCapture(), (HWND)NULL);
    }
    EXPECT_EQ(m_window.GetLong(kSelectedCount), 0) << "a press in the header picks no row";
}

TEST_F(GridUserHabits, EscapeDuringADragPutsTheWidthBack)
{
    const int nStart = WidthPixels(1), x = BorderX(1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x, kHeaderY);
    Send(WM_MOUSEMOVE, MK_LBUTTON, x + 30, kHeaderY);
    ASSERT_EQ(WidthPixels(1), nStart + 30);
    EXPECT_TRUE(Send(WM_GETDLGCODE, 0, 0, 0) & DLGC_WANTALLKEYS) << "a dialog would take Escape";
    SendMessageA(m_window.Grid(), WM_KEYDOWN, VK_ESCAPE, 0);
    Send(WM_MOUSEMOVE, MK_LBUTTON, x + 60, kHeaderY);
    Send(WM_LBUTTONUP, 0, x + 60, kHeaderY);
    EXPECT_EQ(WidthPixels(1), nStart);
}

TEST_F(GridUserHabits, TheCursorShowsWhereABorderCanBeDragged)
{
    const HCURSOR hSizing = LoadCursor(NULL, IDC_SIZEWE);
    const struct { int x, y; bool bSizing; } cases[] = {
        { BorderX(1), kHeaderY, true }, { BorderX(3) + kBorderGrip, kHeaderY, true },
        { BorderX(1) - 20, kHeaderY, false }, { BorderX(1), 60, false }, { BorderX(0), kHeaderY, false },
    };
    // The mouse is the desktop's: a test run beside this one may move it
    // meanwhile, and then the question is asked again.
    const int kTries = 20;
    for (const auto& c : cases) {
        POINT pt = { c.x, c.y }, now = {};
        ClientToScreen(m_window.Grid(), &pt);
        for (int nTry = 0; nTry < kTries && (now.x != pt.x || now.y != pt.y); ++nTry) {
            SetCursorPos(pt.x, pt.y);
            SetCursor(NULL);
            SendMessageA(m_window.Grid(), WM_SETCURSOR, (WPARAM)m_window.Grid(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            GetCursorPos(&now);
        }
        EXPECT_EQ(GetCursor() == hSizing, c.bSizing) << "at " << c.x << "," << c.y;
    }
}

// A double-click on a border fits the column to its caption and shown
// cells: a wider text in a hidden row does not count until it is shown.
TEST_F(GridUserHabits, DoubleClickingABorderFitsTheColumnToWhatItShows)
{
    m_window.SetText(2, 1, L"short");
    m_window.SetText(2, 3, L"a middling text");
    const double dShown = m_window.GetDouble(kColContentWidth, { VLong(2) });
    m_window.SetText(2, 2, L"a text much wider than any other in the column");
    HideRow(2, true);
    DoubleClick(0, BorderX(2), kHeaderY);
    EXPECT_EQ(WidthPixels(2), (int)std::lround(dShown * CharWidth()));

    HideRow(2, false);
    DoubleClick(0, BorderX(2), kHeaderY);
    EXPECT_EQ(WidthPixels(2), (int)std::lround(m_window.GetDouble(kColContentWidth, { VLong(2) }) * CharWidth()));

    // A column with no text keeps the least width, its border within reach.
    DoubleClick(0, BorderX(3), kHeaderY);
    EXPECT_EQ(WidthPixels(3), kMinDraggedWidth);
}

// Elsewhere a double-click is two clicks: Ctrl toggles the row twice.
TEST_F(GridUserHabits, DoubleClickingARowIsTwoClicks)
{
    const int y = (int)m_window.GetDouble(kRowHeight, { VLong(0) }) + 2, x = BorderX(1) + 20;
    DoubleClick(0, x, y);
    EXPECT_EQ(SelectedRows(), std::vector<long>{ 1 });
    DoubleClick(MK_CONTROL, x, y);
    EXPECT_EQ(SelectedRows(), std::vector<long>{ 1 });
}

TEST_F(GridUserHabits, CtrlASelectsEveryShownRow)
{
    HideRow(2, true);
    SendMessageA(m_window.Grid(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(m_window.GetLong(kSelectedCount), 0) << "A alone";
    {
        CHeldKeys control(std::vector<BYTE>{ VK_CONTROL });
        SendMessageA(m_window.Grid(), WM_KEYDOWN, 'A', 0);
    }
    EXPECT_EQ(SelectedRows(), (std::vector<long>{ 1, 3, 4 }));
}

// In a dialog Tab moves on from the grid and Shift+Tab back, and the grid
// takes the focus in its turn, both ways round.
TEST_F(GridUserHabits, TabAndShiftTabPassThroughTheGridInTheDialogsOrder)
{
    HWND hWndParent = m_window.Parent();
    HWND hWndFirst = CreateWindowExA(0, "BUTTON", "First", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 260, 60, 20,
                                     hWndParent, (HMENU)1, NULL, NULL);
    HWND hWndSecond = CreateWindowExA(0, "BUTTON", "Second", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 80, 260, 60, 20,
                                      hWndParent, (HMENU)2, NULL, NULL);
    SetWindowPos(hWndFirst, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const HWND hWndGrid = m_window.Grid();
    SetFocus(hWndFirst);
    ASSERT_EQ(GetFocus(), hWndFirst);
    auto pressTab = [&](bool bShift) {
        CHeldKeys keys(bShift ? std::vector<BYTE>{ VK_SHIFT } : std::vector<BYTE>{});
        MSG msg = { GetFocus(), WM_KEYDOWN, VK_TAB, 1 };
        EXPECT_TRUE(IsDialogMessageA(hWndParent, &msg)) << "the dialog did not take Tab";
        return GetFocus();
    };
    EXPECT_EQ(pressTab(false), hWndGrid);
    EXPECT_EQ(pressTab(false), hWndSecond);
    EXPECT_EQ(pressTab(true), hWndGrid);
    EXPECT_EQ(pressTab(true), hWndFirst);
    EXPECT_EQ(pressTab(true), hWndSecond) << "Shift+Tab wraps round";
}

}  // namespace

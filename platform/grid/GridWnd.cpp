/*
 * Paints the grid held by the model and turns window messages into scrolling, column sizing, row
 * selection and a mouse-up event for the parent. User actions change the model, and the model
 * reports back through OnCellsChanged and OnLayoutChanged, which only invalidate; drawing waits
 * for WM_PAINT. A layout change just sets m_bLayoutPending, so code that depends on the scroll
 * position runs EnsureLayout first to bring the top row, the horizontal offset and the scroll bars
 * up to date. While m_bRedraw is off, changes are merely remembered, and switching it on again
 * repaints once. The vertical position is kept as a row number, m_nTopRow, but scrolled by index
 * among the shown rows.
 */
#include "GridWnd.h"

#include "GridDebug.h"
#include "GridServer.h"
#include "ctlsite.h"

#include <windowsx.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const DISPID kDispidMouseUp = -607;   // the stock mouse-up event
const COLORREF kGridLineColor = RGB(208, 208, 208);

// Cell types painted as numbers, right-aligned.
bool IsNumberCellType(long nType)
{
    return nType == 5 || nType == 13;
}

// The object's pointer lies at offset 0 of the window's extra bytes, which RegisterWindowClass
// reserves through cbWndExtra. Windows zeroes those bytes, so the result is null until WM_NCCREATE
// has stored the pointer, and again once WM_NCDESTROY has cleared it.
CGridWnd* FromHandle(HWND hWnd)
{
    return reinterpret_cast<CGridWnd*>(GetWindowLongPtrA(hWnd, 0));
}

}  // namespace

bool CGridWnd::RegisterWindowClass(HINSTANCE hInstance)
{
    WNDCLASSA wc = {};
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, on which fitting a column depends. Because
    // of it the second press of a quick pair is no longer a button-down message, so OnMessage has
    // to handle the double-click messages of the other buttons too.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.cbWndExtra = sizeof(CGridWnd*);
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = GridClassName();
    return RegisterClassA(&wc) != 0;
}

void CGridWnd::UnregisterWindowClass(HINSTANCE hInstance)
{
    UnregisterClassA(GridClassName(), hInstance);
}

// m_grid is initialised from m_pDispatch, and members are initialised in the order of their
// declaration, so m_pDispatch must stay declared before m_grid. The reference held from the
// creation of the dispatch object is given up in the destructor.
CGridWnd::CGridWnd(HWND hWnd)
    : m_hWnd(hWnd), m_pDispatch(new CGridDispatch), m_grid(m_pDispatch->GetModel())
{
    m_grid.SetObserver(this);
}

CGridWnd::~CGridWnd()
{
    // The container may keep the interface beyond the window's life.
    m_grid.SetObserver(nullptr);
    m_pDispatch->Release();
}

// Ties the object's life to the window's: it is created at WM_NCCREATE and deleted at
// WM_NCDESTROY. Messages outside that span, such as the WM_GETMINMAXINFO that can come before
// WM_NCCREATE, find no object and get the default handling. Returning FALSE when the allocation
// fails makes the creation of the window fail.
LRESULT CALLBACK CGridWnd::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE) {
        CGridWnd* pWnd = new (std::nothrow) CGridWnd(hWnd);
        if (!pWnd)
            return FALSE;
        SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(pWnd));
    }
    CGridWnd* pWnd = FromHandle(hWnd);
    if (!pWnd)
        return DefWindowProcA(hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        // The pointer is cleared before the delete, so that a message sent to the window while the
        // destructor runs goes to DefWindowProcA and not to a half-destroyed object.
        SetWindowLongPtrA(hWnd, 0, 0);
        delete pWnd;
        return DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    return pWnd->OnMessage(nMsg, wParam, lParam);
}

LRESULT CGridWnd::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        EnsureLayout();
        Paint((HDC)wParam);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT covers the whole client area
    case WM_SIZE:
        OnLayoutChanged();
        return 0;
    case WM_SETREDRAW:
        OnSetRedraw(wParam != 0);
        return 0;
    case WM_SETFONT:
        m_grid.SetFont((HFONT)wParam);
        return 0;
    case WM_GETFONT:
        return (LRESULT)m_grid.GetFont();
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        EnsureLayout();
        // Three rows a notch, against the sign of the delta: from index 10 a delta of 120 gives 10
        // - 3 = 7 and one of -120 gives 13. Multiplying before dividing lets a finer wheel's delta
        // of 40 still move one row.
        ScrollToIndex(TopIndex() - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (m_nSizingCol > 0)
            OnSizingMove(GET_X_LPARAM(lParam));
        return 0;
    case WM_SETCURSOR:
        // wParam names the window under the cursor. When OnSetCursor declines, the message goes on
        // to DefWindowProcA, which sets the arrow of the window class.
        if ((HWND)wParam == m_hWnd && OnSetCursor(lParam))
            return TRUE;
        break;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. When it is another one, or none, the drag
        // is over and the column keeps the width it was last dragged to.
        if ((HWND)lParam != m_hWnd)
            m_nSizingCol = 0;
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK:  // a quick second press, as the class takes double-clicks
    case WM_MBUTTONDBLCLK:
        SetFocus(m_hWnd);
        return 0;
    // The container learns of mouse-ups through the event, so no
    // WM_CONTEXTMENU is made from the right button's.
    case WM_LBUTTONUP:
        // The drag is ended before the event is sent, since the event's handler may destroy the
        // window. A button-up that ends a drag is reported to the container like any other.
        EndSizing(true);
        FireMouseUp(1, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        FireMouseUp(2, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        FireMouseUp(4, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_GETDLGCODE:
        // Tab leaves the grid as in any dialog; a drag takes Escape too.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_nSizingCol > 0 ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRow(m_nFocusRow);
        return 0;
    }
    // The message number is obtained at run time, so it cannot be a case label. The reference
    // added here belongs to whoever asked, who has to release it.
    if (nMsg == CtlSiteGetDispatchMessage() && lParam) {
        m_pDispatch->AddRef();
        *reinterpret_cast<IDispatch**>(lParam) = m_pDispatch;
        return TRUE;
    }
    return DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

// --- Changes and redrawing ---------------------------------------------------

void CGridWnd::Invalidate(const RECT* pRect)
{
    // With redrawing off nothing is invalidated; OnSetRedraw later turns the flag into one full
    // repaint. With redrawing on, m_bAllInvalid drops further requests until OnPaint clears it. A
    // null pRect means the whole client area.
    if (!m_bRedraw) {
        m_bChangedWhileOff = true;
        return;
    }
    if (m_bAllInvalid)
        return;     // a bulk change costs one invalidation, not one per cell
    if (!pRect)
        m_bAllInvalid = true;
    InvalidateRect(m_hWnd, pRect, FALSE);
}

void CGridWnd::OnLayoutChanged()
{
    // Nothing is computed here, so a run of model changes, or of WM_SIZE messages, costs one pass
    // of EnsureLayout. The flag must be set even while redrawing is off, as OnSetRedraw relies on
    // finding it.
    m_bLayoutPending = true;
    Invalidate(NULL);
}

void CGridWnd::OnCellsChanged(long nCol1, long nRow1, long nCol2, long nRow2)
{
    // While a layout is pending the stored positions may not fit the grid, so no rectangle is
    // worked out from them. In the other two cases a rectangle would be wasted effort, since
    // Invalidate would drop it or only note the change.
    if (!m_bRedraw || m_bAllInvalid || m_bLayoutPending) {
        Invalidate(NULL);
        return;
    }
    int nTop, nBottom;
    if (!RowSpan(nRow1, nRow2, nTop, nBottom))
        return;
    // Data columns scrolled under the row header are cut off at its edge. With a 40 pixel row
    // header, a scroll of 100 and a first column 60 wide, that column runs from -60 to 0; the left
    // side becomes 40, the right stays 0, and nothing is invalidated.
    RECT rc = { nCol1 == 0 ? 0 : std::max(ColLeft(nCol1), m_grid.GetColWidthPixels(0)), nTop,
                ColLeft(nCol2) + m_grid.GetColWidthPixels(nCol2), nBottom };
    if (rc.left < rc.right)
        Invalidate(&rc);
}

void CGridWnd::InvalidateRow(long nRow)
{
    // Row 0 stands for no focus row here, so the header is not invalidated in its place.
    if (nRow > 0)
        OnCellsChanged(0, nRow, m_grid.GetColCount(), nRow);
}

void CGridWnd::OnSetRedraw(bool bRedraw)
{
    if (bRedraw == m_bRedraw)
        return;
    // The flag must change before EnsureLayout runs: with redrawing off, EnsureLayout returns
    // before it clears the pending flag and updates the scroll bars. Calls do not nest; one switch
    // to on ends any number of switches to off.
    m_bRedraw = bRedraw;
    if (!bRedraw)
        return;
    EnsureLayout();
    if (m_bChangedWhileOff) {
        m_bChangedWhileOff = false;
        Invalidate(NULL);
    }
}

// --- Layout --------------------------------------------------------------

int CGridWnd::ColLeft(long nCol) const
{
    // Column 0 does not scroll, so its left is fixed. Callers also pass GetColCount() + 1 to get
    // the right edge of the last column: with a row header of 40, columns of 60 and 80 and a
    // scroll of 10, ColLeft(3) is 40 - 10 + 60 + 80 = 170.
    if (nCol <= 0)
        return 0;
    int x = m_grid.GetColWidthPixels(0) - m_nScrollX;
    for (long n = 1; n < nCol; ++n)
        x += m_grid.GetColWidthPixels(n);
    return x;
}

int CGridWnd::DataWidth() const
{
    int nWidth = 0;
    for (long n = 1; n <= m_grid.GetColCount(); ++n)
        nWidth += m_grid.GetColWidthPixels(n);
    return nWidth;
}

long CGridWnd::PageRows() const
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    int nHeight = rc.bottom - m_grid.GetRowHeightPixels(0);
    // An estimate from the default row height, whatever heights the rows in view have: 300 pixels
    // less a header of 20 at 17 a row gives 16. It is never below 1, so paging still moves in a
    // window too low for a single row.
    return std::max(1L, (long)(nHeight / std::max(m_grid.GetDefaultRowHeight(), 1)));
}

// Client y range of the shown rows among nRow1..nRow2 (row 0 the header);
// false when none of them is in view.
bool CGridWnd::RowSpan(long nRow1, long nRow2, int& nTop, int& nBottom) const
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    const int nHeader = m_grid.GetRowHeightPixels(0);
    bool bFound = nRow1 <= 0 && nRow2 >= 0;
    nTop = 0;
    nBottom = bFound ? nHeader : 0;
    int y = nHeader;
    // Walks down from the top row, adding up heights. With a header of 20, rows of 17 and row 5 on
    // top, the range 6 to 7 gives nTop 20 + 17 = 37 and nBottom 71. Rows of the range above the
    // top row are not met and so add nothing.
    for (long nRow = TopShownRow(); nRow > 0 && nRow <= nRow2 && y < rc.bottom;) {
        const int nHeight = m_grid.GetRowHeightPixels(nRow);
        if (nRow >= nRow1) {
            if (!bFound)
                nTop = y;
            bFound = true;
            nBottom = y + nHeight;
        }
        y += nHeight;
        // NextShownRow stays within the grid, so at the last shown row it returns the row it was
        // given. That is turned into 0 to end the loop, which would otherwise repeat the last row
        // until the client area was full. Paint and RowFromPoint end their loops the same way.
        const long nNext = m_grid.NextShownRow(nRow, 1);
        nRow = nNext == nRow ? 0 : nNext;
    }
    return bFound;
}

long CGridWnd::TopIndex() const
{
    // The number of shown rows above the top row, which is also the unit of the vertical scroll
    // bar. With rows 2 and 3 hidden and row 5 on top it is 2, for rows 1 and 4.
    return m_nTopRow > 0 ? m_grid.ShownRowIndex(m_nTopRow) : 0;
}

long CGridWnd::TopShownRow() const
{
    // For a hidden top row, the index counts the shown rows before it, so the row at that index is
    // the next shown one after it. With rows 2 and 3 hidden and m_nTopRow at 3, the index is 1 and
    // row 4 is painted first.
    return m_grid.IsRowHidden(m_nTopRow) ? m_grid.ShownRowAt(TopIndex()) : m_nTopRow;
}

// Keeps the top row and the horizontal position inside the grid after a
// change; the scroll bars follow once redrawing is on. A hidden top row
// stays the top, so that it is in view again, and the scroll position
// still names it, once it is shown again.
void CGridWnd::EnsureLayout()
{
    // Showing or hiding a scroll bar resizes the client area, and the WM_SIZE that follows sets
    // the pending flag again, hence the loop. The limit of three passes stops it should the bars
    // keep changing each other.
    for (int nPass = 0; nPass < 3 && m_bLayoutPending; ++nPass) {
        const long nIndex = TopIndex();
        // A new top row is chosen only when the old one is missing, beyond the last row or too far
        // down. With 100 shown rows and a page of 16 the highest index is 84, so a top at index 90
        // moves back to 84.
        if (m_nTopRow <= 0 || m_nTopRow > m_grid.GetRowCount() || nIndex > MaxTopIndex())
            m_nTopRow = m_grid.ShownRowAt(std::min(nIndex, MaxTopIndex()));
        m_nScrollX = std::max(0, std::min(m_nScrollX, MaxScrollX()));
        if (!m_bRedraw)
            return;
        // Cleared before the scroll bars are updated, because a WM_SIZE sent during that call sets
        // it again; clearing it afterwards would lose that request.
        m_bLayoutPending = false;
        UpdateScrollBars();     // may resize the client area and ask again
    }
    ASSERT(m_nTopRow >= 0 && m_nTopRow <= m_grid.GetRowCount());
}

void CGridWnd::UpdateScrollBars()
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    SCROLLINFO si = { sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS };
    // The range is inclusive, and Windows stops the thumb at nMax - nPage + 1. For 100 shown rows
    // and a page of 16 that is 99 - 16 + 1 = 84, the same as MaxTopIndex, so the bar and
    // ScrollToIndex agree on the end. The horizontal bar matches MaxScrollX in the same way.
    si.nMax = std::max(0L, m_grid.GetShownRowCount() - 1);
    si.nPage = PageRows();
    si.nPos = TopIndex();
    SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    si.nMax = std::max(0, DataWidth() - 1);
    si.nPage = std::max(0, (int)rc.right - m_grid.GetColWidthPixels(0));
    si.nPos = m_nScrollX;
    SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

long CGridWnd::MaxTopIndex() const
{
    return std::max(0L, m_grid.GetShownRowCount() - PageRows());
}

int CGridWnd::MaxScrollX() const
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    return std::max(0, DataWidth() - ((int)rc.right - m_grid.GetColWidthPixels(0)));
}

void CGridWnd::ScrollToIndex(long nIndex)
{
    // Callers may pass an index outside the range, as SB_BOTTOM does with the count of shown rows,
    // and rely on this clamp. They run EnsureLayout beforehand, so that the limits and the current
    // top row belong to the present grid.
    nIndex = std::max(0L, std::min(nIndex, MaxTopIndex()));
    const long nTopRow = m_grid.ShownRowAt(nIndex);
    if (nTopRow == m_nTopRow)
        return;
    m_nTopRow = nTopRow;
    ShowScrollPos(SB_VERT, nIndex);
}

void CGridWnd::ScrollToX(int nX)
{
    nX = std::max(0, std::min(nX, MaxScrollX()));
    if (nX == m_nScrollX)
        return;
    m_nScrollX = nX;
    ShowScrollPos(SB_HORZ, nX);
}

void CGridWnd::ShowScrollPos(int nBar, int nPos)
{
    if (m_bRedraw) {
        SCROLLINFO si = { sizeof si, SIF_POS };
        si.nPos = nPos;
        SetScrollInfo(m_hWnd, nBar, &si, TRUE);
    }
    Invalidate(NULL);
}

void CGridWnd::OnVScroll(int nCode)
{
    EnsureLayout();
    const long nIndex = TopIndex();
    SCROLLINFO si = { sizeof si, SIF_TRACKPOS };
    switch (nCode) {
    case SB_LINEUP:     ScrollToIndex(nIndex - 1); break;
    case SB_LINEDOWN:   ScrollToIndex(nIndex + 1); break;
    case SB_PAGEUP:     ScrollToIndex(nIndex - PageRows()); break;
    case SB_PAGEDOWN:   ScrollToIndex(nIndex + PageRows()); break;
    case SB_TOP:        ScrollToIndex(0); break;
    case SB_BOTTOM:     ScrollToIndex(m_grid.GetShownRowCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The position in the scroll message has only 16 bits, while the grid may hold far more
        // than 65535 rows, so the 32-bit track position is asked for instead.
        GetScrollInfo(m_hWnd, SB_VERT, &si);
        ScrollToIndex(si.nTrackPos);
        break;
    }
}

void CGridWnd::OnHScroll(int nCode)
{
    EnsureLayout();
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    const int nLine = 3 * m_grid.GetCharWidth();
    // A page is at least one line, so that paging still moves when the row header fills the client
    // area or is wider than it.
    const int nPage = std::max(nLine, (int)rc.right - m_grid.GetColWidthPixels(0));
    SCROLLINFO si = { sizeof si, SIF_TRACKPOS };
    switch (nCode) {
    case SB_LINELEFT:   ScrollToX(m_nScrollX - nLine); break;
    case SB_LINERIGHT:  ScrollToX(m_nScrollX + nLine); break;
    case SB_PAGELEFT:   ScrollToX(m_nScrollX - nPage); break;
    case SB_PAGERIGHT:  ScrollToX(m_nScrollX + nPage); break;
    case SB_LEFT:       ScrollToX(0); break;
    case SB_RIGHT:      ScrollToX(DataWidth()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        GetScrollInfo(m_hWnd, SB_HORZ, &si);
        ScrollToX(si.nTrackPos);
        break;
    }
}

// Scrolls no further than needed: a row above the view becomes the top, one below it becomes the
// last of the page. With a page of 16 and top index 0, index 20 gives 20 - 16 + 1 = 5, so indexes
// 5 to 20 are in view.
void CGridWnd::EnsureRowShown(long nRow)
{
    EnsureLayout();
    const long nIndex = m_grid.ShownRowIndex(nRow);
    const long nTopIndex = TopIndex();
    if (nIndex < nTopIndex)
        ScrollToIndex(nIndex);
    else if (nIndex >= nTopIndex + PageRows())
        ScrollToIndex(nIndex - PageRows() + 1);
}

// --- Painting ------------------------------------------------------------

void CGridWnd::OnPaint()
{
    // The layout is settled before BeginPaint, so that whatever the scroll bar update invalidates
    // is part of this paint.
    EnsureLayout();
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    // BeginPaint has just validated the window, so later changes must be able to invalidate it
    // again. Were this flag left set, Invalidate would drop every later request and the grid would
    // stop repainting.
    m_bAllInvalid = false;
    if (m_bRedraw) {
        RECT rc;
        GetClientRect(m_hWnd, &rc);
        // Drawn off screen first, so that a repaint does not flicker.
        HDC hdcMem = CreateCompatibleDC(hdc);
        HBITMAP hBitmap = CreateCompatibleBitmap(hdc, std::max(1L, rc.right), std::max(1L, rc.bottom));
        HGDIOBJ hOldBitmap = SelectObject(hdcMem, hBitmap);
        Paint(hdcMem);
        BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcMem, 0, 0, SRCCOPY);
        SelectObject(hdcMem, hOldBitmap);
        DeleteObject(hBitmap);
        DeleteDC(hdcMem);
    } else {
        m_bChangedWhileOff = true;  // repainted when redrawing is switched on
    }
    EndPaint(m_hWnd, &ps);
}

// Draws the whole client area into any device context, for OnPaint's bitmap as well as for
// WM_PRINTCLIENT; the layout must be settled by then. The focus rectangle comes last because
// DrawFocusRect inverts the pixels already there, and the old font is put back before the caller
// gets its context again.
void CGridWnd::Paint(HDC hdc)
{
    RECT rcClient;
    GetClientRect(m_hWnd, &rcClient);
    FillRect(hdc, &rcClient, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ hOldFont = SelectObject(hdc, m_grid.GetFont());
    SetBkMode(hdc, TRANSPARENT);

    int y = m_grid.GetRowHeightPixels(0);
    for (long nRow = TopShownRow(); nRow > 0 && y < rcClient.bottom;) {
        const int nHeight = m_grid.GetRowHeightPixels(nRow);
        PaintRow(hdc, nRow, y, nHeight, rcClient);
        y += nHeight;
        const long nNext = m_grid.NextShownRow(nRow, 1);
        nRow = nNext == nRow ? 0 : nNext;
    }
    PaintHeaderRow(hdc, rcClient);
    if (GetFocus() == m_hWnd)
        PaintFocusRow(hdc, rcClient);
    SelectObject(hdc, hOldFont);
}

void CGridWnd::PaintHeaderCell(HDC hdc, const RECT& rcCell, const std::wstring& strText, UINT nFormat)
{
    FillRect(hdc, &rcCell, GetSysColorBrush(COLOR_BTNFACE));
    RECT rcEdge = rcCell;
    DrawEdge(hdc, &rcEdge, BDR_RAISEDINNER, BF_RECT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT rcText = rcCell;
    InflateRect(&rcText, -CGridModel::kTextMarginX, 0);
    // Captions may hold line breaks: centre the lines as a whole.
    RECT rcCalc = rcText;
    DrawTextW(hdc, strText.c_str(), (int)strText.size(), &rcCalc, nFormat | DT_CALCRECT);
    // DT_VCENTER works only on a single line, so the height measured by DT_CALCRECT is used: 26
    // pixels of text in a cell of 40 start 7 lower. Text taller than the cell starts at its top,
    // so that the first line stays readable.
    rcText.top += std::max(0L, ((rcText.bottom - rcText.top) - (rcCalc.bottom - rcCalc.top)) / 2);
    DrawTextW(hdc, strText.c_str(), (int)strText.size(), &rcText, nFormat);
}

void CGridWnd::PaintHeaderRow(HDC hdc, const RECT& rcClient)
{
    const int nHeight = m_grid.GetRowHeightPixels(0);
    const int nRowHeaderWidth = m_grid.GetColWidthPixels(0);
    const UINT nFormat = DT_CENTER | CGridModel::kHeaderTextFormat;
    // A column scrolled partly under the row header is still drawn in full, and the clip keeps it
    // out of the corner: at x 10 and 60 wide with a 40 pixel row header, only 40 to 70 appears.
    // The clip is lifted before the corner itself is painted.
    HRGN hClip = CreateRectRgn(nRowHeaderWidth, 0, rcClient.right, nHeight);
    SelectClipRgn(hdc, hClip);
    int x = ColLeft(1);
    for (long nCol = 1; nCol <= m_grid.GetColCount() && x < rcClient.right; ++nCol) {
        const int nWidth = m_grid.GetColWidthPixels(nCol);
        if (x + nWidth > nRowHeaderWidth) {
            RECT rcCell = { x, 0, x + nWidth, nHeight };
            PaintHeaderCell(hdc, rcCell, m_grid.GetCellText(nCol, 0), nFormat);
        }
        x += nWidth;
    }
    SelectClipRgn(hdc, NULL);
    DeleteObject(hClip);
    RECT rcCorner = { 0, 0, nRowHeaderWidth, nHeight };
    PaintHeaderCell(hdc, rcCorner, m_grid.GetCellText(0, 0), nFormat);
}

void CGridWnd::PaintRow(HDC hdc, long nRow, int nTop, int nHeight, const RECT& rcClient)
{
    const int nRowHeaderWidth = m_grid.GetColWidthPixels(0);
    const int nBottom = nTop + nHeight;
    const bool bSelected = m_grid.IsRowSelected(nRow);
    // The highlight and the lower grid line end at the last column or at the client edge,
    // whichever comes first, so the space right of the columns stays plain.
    const int nDataRight = std::min((int)rcClient.right, ColLeft(m_grid.GetColCount() + 1));
    if (bSelected) {
        RECT rcSelection = { nRowHeaderWidth, nTop, nDataRight, nBottom };
        FillRect(hdc, &rcSelection, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(hdc, GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HPEN hPen = CreatePen(PS_SOLID, 1, kGridLineColor);
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    HRGN hClip = CreateRectRgn(nRowHeaderWidth, nTop, rcClient.right, nBottom);
    SelectClipRgn(hdc, hClip);
    int x = ColLeft(1);
    for (long nCol = 1; nCol <= m_grid.GetColCount() && x < rcClient.right; ++nCol) {
        const int nWidth = m_grid.GetColWidthPixels(nCol);
        if (x + nWidth > nRowHeaderWidth) {
            const std::wstring& strText = m_grid.GetCellText(nCol, nRow);
            RECT rcText = { x + CGridModel::kTextMarginX, nTop, x + nWidth - CGridModel::kTextMarginX, nBottom };
            const UINT nAlign = IsNumberCellType(m_grid.GetCellType(nCol, nRow)) ? DT_RIGHT : DT_LEFT;
            DrawTextW(hdc, strText.c_str(), (int)strText.size(), &rcText,
                      nAlign | CGridModel::kCellTextFormat | DT_VCENTER | DT_END_ELLIPSIS);
            // Grid lines take the last pixel column and row of a cell, so that neighbouring cells
            // do not draw the line twice.
            MoveToEx(hdc, x + nWidth - 1, nTop, NULL);
            LineTo(hdc, x + nWidth - 1, nBottom);
        }
        x += nWidth;
    }
    MoveToEx(hdc, nRowHeaderWidth, nBottom - 1, NULL);
    LineTo(hdc, nDataRight, nBottom - 1);
    SelectClipRgn(hdc, NULL);
    DeleteObject(hClip);
    // The old pen goes back first, as a pen must not be deleted while it is selected into a device
    // context.
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);

    // The row header shows its own text, or the row number.
    std::wstring strHeader = m_grid.GetCellText(0, nRow);
    if (strHeader.empty())
        strHeader = std::to_wstring(nRow);
    RECT rcHeader = { 0, nTop, nRowHeaderWidth, nBottom };
    PaintHeaderCell(hdc, rcHeader, strHeader, DT_CENTER | CGridModel::kCellTextFormat);
}

void CGridWnd::PaintFocusRow(HDC hdc, const RECT& rcClient)
{
    int nTop, nBottom;
    // The focus row may lie beyond the last row after the row count has shrunk; RowSpan then finds
    // nothing and no rectangle is drawn.
    if (m_nFocusRow <= 0 || m_grid.IsRowHidden(m_nFocusRow) || !RowSpan(m_nFocusRow, m_nFocusRow, nTop, nBottom))
        return;
    RECT rc = { m_grid.GetColWidthPixels(0), nTop,
                std::min((int)rcClient.right, ColLeft(m_grid.GetColCount() + 1)), nBottom };
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    DrawFocusRect(hdc, &rc);
}

// --- Column widths by the user ----------------------------------------------

// The data column whose right border in the header row is within the grip
// of the client point, the nearest one (the right one of two as near); 0
// when none is.
long CGridWnd::BorderFromPoint(int x, int y)
{
    EnsureLayout();
    if (y < 0 || y >= m_grid.GetRowHeightPixels(0) || x < m_grid.GetColWidthPixels(0))
        return 0;
    long nFound = 0;
    int nNearest = kBorderGrip + 1;
    for (long nCol = 1; nCol <= m_grid.GetColCount(); ++nCol) {
        const int nDistance = std::abs(x - (ColLeft(nCol) + m_grid.GetColWidthPixels(nCol)));
        // Taking the later of two equal distances matters for a column of width 0, whose border
        // coincides with that of the column before it: the hidden column is the one found, so it
        // can be dragged open again.
        if (nDistance <= nNearest) {
            nFound = nCol;
            nNearest = nDistance;
        }
    }
    return nFound;
}

// The sizing cursor over a border, and all through a drag.
bool CGridWnd::OnSetCursor(LPARAM lParam)
{
    POINT pt;
    // WM_SETCURSOR carries a hit-test code but no position, so the cursor's place is asked for and
    // converted to client coordinates. During a drag the position no longer matters.
    if (LOWORD(lParam) != HTCLIENT || !GetCursorPos(&pt) || !ScreenToClient(m_hWnd, &pt))
        return false;
    if (m_nSizingCol == 0 && BorderFromPoint(pt.x, pt.y) == 0)
        return false;
    SetCursor(LoadCursor(NULL, IDC_SIZEWE));
    return true;
}

// The start position and width are kept for the whole drag, so that each move is measured from the
// start and EndSizing can restore the width. The capture brings the moves and the button-up here
// even when the mouse leaves the window.
void CGridWnd::BeginSizing(long nCol, int x)
{
    ASSERT(nCol >= 1 && nCol <= m_grid.GetColCount());
    m_nSizingCol = nCol;
    m_nSizingStartX = x;
    m_nSizingStartWidth = m_grid.GetColWidthPixels(nCol);
    SetCapture(m_hWnd);
}

void CGridWnd::OnSizingMove(int x)
{
    // A drag begun at x 200 on a column 80 wide gives 110 at x 230. At x 100 the sum is -20, and
    // the minimum width takes its place.
    SetColWidthPixels(m_nSizingCol, std::max(kMinDraggedWidth, m_nSizingStartWidth + x - m_nSizingStartX));
}

// Ends a drag: the width as dragged, or (Escape) as it was before.
void CGridWnd::EndSizing(bool bKeep)
{
    const long nCol = m_nSizingCol;
    if (nCol == 0)
        return;
    // Zeroed before ReleaseCapture, which sends WM_CAPTURECHANGED to this window while it runs;
    // the drag is then already over. The column number lives on in nCol for restoring the width.
    m_nSizingCol = 0;
    if (!bKeep)
        SetColWidthPixels(nCol, m_nSizingStartWidth);
    ReleaseCapture();
}

void CGridWnd::FitColumn(long nCol)
{
    // The model measures in character units, so the result is multiplied by the character width to
    // get pixels. SetColWidthPixels divides by it again: with characters 7 wide, 91 pixels are
    // stored as 13 units.
    const int nPixels = (int)std::lround(m_grid.GetShownContentWidth(nCol) * m_grid.GetCharWidth());
    SetColWidthPixels(nCol, std::max(kMinDraggedWidth, nPixels));
}

void CGridWnd::SetColWidthPixels(long nCol, int nPixels)
{
    // A width already in effect is not set again, so a mouse move that changes nothing leaves the
    // model's stored width alone.
    if (nPixels != m_grid.GetColWidthPixels(nCol))
        m_grid.SetColWidth(nCol, (double)nPixels / m_grid.GetCharWidth());
}

// --- Selection by the user -----------------------------------------------

// The data row under a client y, 0 for the header row, -1 below the rows.
long CGridWnd::RowFromPoint(int y)
{
    EnsureLayout();
    int nTop = m_grid.GetRowHeightPixels(0);
    if (y < nTop)
        return 0;
    // Each step adds a row's height and compares y with its lower edge. With a header of 20, rows
    // of 17 and row 5 on top, y 40 lies past 37 but before 54, so the answer is row 6.
    for (long nRow = TopShownRow(); nRow > 0;) {
        nTop += m_grid.GetRowHeightPixels(nRow);
        if (y < nTop)
            return nRow;
        const long nNext = m_grid.NextShownRow(nRow, 1);
        nRow = nNext == nRow ? 0 : nNext;
    }
    return -1;
}

void CGridWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    SetFocus(m_hWnd);
    const long nBorder = BorderFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (nBorder > 0) {
        BeginSizing(nBorder, GET_X_LPARAM(lParam));
        return;
    }
    const long nRow = RowFromPoint(GET_Y_LPARAM(lParam));
    if (nRow <= 0)
        return;
    const bool bShift = (wParam & MK_SHIFT) != 0, bControl = (wParam & MK_CONTROL) != 0;
    if (bShift) {
        // The anchor is left where it is, so successive Shift clicks all start from the same row:
        // a click on 3, then Shift clicks on 6 and on 4, leave 3 to 4 selected. Control held as
        // well keeps the rows selected before.
        m_grid.SelectRange(m_nAnchorRow > 0 ? m_nAnchorRow : nRow, nRow, bControl);
    } else if (bControl) {
        m_grid.SelectRow(nRow, !m_grid.IsRowSelected(nRow));
        m_nAnchorRow = nRow;
    } else {
        m_grid.SelectRange(nRow, nRow, false);
        m_nAnchorRow = nRow;
    }
    SetFocusRow(nRow);
}

// A double-click on a header border fits the column to what it shows;
// anywhere else it is a second click.
void CGridWnd::OnLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    const long nBorder = BorderFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (nBorder > 0)
        FitColumn(nBorder);
    else
        OnLButtonDown(wParam, lParam);
}

// Gives the row a key leads to, or 0 for a key that moves nothing, which MoveFocus ignores. A
// focus row beyond the last row counts as none. End starts one past the last row and steps back,
// so that hidden rows at the end are skipped.
long CGridWnd::KeyTarget(WPARAM nKey) const
{
    const long nFocus = m_nFocusRow <= m_grid.GetRowCount() ? m_nFocusRow : 0;
    switch (nKey) {
    case VK_UP:     return nFocus ? m_grid.NextShownRow(nFocus, -1) : m_grid.FirstShownRow();
    case VK_DOWN:   return nFocus ? m_grid.NextShownRow(nFocus, 1) : m_grid.FirstShownRow();
    case VK_PRIOR:  return nFocus ? m_grid.NextShownRow(nFocus, -PageRows()) : m_grid.FirstShownRow();
    case VK_NEXT:   return m_grid.NextShownRow(nFocus, PageRows());
    case VK_HOME:   return m_grid.FirstShownRow();
    case VK_END:    return m_grid.NextShownRow(m_grid.GetRowCount() + 1, -1);
    }
    return 0;
}

void CGridWnd::OnKeyDown(WPARAM nKey)
{
    const bool bShift = GetKeyState(VK_SHIFT) < 0, bControl = GetKeyState(VK_CONTROL) < 0;
    switch (nKey) {
    case VK_LEFT:
        OnHScroll(SB_LINELEFT);
        break;
    case VK_RIGHT:
        OnHScroll(SB_LINERIGHT);
        break;
    case VK_SPACE:
        if (bControl && m_nFocusRow > 0)
            m_grid.SelectRow(m_nFocusRow, !m_grid.IsRowSelected(m_nFocusRow));
        break;
    case VK_ESCAPE:
        EndSizing(false);
        break;
    case 'A':
        // Every shown row, as a range the user makes.
        if (bControl)
            m_grid.SelectRange(1, m_grid.GetRowCount(), false);
        break;
    default:
        MoveFocus(KeyTarget(nKey), bShift, bControl);
        break;
    }
}

// Moves the keyboard's row: alone it selects that row, with Shift it
// extends the selection from the anchor, with Control it only moves.
void CGridWnd::MoveFocus(long nRow, bool bShift, bool bControl)
{
    if (nRow <= 0)
        return;
    if (bShift) {
        // With no anchor yet, the range starts at the row that had the focus, so this must run
        // before SetFocusRow replaces it. With the focus on 4 and no anchor, Shift with Down
        // selects 4 to 5.
        if (m_nAnchorRow <= 0)
            m_nAnchorRow = m_nFocusRow > 0 ? m_nFocusRow : nRow;
        m_grid.SelectRange(m_nAnchorRow, nRow, false);
    } else if (!bControl) {
        m_grid.SelectRange(nRow, nRow, false);
        m_nAnchorRow = nRow;
    }
    SetFocusRow(nRow);
    EnsureRowShown(nRow);
}

void CGridWnd::SetFocusRow(long nRow)
{
    const long nOld = m_nFocusRow;
    m_nFocusRow = nRow;
    // Both rows are repainted: the old one to lose its focus rectangle, the new one to gain it.
    // The rectangle itself is drawn only in Paint, from m_nFocusRow as it stands then.
    InvalidateRow(nOld);
    InvalidateRow(nRow);
}

void CGridWnd::FireMouseUp(short nButton, WPARAM wParam, LPARAM lParam)
{
    short nShift = 0;
    if (wParam & MK_SHIFT)
        nShift |= 1;
    if (wParam & MK_CONTROL)
        nShift |= 2;
    // The mouse message has flags for Shift and Control but none for Alt, so Alt is read from the
    // key state. The bits add up: Shift with Alt gives 1 + 4 = 5.
    if (GetKeyState(VK_MENU) < 0)
        nShift |= 4;
    // DISPPARAMS hold the arguments last first: Button, Shift, X, Y.
    VARIANTARG args[4];
    args[3].vt = VT_I2;
    args[3].iVal = nButton;
    args[2].vt = VT_I2;
    args[2].iVal = nShift;
    args[1].vt = VT_I4;
    args[1].lVal = GET_X_LPARAM(lParam);
    args[0].vt = VT_I4;
    args[0].lVal = GET_Y_LPARAM(lParam);
    DISPPARAMS params = { args, NULL, 4, 0 };
    // The event and its arguments live on the stack, which is enough because SendMessageA returns
    // only after the parent has handled them. The arguments are plain integers, so they need no
    // clearing.
    CtlSiteEvent event = { kDispidMouseUp, &params };
    // The handler may destroy this window: nothing follows the send.
    SendMessageA(GetParent(m_hWnd), CtlSiteFireEventMessage(), (WPARAM)m_hWnd, (LPARAM)&event);
}

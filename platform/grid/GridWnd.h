// The grid's window: paints the grid model, scrolls it, selects rows with
// the mouse and the keyboard, hands its IDispatch to the container and
// fires the stock mouse-up event to its parent (see ctlsite.h).
#pragma once

#include "GridDispatch.h"

class CGridWnd final : public CGridObserver {
public:
    // How near a header border the mouse takes it, pixels either side; a
    // dragged column keeps more than both grips, so that its two borders
    // stay apart and it can be widened again.
    static constexpr int kBorderGrip = 3, kMinDraggedWidth = 2 * kBorderGrip + 2;

    static bool RegisterWindowClass(HINSTANCE hInstance);
    static void UnregisterWindowClass(HINSTANCE hInstance);

private:
    explicit CGridWnd(HWND hWnd);
    ~CGridWnd();

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // CGridObserver
    void OnCellsChanged(long nCol1, long nRow1, long nCol2, long nRow2) override;
    void OnLayoutChanged() override;

    // Painting.
    void OnPaint();
    void Paint(HDC hdc);
    void PaintHeaderRow(HDC hdc, const RECT& rcClient);
    void PaintRow(HDC hdc, long nRow, int nTop, int nHeight, const RECT& rcClient);
    void PaintHeaderCell(HDC hdc, const RECT& rcCell, const std::wstring& strText, UINT nFormat);
    void PaintFocusRow(HDC hdc, const RECT& rcClient);
    void Invalidate(const RECT* pRect);
    void InvalidateRow(long nRow);
    void OnSetRedraw(bool bRedraw);

    // Layout and scrolling.
    int ColLeft(long nCol) const;
    int DataWidth() const;
    long PageRows() const;
    bool RowSpan(long nRow1, long nRow2, int& nTop, int& nBottom) const;
    long TopIndex() const;          // shown rows above the top
    long TopShownRow() const;       // the first row painted, 0 when none
    void EnsureLayout();
    void UpdateScrollBars();
    long MaxTopIndex() const;
    int MaxScrollX() const;
    void ScrollToIndex(long nIndex);
    void ScrollToX(int nX);
    void ShowScrollPos(int nBar, int nPos);
    void OnVScroll(int nCode);
    void OnHScroll(int nCode);
    void EnsureRowShown(long nRow);

    // Column widths by the user, at the header's borders.
    long BorderFromPoint(int x, int y);
    bool OnSetCursor(LPARAM lParam);
    void BeginSizing(long nCol, int x);
    void OnSizingMove(int x);
    void EndSizing(bool bKeep);
    void FitColumn(long nCol);
    void SetColWidthPixels(long nCol, int nPixels);

    // Selection by the user.
    long RowFromPoint(int y);
    void OnLButtonDown(WPARAM wParam, LPARAM lParam);
    void OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    void OnKeyDown(WPARAM nKey);
    long KeyTarget(WPARAM nKey) const;
    void MoveFocus(long nRow, bool bShift, bool bControl);
    void SetFocusRow(long nRow);
    void FireMouseUp(short nButton, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    CGridDispatch* m_pDispatch;
    CGridModel& m_grid;
    long m_nTopRow = 0;         // data row at the top of the data area (painted from the
                                // first shown row on); 0 when none
    int m_nScrollX = 0;         // pixels of the data columns scrolled off to the left
    long m_nFocusRow = 0;       // the keyboard's row
    long m_nAnchorRow = 0;      // where Shift extends the selection from
    long m_nSizingCol = 0;      // the column whose border the mouse drags; 0 when none
    int m_nSizingStartX = 0;    // client x where the drag began
    int m_nSizingStartWidth = 0;    // the column's width then, pixels
    bool m_bRedraw = true;
    bool m_bLayoutPending = true;
    bool m_bAllInvalid = false;     // the whole window waits for WM_PAINT
    bool m_bChangedWhileOff = false;
};

// Times the grid's bulk work through CSpreadSheet, as the list view does it:
// a fill of 20,000 rows of 12 columns with redrawing off, the band filter's
// scan of column 1, the column sizing, Select All, hiding one band with
// redrawing on, and the first repaint; and the user's own Ctrl+A and the
// double-click that fits a column, given to the window as it gets them.
// Prints one line per step.
#include "ListWindowFacts.h"
#include "SpreadSheet.h"
#include "Stopwatch.h"

#include <afxdisp.h>

#include <cstdio>

namespace {

// Creates a visible popup frame with the grid control in it, then runs the steps on that one grid,
// each working on what the earlier ones left. Text is written and read at the grid's current row
// and column, so SetRow and SetCol come before SetText and GetText. CellText derives a text from
// its row and column alone, which lets RunBenchmark work out the expected counts at the end and
// turn a mismatch into exit status 1. Missed goals are printed but do not change the status.
const long kRows = 20000;
const long kCols = 12;
const char* const kBands[] = { "2M", "70CM", "6M", "1.25M", "33CM", "23CM", "10M" };

void Report(const char* pszStep, double dMilliseconds, double dGoal)
{
    printf("%-44s %9.1f ms", pszStep, dMilliseconds);
    // A goal of 0 means the step has none and prints just its time.
    if (dGoal > 0)
        printf("   (goal %.0f ms: %s)", dGoal, dMilliseconds < dGoal ? "met" : "MISSED");
    printf("\n");
}

// A list row's texts, of the lengths the real list has.
CString CellText(long nRow, long nCol)
{
    CString str;
    switch (nCol) {
    case 1: return kBands[nRow % 7];
    case 2: str.Format("%d.%04d", 144 + nRow % 300, nRow % 10000); return str;
    case 3: str.Format("%d.%04d", 144 + nRow % 300, (nRow * 7) % 10000); return str;
    case 4: return nRow % 3 ? "-" : "+";
    case 5: str.Format("Q%dXYZ", nRow % 10); return str;
    case 6: return "100.0";
    case 7: return nRow % 5 ? "" : "023";
    case 8: str.Format("Brindlemoor %d", nRow % 97); return str;
    case 9: return "Ohio";
    case 10: return "North Central";
    case 11: str.Format("Open repeater, autopatch, linked %d, echolink node", nRow); return str;
    default: str.Format("Amateur Radio Club number %d", nRow % 500); return str;
    }
}

void Fill(CSpreadSheet& grid)
{
    grid.SetRowCount(kRows);
    grid.SetColCount(kCols);
    for (long nRow = 1; nRow <= kRows; ++nRow) {
        grid.SetRow(nRow);
        for (long nCol = 1; nCol <= kCols; ++nCol) {
            grid.SetCol(nCol);
            grid.SetText(CellText(nRow, nCol));
        }
        // Each row carries its own number as data, which the selection walk later compares with
        // the row it stands on.
        grid.SetRowData(nRow, nRow);
    }
}

// The band filter's pass: every row whose band cell matches, hidden when
// bHide is set.
long ScanBand(CSpreadSheet& grid, LPCTSTR pszBand, bool bHide)
{
    long nMatches = 0;
    // The column stays current for the whole pass, so the loop moves just the row.
    grid.SetCol(1);
    const long nRows = grid.GetRowCount();
    for (long nRow = 1; nRow <= nRows; ++nRow) {
        grid.SetRow(nRow);
        if (grid.GetText() == pszBand) {
            ++nMatches;
            if (bHide)
                grid.SetRowHidden(TRUE);
        }
    }
    return nMatches;
}

// Ctrl+A, pressed in the grid.
void PressCtrlA(CSpreadSheet& grid)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE nSaved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    grid.SendMessage(WM_KEYDOWN, 'A', 0);
    keys[VK_CONTROL] = nSaved;
    SetKeyboardState(keys);
}

// Pixels of a column's width, which the grid keeps in average character
// widths of its font.
int ColWidthPixels(CSpreadSheet& grid, long nCol)
{
    double dWidth = 0;
    grid.InvokeHelper(GRID_DISPID_COLWIDTH, DISPATCH_PROPERTYGET, VT_R8, &dWidth, (const BYTE*)VTS_I4, nCol);
    CClientDC dc(&grid);
    CFont* pOldFont = dc.SelectObject(grid.GetFont());
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOldFont);
    return (int)(dWidth * tm.tmAveCharWidth + 0.5);
}

// A double-click on the header border right of column 1.
void DoubleClickFirstBorder(CSpreadSheet& grid)
{
    const LPARAM lBorder = MAKELPARAM(ColWidthPixels(grid, 0) + ColWidthPixels(grid, 1), 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lBorder);
    grid.SendMessage(WM_LBUTTONUP, 0, lBorder);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lBorder);
    grid.SendMessage(WM_LBUTTONUP, 0, lBorder);
}

int RunBenchmark()
{
    CWnd frame;
    if (!frame.CreateEx(0, AfxRegisterWndClass(0), "Grid benchmark", WS_POPUP | WS_VISIBLE,
                        0, 0, 1000, 700, NULL, NULL)) {
        fprintf(stderr, "cannot create the frame window\n");
        return 1;
    }
    CSpreadSheet grid;
    if (!grid.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame, 1000)) {
        fprintf(stderr, "cannot create the grid control (is GridCtl.dll registered?)\n");
        return 1;
    }
    CStopwatch watch;
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    Fill(grid);
    Report("fill 20,000 x 12 with redrawing off", watch.Milliseconds(), 1000);

    watch.Restart();
    for (long nCol = 1; nCol <= 11; ++nCol)
        grid.SetColWidth(nCol, grid.GetColContentWidth(nCol) + 1.0);
    Report("size columns 1 to 11 to their contents", watch.Milliseconds(), 0);

    watch.Restart();
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.InvalidateRect(NULL, TRUE);
    grid.UpdateWindow();
    Report("redrawing on and the first repaint", watch.Milliseconds(), 0);

    watch.Restart();
    const long nMatches = ScanBand(grid, "70CM", false);
    Report("scan column 1 with GetText", watch.Milliseconds(), 100);

    watch.Restart();
    ScanBand(grid, "2M", true);
    grid.UpdateWindow();
    Report("hide one band with redrawing on", watch.Milliseconds(), 0);

    watch.Restart();
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    for (long nRow = 1; nRow <= kRows; ++nRow) {
        grid.SetRow(nRow);
        grid.SetRowSelected(TRUE);
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.InvalidateRect(NULL, TRUE);
    grid.UpdateWindow();
    Report("select all rows and repaint", watch.Milliseconds(), 0);

    watch.Restart();
    long nSelected = 0;
    for (long nRow = grid.GetNextSelectedRow(0); nRow != -1; nRow = grid.GetNextSelectedRow(nRow)) {
        grid.SetRow(nRow);
        if (!grid.GetRowHidden() && grid.GetRowData(nRow) == nRow)
            ++nSelected;
    }
    Report("walk the selection, visible rows", watch.Milliseconds(), 0);

    watch.Restart();
    PressCtrlA(grid);
    grid.UpdateWindow();
    Report("Ctrl+A, the shown rows, and repaint", watch.Milliseconds(), 0);
    const long nPickedByKey = grid.GetSelectedCount();

    watch.Restart();
    DoubleClickFirstBorder(grid);
    grid.UpdateWindow();
    Report("fit column 1 by a double-click, repaint", watch.Milliseconds(), 0);

    watch.Restart();
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.ClearRange(1, 1, grid.GetColCount(), grid.GetRowCount(), TRUE);
    Fill(grid);
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.InvalidateRect(NULL, TRUE);
    grid.UpdateWindow();
    Report("reload: clear, fill again, repaint", watch.Milliseconds(), 0);

    printf("rows of band 70CM: %ld, selected visible rows: %ld, picked by Ctrl+A: %ld\n", nMatches, nSelected,
           nPickedByKey);
    grid.DestroyWindow();
    frame.DestroyWindow();
    long nExpected70 = 0, nExpectedShown = 0;
    for (long nRow = 1; nRow <= kRows; ++nRow) {
        nExpected70 += CellText(nRow, 1) == "70CM";
        nExpectedShown += CellText(nRow, 1) != "2M";
    }
    return nMatches == nExpected70 && nSelected == nExpectedShown && nPickedByKey == nExpectedShown ? 0 : 1;
}

}  // namespace

// MFC needs its one application object constructed before AfxWinInit runs.
CWinApp theApp;

int main()
{
    if (!AfxWinInit(GetModuleHandle(NULL), NULL, GetCommandLineA(), SW_SHOW) || !AfxOleInit()) {
        fprintf(stderr, "MFC initialisation failed\n");
        return 1;
    }
    // Without control container support MFC cannot host the grid's ActiveX control, so this comes
    // before the grid is created.
    AfxEnableControlContainer();
    return RunBenchmark();
}

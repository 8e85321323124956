// A grid laid out and filled through CSpreadSheet as the list view does it,
// photographed through Wine's screen DC (saved as spreadsheet-filled.bmp
// beside the test) and checked at a few points: header row, plain rows,
// selected rows, and the rows of a hidden band left out.
#include "SpreadSheetTestSupport.h"

#include <cstdio>

namespace {

// Pixels lie row after row from the window's top left corner, so with a width of 200 At(5, 2)
// reads pixels[405]. At checks no range, so the caller has to keep x and y inside the picture.
struct CCapture
{
    int nWidth = 0, nHeight = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[y * nWidth + x]; }
};

void SaveBitmap(const char* pszFile, const BITMAPINFOHEADER& bih, const std::vector<BYTE>& bits)
{
    BITMAPFILEHEADER bfh = { 0x4D42, DWORD(sizeof bfh + sizeof bih + bits.size()), 0, 0, sizeof bfh + sizeof bih };
    // If the file cannot be opened, nothing is saved and the checks go on with the pixels in
    // memory.
    if (FILE* pFile = fopen(pszFile, "wb")) {
        fwrite(&bfh, sizeof bfh, 1, pFile);
        fwrite(&bih, sizeof bih, 1, pFile);
        fwrite(bits.data(), bits.size(), 1, pFile);
        fclose(pFile);
    }
}

// The window as the screen shows it.
CCapture CaptureWindow(HWND hWnd, const char* pszFile)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    CCapture capture;
    capture.nWidth = rc.right - rc.left;
    capture.nHeight = rc.bottom - rc.top;
    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hdcScreen, capture.nWidth, capture.nHeight);
    HGDIOBJ hOld = SelectObject(hdcMem, hBitmap);
    BitBlt(hdcMem, 0, 0, capture.nWidth, capture.nHeight, hdcScreen, rc.left, rc.top, SRCCOPY);
    // GetDIBits requires a bitmap that is not selected into a device context, so the old one goes
    // back first.
    SelectObject(hdcMem, hOld);

    BITMAPINFOHEADER bih = { sizeof bih, capture.nWidth, capture.nHeight, 1, 24, BI_RGB };
    // Rows of a DIB are padded to a multiple of four bytes: a width of 101 takes 303 bytes, and
    // (303 + 3) & ~3 gives 304.
    const int nStride = (capture.nWidth * 3 + 3) & ~3;
    std::vector<BYTE> bits(nStride * capture.nHeight);
    GetDIBits(hdcMem, hBitmap, 0, capture.nHeight, bits.data(), (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    for (int y = 0; y < capture.nHeight; ++y) {
        // The positive height in bih puts the last row first. With a height of 100, y = 0 is read
        // from row 99 of the buffer.
        const BYTE* pRow = &bits[(capture.nHeight - 1 - y) * nStride];   // bottom-up
        for (int x = 0; x < capture.nWidth; ++x)
            capture.pixels.push_back(RGB(pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]));
    }
    SaveBitmap(pszFile, bih, bits);
    DeleteObject(hBitmap);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return capture;
}

const char* const kCaptions[] = {
    "Band", "Output\nFrequency", "Input\nFrequency", "Offset\nDirection", "Callsign\n(Name)", "CTCSS", "DCS",
    "City", "State", "Region", "Repeater Notes\n(Comment)", "Sponsor",
};

const char* const kRows[][12] = {
    { "2M", "146.9400", "146.3400", "-", "Q1AW", "100.0", "", "Ashcombe", "CT", "New England", "Club station", "ACRC" },
    { "2M", "147.0000", "147.6000", "+", "Q1ABC", "88.5", "", "Fernwick", "CT", "New England", "Autopatch", "FWRC" },
    { "70CM", "444.1000", "449.1000", "+", "Q1XYZ", "", "023", "Brackwater", "MA", "New England", "DCS 023", "BWRC" },
    { "6M", "53.1500", "52.1500", "-", "QA1QQQ", "71.9", "", "Gr\xFCnzell Hill", "VT", "New England", "Linked", "" },
    { "70CM", "442.5500", "447.5500", "+", "QB1ZZ", "127.3", "", "Tillerton", "RI", "New England", "Echolink", "TRA" },
    { "2M", "145.1300", "144.5300", "-", "Q1DEF", "123.0", "", "Penmoor", "ME", "New England", "Wide area", "PMRC" },
};

class SpreadSheetPicture : public SpreadSheetTest
{
protected:
    // Fills the grid with redrawing off, and measures the columns only after the texts are in,
    // since their widths come from the content.
    void LayOut(long nRows)
    {
        m_grid.SendMessage(WM_SETREDRAW, FALSE, 0);
        m_grid.SetRowCount(nRows);
        // The header is doubled only while it is as high as row 1, so laying out the same grid
        // again does not double it twice.
        if (m_grid.GetRowHeight(1) == m_grid.GetRowHeight(0))
            m_grid.SetRowHeight(0, 2 * m_grid.GetRowHeight(0));
        m_grid.SetGridOption(1);
        m_grid.SetGridMode(5);
        m_grid.SetColCount(12);
        for (long nCol = 1; nCol <= 12; ++nCol) {
            SetTextAt(nCol, 0, kCaptions[nCol - 1]);
            // Column 1 gets the value 1, column 2 gets 141, and so on up to 151 for column 12.
            m_grid.SetColData(nCol, nCol == 1 ? 1 : nCol + 139);
        }
        // Each pass spans rows 1 to nRows of a single column, so one SetCellType call serves the
        // column; column 2 gets type 13, the other three type 5.
        for (long nCol : { 2L, 3L, 6L, 7L }) {
            m_grid.SetRow(1);
            m_grid.SetBlockEndRow(nRows);
            m_grid.SetBlockMode(TRUE);
            m_grid.SetCol(nCol);
            m_grid.SetBlockEndCol(nCol);
            m_grid.SetCellType(nCol == 2 ? 13 : 5);
            m_grid.SetBlockMode(FALSE);
        }
        // The six sample rows repeat: row 7 shows kRows[0] again, and each row with "6M" is six
        // after the one before.
        for (long nRow = 1; nRow <= nRows; ++nRow) {
            for (long nCol = 1; nCol <= 12; ++nCol)
                SetTextAt(nCol, nRow, kRows[(nRow - 1) % 6][nCol - 1]);
            m_grid.SetRowData(nRow, nRow);
        }
        // One unit is added to the measured width as slack. Column 12 keeps the width it has.
        for (long nCol = 1; nCol <= 11; ++nCol)
            m_grid.SetColWidth(nCol, m_grid.GetColContentWidth(nCol) + 1.0);
        // Turning redraw on does not repaint by itself, so the whole grid is invalidated
        // afterwards.
        m_grid.SendMessage(WM_SETREDRAW, TRUE, 0);
        m_grid.InvalidateRect(NULL, TRUE);
    }
};

TEST_F(SpreadSheetPicture, FilledGridShowsCaptionsSelectionAndLeavesHiddenRowsOut)
{
    LayOut(30);
    Select(2);
    Select(3);
    Select(4);  // hidden below: a hidden row is never drawn, selected or not
    // GetText and SetRowHidden work on the active cell and row, so the column is set once and the
    // loop moves only the row.
    m_grid.SetCol(1);
    for (long nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow) {
        m_grid.SetRow(nRow);
        if (m_grid.GetText() == "6M")
            m_grid.SetRowHidden(TRUE);     // rows 4, 10, 16, ...
    }
    // The picture is copied from the screen, where a window lying above would be photographed
    // instead, so the host goes topmost first.
    m_host.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_host.UpdateWindow();

    const CCapture shot = CaptureWindow(m_grid.GetSafeHwnd(), "spreadsheet-filled.bmp");
    // The test ends here if the window is too narrow for the column of points sampled below.
    ASSERT_GT(shot.nWidth, 100);
    const int nBorder = GetSystemMetrics(SM_CXBORDER);
    const int nHeader = (int)m_grid.GetRowHeight(0);
    // With a border of 1, a header of 40 and rows of 20, rowTop(0) is 42 and rowTop(3) is 102.
    const int nRow = (int)m_grid.GetRowHeight(1);
    const int x = nBorder + 80;     // inside the data columns, left of any text's end
    // One pixel below each shown row's top: background, never text.
    auto rowTop = [&](int nShown) { return nBorder + nHeader + nShown * nRow + 1; };
    EXPECT_EQ(shot.At(x, nBorder + 2), GetSysColor(COLOR_BTNFACE)) << "header row";
    EXPECT_EQ(shot.At(x, rowTop(0)), GetSysColor(COLOR_WINDOW)) << "row 1";
    EXPECT_EQ(shot.At(x, rowTop(1)), GetSysColor(COLOR_HIGHLIGHT)) << "row 2, selected";
    EXPECT_EQ(shot.At(x, rowTop(2)), GetSysColor(COLOR_HIGHLIGHT)) << "row 3, selected";
    // Row 4 is selected, so if it were still drawn this point would have the highlight colour; the
    // plain background shows that row 5 moved up.
    EXPECT_EQ(shot.At(x, rowTop(3)), GetSysColor(COLOR_WINDOW)) << "row 5, drawn where hidden row 4 would be";
}

}  // namespace

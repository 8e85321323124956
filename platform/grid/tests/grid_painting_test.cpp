// What the grid window draws, and when: redrawing suspended by WM_SETREDRAW,
// the scroll bars following the shown rows, and a picture of a filled grid
// (saved as grid-filled.bmp beside the test) checked at a few points.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool HasUpdate(HWND hWnd)
{
    return GetUpdateRect(hWnd, NULL, FALSE) != FALSE;
}

class GridPainting : public ::testing::Test {
protected:
    void Fill(long nRows, long nCols)
    {
        m_window.Put(kRowCount, { VLong(nRows) });
        m_window.Put(kColCount, { VLong(nCols) });
        for (long nRow = 1; nRow <= nRows; ++nRow) {
            for (long nCol = 1; nCol <= nCols; ++nCol)
                m_window.SetText(nCol, nRow, (L"r" + std::to_wstring(nRow) + L"c" + std::to_wstring(nCol)).c_str());
        }
    }
    void Paint()
    {
        UpdateWindow(m_window.Parent());
        CGridTestWindow::PumpMessages();
    }

    CGridTestWindow m_window{ 560, 300 };
};

TEST_F(GridPainting, SetRedrawFalseSuspendsPaintingUntilItIsOnAgain)
{
    Fill(5, 3);
    Paint();
    ASSERT_FALSE(HasUpdate(m_window.Grid()));

    SendMessageA(m_window.Grid(), WM_SETREDRAW, FALSE, 0);
    m_window.SetText(2, 2, L"changed");
    m_window.Put(kRowCount, { VLong(50) });
    m_window.Put(kRow, { VLong(3) });
    m_window.Put(kRowSelected, { VBool(true) });
    EXPECT_FALSE(HasUpdate(m_window.Grid()));
    EXPECT_FALSE(GetWindowLongA(m_window.Grid(), GWL_STYLE) & WS_VSCROLL) << "scroll bar changed while off";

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
    EXPECT_LT(rcUpdate.bottom - rcUpdate.top, rcClient.bottom / 4);
    EXPECT_LT(rcUpdate.right - rcUpdate.left, rcClient.right / 4);
}

TEST_F(GridPainting, TheScrollBarFollowsTheShownRows)
{
    Fill(60, 3);
    Paint();
    SCROLLINFO si = { sizeof si, SIF_ALL };
    ASSERT_TRUE(GetScrollInfo(m_window.Grid(), SB_VERT, &si));
    EXPECT_EQ(si.nMax, 59);
    for (long nRow = 6; nRow <= 60; ++nRow) {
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
    EXPECT_LE(si.nPos + (int)si.nPage, si.nMax + 1);
}

// The window as the screen shows it, copied through Wine's screen DC.
struct CCapture {
    int nWidth = 0, nHeight = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[y * nWidth + x]; }
};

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
    SelectObject(hdcMem, hOld);

    BITMAPINFOHEADER bih = { sizeof bih, capture.nWidth, capture.nHeight, 1, 24, BI_RGB };
    const int nStride = (capture.nWidth * 3 + 3) & ~3;
    std::vector<BYTE> bits(nStride * capture.nHeight);
    GetDIBits(hdcMem, hBitmap, 0, capture.nHeight, bits.data(), (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    for (int y = 0; y < capture.nHeight; ++y) {
        const BYTE* pRow = &bits[(capture.nHeight - 1 - y) * nStride];
        for (int x = 0; x < capture.nWidth; ++x)
            capture.pixels.push_back(RGB(pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]));
    }
    BITMAPFILEHEADER bfh = { 0x4D42, DWORD(sizeof bfh + sizeof bih + bits.size()), 0, 0, sizeof bfh + sizeof bih };
    if (FILE* pFile = fopen(pszFile, "wb")) {
        fwrite(&bfh, sizeof bfh, 1, pFile);
        fwrite(&bih, sizeof bih, 1, pFile);
        fwrite(bits.data(), bits.size(), 1, pFile);
        fclose(pFile);
    }
    DeleteObject(hBitmap);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return capture;
}

TEST_F(GridPainting, FilledGridShowsCaptionsSelectionAndLeavesHiddenRowsOut)
{
    static const wchar_t* const captions[] = { L"Band", L"Output\nFrequency", L"Input\nFrequency", L"Offset\nDirection",
                                               L"Callsign\n(Name)", L"CTCSS" };
    SendMessageA(m_window.Grid(), WM_SETREDRAW, FALSE, 0);
    Fill(30, 6);
    m_window.Put(kRowHeight, { VLong(0), VDouble(2 * m_window.GetLong(kRowHeight, { VLong(0) })) });
    for (long nCol = 1; nCol <= 6; ++nCol)
        m_window.SetText(nCol, 0, captions[nCol - 1]);
    for (long nRow : { 2L, 3L }) {
        m_window.Put(kRow, { VLong(nRow) });
        m_window.Put(kRowSelected, { VBool(true) });
    }
    m_window.Put(kRow, { VLong(5) });
    m_window.Put(kRowHidden, { VBool(true) });
    for (long nCol = 1; nCol <= 6; ++nCol) {
        VARIANT width;
        ASSERT_EQ(m_window.Invoke(kColContentWidth, DISPATCH_PROPERTYGET, { VLong(nCol) }, &width), S_OK);
        m_window.Put(kColWidth, { VLong(nCol), VDouble(width.dblVal + 1.0) });
    }
    SendMessageA(m_window.Grid(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_window.Grid(), NULL, TRUE);
    SetWindowPos(m_window.Parent(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Paint();

    const CCapture shot = CaptureWindow(m_window.Grid(), "grid-filled.bmp");
    ASSERT_GT(shot.nWidth, 100);
    const int nBorder = GetSystemMetrics(SM_CXBORDER);
    const int nHeader = m_window.GetLong(kRowHeight, { VLong(0) });
    const int nRowHeight = m_window.GetLong(kRowHeight, { VLong(1) });
    const int x = nBorder + 70;     // inside the first data column
    auto rowTop = [&](int nShown) { return nBorder + nHeader + nShown * nRowHeight + 1; };
    EXPECT_EQ(shot.At(x, nBorder + 3), GetSysColor(COLOR_BTNFACE)) << "header row";
    EXPECT_EQ(shot.At(x, rowTop(0)), GetSysColor(COLOR_WINDOW)) << "row 1";
    EXPECT_EQ(shot.At(x, rowTop(1)), GetSysColor(COLOR_HIGHLIGHT)) << "row 2, selected";
    EXPECT_EQ(shot.At(x, rowTop(2)), GetSysColor(COLOR_HIGHLIGHT)) << "row 3, selected";
    EXPECT_EQ(shot.At(x, rowTop(3)), GetSysColor(COLOR_WINDOW)) << "row 4";
}

}  // namespace

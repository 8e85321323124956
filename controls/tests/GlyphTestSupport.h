// Pixels of drawn glyphs, read through Wine's own DCs: the dark strokes of a
// rectangle as a mask with shape tests, and a memory DC to draw on.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The dark pixels of a rectangle of a DC, row by row, without the straight
// lines across the whole rectangle that a button's shaded edges make.
class CInkMask
{
public:
    CInkMask(HDC hDC, const RECT& rect);

    bool At(int x, int y) const;
    int Count() const;
    // The mask as text, one line per row, for failure messages.
    std::string Picture() const;

    // The strokes of a cross: left and right halves mirror each other and
    // the diagonals meet in the glyph's middle.
    bool IsCross() const;
    // A bar at the foot of the glyph: nothing above the lower half.
    bool IsBottomBar() const;
    // A window outline: a full top edge and both sides below it.
    bool IsBox() const;

private:
    // The box around the ink, right and bottom inclusive.
    RECT Bounds() const;
    void ClearButtonEdges();

    int m_cx, m_cy;
    std::vector<bool> m_ink;
};

// A white memory DC of a glyph's size, compatible with the screen.
class CGlyphCanvas
{
public:
    CGlyphCanvas();
    ~CGlyphCanvas();

    CDC* GetDC() { return &m_dc; }
    CRect GetRect() const { return CRect(0, 0, m_size.cx, m_size.cy); }
    // The ink inside a button's edges.
    CInkMask Ink() const;
    std::vector<COLORREF> Pixels() const;

private:
    CSize m_size;
    CDC m_dc;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// The file of a loaded module in lower case, empty when none is loaded.
CString LoadedModulePath(LPCTSTR pszModule);

// DrawThemedFrameControl answers TRUE and draws what DrawFrameControl draws.
::testing::AssertionResult DrawsClassicFrameControl(CWnd* pWnd, UINT nType, UINT nState);

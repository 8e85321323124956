/*
 * Lets tests judge small drawn glyphs by their shape instead of by exact pixels. A CGlyphCanvas
 * supplies a white bitmap to draw on; its Ink method cuts off the border and turns the rest into a
 * CInkMask, a grid of dark and light points that is then asked whether it shows a cross, a bottom
 * bar or a box. Where exact equality matters, DrawsClassicFrameControl compares all pixels of two
 * canvases.
 */
#include "GlyphTestSupport.h"

#include "ThemePainter.h"

#include <algorithm>

namespace {

const SIZE kGlyphSize = { 18, 16 };
// A button's edges lie this far inside its rectangle at most.
const int kButtonEdgeWidth = 3;
// Glyph strokes are text colour, thin ones blended with the face; faces
// and their light shades are brighter.
const int kInkLuminance = 192;

}  // namespace

CInkMask::CInkMask(HDC hDC, const RECT& rect) : m_cx(rect.right - rect.left), m_cy(rect.bottom - rect.top)
{
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x) {
            // A pixel outside the device context reads as CLR_INVALID, whose three components are
            // 255, so it does not count as ink.
            COLORREF color = GetPixel(hDC, rect.left + x, rect.top + y);
            int nLuminance = (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3;
            // Strictly less: a grey of 192 in all components is face, one of 128 is ink. Points
            // are stored row by row, as At expects.
            m_ink.push_back(nLuminance < kInkLuminance);
        }
    }
    ClearButtonEdges();
}

bool CInkMask::At(int x, int y) const
{
    // Points outside the mask count as empty, so callers may probe beyond the edge.
    return x >= 0 && y >= 0 && x < m_cx && y < m_cy && m_ink[y * m_cx + x];
}

int CInkMask::Count() const
{
    return (int)std::count(m_ink.begin(), m_ink.end(), true);
}

std::string CInkMask::Picture() const
{
    std::string str;
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x)
            str += At(x, y) ? '#' : '.';
        str += '\n';
    }
    return str;
}

RECT CInkMask::Bounds() const
{
    // The edges are inclusive, so one point gives right - left = 0. An empty mask keeps left =
    // width and right = -1, a negative extent that fails the size checks.
    RECT bounds = { m_cx, m_cy, -1, -1 };
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x) {
            if (At(x, y)) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x);
                bounds.bottom = std::max<LONG>(bounds.bottom, y);
            }
        }
    }
    return bounds;
}

bool CInkMask::IsCross() const
{
    RECT b = Bounds();
    if (Count() < 8 || b.right - b.left < 4)
        return false;
    // Compares each point with its mirror image: with ink in columns 2 to 8, column 3 is checked
    // against 2 + 8 - 3 = 7.
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x)
            if (At(x, y) != At(b.left + b.right - x, y))
                return false;
    // An even extent has no single middle: for columns 2 to 9 the halved sum is 5, so column 6 is
    // tried too, and likewise for rows.
    int nMidX = (b.left + b.right) / 2, nMidY = (b.top + b.bottom) / 2;
    return At(nMidX, nMidY) || At(nMidX + 1, nMidY) || At(nMidX, nMidY + 1) || At(nMidX + 1, nMidY + 1);
}

bool CInkMask::IsBottomBar() const
{
    RECT b = Bounds();
    // With inclusive edges this means at least 4 columns and at most 3 rows, all in the lower
    // half: in a mask 10 high, from row 5 down.
    return Count() >= 4 && b.top >= m_cy / 2 && b.right - b.left >= 3 && b.bottom - b.top <= 2;
}

bool CInkMask::IsBox() const
{
    RECT b = Bounds();
    if (Count() < 8 || b.right - b.left < 4 || b.bottom - b.top < 4)
        return false;
    for (int x = b.left; x <= b.right; ++x)
        if (!At(x, b.top))
            return false;
    // Ink at both sides and none in the centre at half height tells an outline from a filled
    // block.
    int nMidY = (b.top + b.bottom) / 2;
    return At(b.left, nMidY) && At(b.right, nMidY) && !At((b.left + b.right) / 2, nMidY);
}

// Lines that are ink from end to end are taken for button edges. They are all found before any is
// cleared, since clearing a row would leave gaps in the full columns crossing it.
void CInkMask::ClearButtonEdges()
{
    std::vector<bool> fullRows(m_cy, true), fullCols(m_cx, true);
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (!At(x, y))
                fullRows[y] = fullCols[x] = false;
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (fullRows[y] || fullCols[x])
                m_ink[y * m_cx + x] = false;
}

CGlyphCanvas::CGlyphCanvas() : m_size(kGlyphSize)
{
    HDC hScreen = ::GetDC(NULL);
    m_dc.Attach(::CreateCompatibleDC(hScreen));
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield one without colour.
    m_hBitmap = ::CreateCompatibleBitmap(hScreen, m_size.cx, m_size.cy);
    ::ReleaseDC(NULL, hScreen);
    m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    CRect rect = GetRect();
    ::FillRect(m_dc.GetSafeHdc(), &rect, (HBRUSH)::GetStockObject(WHITE_BRUSH));
}

// The bitmap is deselected before it is deleted, and Detach keeps the CDC's destructor from
// deleting the context a second time.
CGlyphCanvas::~CGlyphCanvas()
{
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_dc.Detach());
}

CInkMask CGlyphCanvas::Ink() const
{
    CRect rect = GetRect();
    // Leaves 12 by 10 of the 18 by 16 pixels.
    rect.DeflateRect(kButtonEdgeWidth, kButtonEdgeWidth);
    return CInkMask(m_dc.GetSafeHdc(), rect);
}

std::vector<COLORREF> CGlyphCanvas::Pixels() const
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < m_size.cy; ++y)
        for (int x = 0; x < m_size.cx; ++x)
            pixels.push_back(::GetPixel(m_dc.GetSafeHdc(), x, y));
    return pixels;
}

CString LoadedModulePath(LPCTSTR pszModule)
{
    char szPath[MAX_PATH] = "";
    // Neither loads the module nor adds a reference; a module that is not loaded gives an empty
    // path.
    HMODULE hModule = ::GetModuleHandleA(pszModule);
    if (hModule != NULL)
        ::GetModuleFileNameA(hModule, szPath, sizeof szPath);
    CString strPath = szPath;
    strPath.MakeLower();
    return strPath;
}

::testing::AssertionResult DrawsClassicFrameControl(CWnd* pWnd, UINT nType, UINT nState)
{
    // Both canvases have the same size and start out white, so any difference comes from the
    // drawing. The comparison includes the border, which the picture in the failure text leaves
    // out.
    CGlyphCanvas themed, plain;
    CRect rectThemed = themed.GetRect(), rectPlain = plain.GetRect();
    if (!DrawThemedFrameControl(pWnd, themed.GetDC(), &rectThemed, nType, nState))
        return ::testing::AssertionFailure() << "DrawThemedFrameControl answered FALSE";
    ::DrawFrameControl(plain.GetDC()->GetSafeHdc(), &rectPlain, nType, nState);
    if (themed.Pixels() != plain.Pixels())
        return ::testing::AssertionFailure() << "other pixels than DrawFrameControl's:\n" << themed.Ink().Picture();
    return ::testing::AssertionSuccess();
}

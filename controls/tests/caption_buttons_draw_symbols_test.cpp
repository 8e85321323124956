// Caption buttons and frame-control glyphs are drawn with the symbol font
// "Marlett"; without it Wine draws the font's letters ("0", "1", "r") in a
// substitute face. The pixels are read through Wine's own DCs.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

const char kSymbolFont[] = "Marlett";
const char kFrameClass[] = "CaptionTestFrame";
const char kChildClass[] = "CaptionTestChild";
const SIZE kGlyphSize = { 18, 16 };
// Glyph strokes are text colour, thin ones blended with the face; faces
// and their light shades are brighter.
const int kInkLuminance = 192;

// Grows a bounding box (right and bottom exclusive) to take in a pixel.
void Extend(RECT& box, LONG x, LONG y)
{
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x + 1);
    box.bottom = std::max(box.bottom, y + 1);
}

const RECT kEmptyBox = { LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN };

// The dark pixels of a rectangle of a DC, row by row.
class CInkMask
{
public:
    CInkMask(HDC hDC, const RECT& rect) : m_cx(rect.right - rect.left), m_cy(rect.bottom - rect.top)
    {
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < m_cx; ++x) {
                COLORREF color = GetPixel(hDC, rect.left + x, rect.top + y);
                int nLuminance = (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3;
                m_ink.push_back(nLuminance < kInkLuminance);
            }
        }
        ClearButtonEdges();
    }

    // The mask as text, one line per row, for failure messages.
    std::string Picture() const
    {
        std::string str;
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < m_cx; ++x)
                str += At(x, y) ? '#' : '.';
            str += '\n';
        }
        return str;
    }
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < m_cx && y < m_cy && m_ink[y * m_cx + x]; }
    int Count() const
    {
        int n = 0;
        for (bool b : m_ink)
            n += b;
        return n;
    }
    RECT Bounds() const
    {
        RECT bounds = { m_cx, m_cy, 0, 0 };
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y))
                    Extend(bounds, x, y);
        // Inclusive, as the shape tests walk from edge to edge.
        bounds.right--;
        bounds.bottom--;
        return bounds;
    }
    // The strokes of a cross: left and right halves mirror each other and
    // both diagonals run through the glyph's middle.
    bool IsCross() const
    {
        RECT b = Bounds();
        if (Count() < 8 || b.right - b.left < 4)
            return false;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                if (At(x, y) != At(b.left + b.right - x, y))
                    return false;
        int nMidX = (b.left + b.right) / 2, nMidY = (b.top + b.bottom) / 2;
        return At(nMidX, nMidY) || At(nMidX + 1, nMidY) || At(nMidX, nMidY + 1) || At(nMidX + 1, nMidY + 1);
    }
    // A bar at the foot of the glyph: nothing above the lower half.
    bool IsBottomBar() const
    {
        RECT b = Bounds();
        return Count() >= 4 && b.top >= m_cy / 2 && b.right - b.left >= 3 && b.bottom - b.top <= 2;
    }
    // A window outline: a full top edge and both sides below it.
    bool IsBox() const
    {
        RECT b = Bounds();
        if (Count() < 8 || b.right - b.left < 4 || b.bottom - b.top < 4)
            return false;
        for (int x = b.left; x <= b.right; ++x)
            if (!At(x, b.top))
                return false;
        int nMidY = (b.top + b.bottom) / 2;
        return At(b.left, nMidY) && At(b.right, nMidY) && !At((b.left + b.right) / 2, nMidY);
    }

private:
    // A button's shaded edges are straight lines across the whole rectangle;
    // no glyph stroke is.
    void ClearButtonEdges()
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

    int m_cx, m_cy;
    std::vector<bool> m_ink;
};

// A memory DC with one frame control drawn on white.
class CGlyphCanvas
{
public:
    CGlyphCanvas(UINT nType, UINT nState)
    {
        HDC hScreen = GetDC(NULL);
        m_hDC = CreateCompatibleDC(hScreen);
        m_hBitmap = CreateCompatibleBitmap(hScreen, kGlyphSize.cx, kGlyphSize.cy);
        ReleaseDC(NULL, hScreen);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        RECT rect = { 0, 0, kGlyphSize.cx, kGlyphSize.cy };
        FillRect(m_hDC, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
        m_bDrawn = DrawFrameControl(m_hDC, &rect, nType, nState);
    }
    ~CGlyphCanvas()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    CInkMask Ink() const
    {
        RECT rect = { 0, 0, kGlyphSize.cx, kGlyphSize.cy };
        // Inside the button's edges, which are dark on their shaded side.
        InflateRect(&rect, -3, -3);
        return CInkMask(m_hDC, rect);
    }

    BOOL m_bDrawn;

private:
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

TEST(CaptionButtonsTest, TheSymbolFontIsInstalledAndNotSubstituted)
{
    HDC hDC = GetDC(NULL);
    HFONT hFont = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, kSymbolFont);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    char szFace[LF_FACESIZE] = {};
    GetTextFaceA(hDC, sizeof szFace, szFace);
    SelectObject(hDC, hOld);
    DeleteObject(hFont);
    ReleaseDC(NULL, hDC);
    EXPECT_STREQ(kSymbolFont, szFace);
}

TEST(CaptionButtonsTest, FrameControlCaptionGlyphsAreSymbolsNotLetters)
{
    struct Case {
        UINT nState;
        const char* pszName;
        bool (CInkMask::*pfnShape)() const;
    };
    const Case cases[] = {
        { DFCS_CAPTIONCLOSE, "close", &CInkMask::IsCross },
        { DFCS_CAPTIONMIN, "minimize", &CInkMask::IsBottomBar },
        { DFCS_CAPTIONMAX, "maximize", &CInkMask::IsBox },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CGlyphCanvas canvas(DFC_CAPTION, c.nState);
        ASSERT_TRUE(canvas.m_bDrawn);
        CInkMask ink = canvas.Ink();
        EXPECT_TRUE((ink.*c.pfnShape)()) << ink.Picture();
    }
}

LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hWnd, NULL, nMsg, wParam, lParam);
}

LRESULT CALLBACK ChildWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProcA(hWnd, nMsg, wParam, lParam);
}

// The window rectangle, relative to the window, whose points hit-test as nHit.
RECT HitTestBox(HWND hWnd, LRESULT nHit)
{
    RECT window;
    GetWindowRect(hWnd, &window);
    RECT box = kEmptyBox;
    int nCaptionBottom = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    for (LONG y = 0; y < nCaptionBottom; ++y) {
        for (LONG x = 0; x < window.right - window.left; ++x) {
            if (SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y)) == nHit)
                Extend(box, x, y);
        }
    }
    return box;
}

TEST(CaptionButtonsTest, MdiChildCaptionShowsCloseAndMinimizeSymbols)
{
    HINSTANCE hInstance = GetModuleHandleA(NULL);
    WNDCLASSA wc = {};
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpfnWndProc = FrameWndProc;
    wc.lpszClassName = kFrameClass;
    ASSERT_TRUE(RegisterClassA(&wc));
    wc.lpfnWndProc = ChildWndProc;
    wc.lpszClassName = kChildClass;
    ASSERT_TRUE(RegisterClassA(&wc));

    HWND hFrame = CreateWindowA(kFrameClass, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500, 400, NULL, NULL,
                                hInstance, NULL);
    CLIENTCREATESTRUCT ccs = { NULL, 100 };
    HWND hClient = CreateWindowA("MDICLIENT", NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 480, 350, hFrame,
                                 NULL, hInstance, &ccs);
    HWND hChild = CreateMDIWindowA(kChildClass, "child", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, hClient,
                                   hInstance, 0);
    ASSERT_NE(nullptr, hChild);
    // Shown without activation: Wine then waits for no window manager.
    ShowWindow(hFrame, SW_SHOWNOACTIVATE);
    RedrawWindow(hChild, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

    HDC hDC = GetWindowDC(hChild);
    struct Button {
        LRESULT nHit;
        const char* pszName;
        bool (CInkMask::*pfnShape)() const;
    };
    const Button buttons[] = {
        { HTCLOSE, "close", &CInkMask::IsCross },
        { HTMINBUTTON, "minimize", &CInkMask::IsBottomBar },
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.pszName);
        RECT box = HitTestBox(hChild, b.nHit);
        ASSERT_LT(box.left, box.right);
        InflateRect(&box, -3, -3);
        CInkMask ink(hDC, box);
        EXPECT_TRUE((ink.*b.pfnShape)()) << ink.Picture();
    }
    ReleaseDC(hChild, hDC);
    DestroyWindow(hFrame);
}

}  // namespace

// Caption buttons and frame-control glyphs are drawn with the symbol font
// "Marlett"; without it Wine draws the font's letters ("0", "1", "r") in a
// substitute face. The pixels are read through Wine's own DCs.
#include "GlyphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const char kSymbolFont[] = "Marlett";
const char kFrameClass[] = "CaptionTestFrame";
const char kChildClass[] = "CaptionTestChild";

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

// Each caption button: its frame control, its hit-test code and the shape
// of its symbol.
struct CaptionButton {
    UINT nState;
    LRESULT nHit;
    const char* pszName;
    bool (CInkMask::*pfnShape)() const;
};

const CaptionButton kCaptionButtons[] = {
    { DFCS_CAPTIONCLOSE, HTCLOSE, "close", &CInkMask::IsCross },
    { DFCS_CAPTIONMIN, HTMINBUTTON, "minimize", &CInkMask::IsBottomBar },
    { DFCS_CAPTIONMAX, HTMAXBUTTON, "maximize", &CInkMask::IsBox },
};

TEST(CaptionButtonsTest, FrameControlCaptionGlyphsAreSymbolsNotLetters)
{
    for (const CaptionButton& c : kCaptionButtons) {
        SCOPED_TRACE(c.pszName);
        CGlyphCanvas canvas;
        CRect rect = canvas.GetRect();
        ASSERT_TRUE(DrawFrameControl(canvas.GetDC()->GetSafeHdc(), &rect, DFC_CAPTION, c.nState));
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

// The rectangles, relative to the window, of the caption's buttons, by
// their hit-test codes; they sit at the caption's right end.
std::map<LRESULT, RECT> CaptionButtonBoxes(HWND hWnd)
{
    RECT window;
    GetWindowRect(hWnd, &window);
    LONG cx = window.right - window.left;
    LONG nCaptionBottom = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    LONG nButtonsLeft = std::max(0L, cx - 4 * GetSystemMetrics(SM_CXSIZE) - 2 * GetSystemMetrics(SM_CXFRAME));
    std::map<LRESULT, RECT> boxes;
    for (LONG y = 0; y < nCaptionBottom; ++y) {
        for (LONG x = nButtonsLeft; x < cx; ++x) {
            LRESULT nHit = SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y));
            auto it = boxes.emplace(nHit, RECT{ x, y, x + 1, y + 1 }).first;
            RECT& box = it->second;
            box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1) };
        }
    }
    return boxes;
}

TEST(CaptionButtonsTest, MdiChildCaptionShowsTheSymbolsOfItsButtons)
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

    // A frame without a caption: Wine then waits for no window manager when it goes.
    HWND hFrame = CreateWindowA(kFrameClass, "frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 500, 400, NULL, NULL,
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
    std::map<LRESULT, RECT> boxes = CaptionButtonBoxes(hChild);
    for (const CaptionButton& b : kCaptionButtons) {
        SCOPED_TRACE(b.pszName);
        ASSERT_EQ(1u, boxes.count(b.nHit));
        RECT box = boxes[b.nHit];
        InflateRect(&box, -3, -3);
        CInkMask ink(hDC, box);
        EXPECT_TRUE((ink.*b.pfnShape)()) << ink.Picture();
    }
    ReleaseDC(hChild, hDC);
    DestroyWindow(hFrame);
}

}  // namespace

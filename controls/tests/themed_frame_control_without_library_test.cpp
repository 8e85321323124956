// Where UxTheme.dll is missing (the test runs with Wine's library switched
// off), every painter call answers FALSE and frame controls are drawn by
// DrawFrameControl.
#include "GlyphTestSupport.h"
#include "ThemePainter.h"

#include <gtest/gtest.h>

namespace {

TEST(ThemedFrameControlWithoutLibraryTest, PainterAnswersFalseAndControlsAreDrawnClassic)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 40, 40, NULL, NULL));
    CThemePainter painter(&wnd, "BUTTON");
    ASSERT_EQ(nullptr, GetModuleHandleA("uxtheme.dll")) << "the library is switched off for this test";

    CGlyphCanvas canvas;
    CRect rect = canvas.GetRect();
    EXPECT_FALSE(painter.Open(&wnd, "BUTTON"));
    EXPECT_FALSE(painter.IsThemingAllowed(STAP_ALLOW_CONTROLS));
    EXPECT_FALSE(painter.DrawBackground(canvas.GetDC(), 3, 5, &rect, NULL));
    EXPECT_FALSE(painter.DrawParentBackground(&wnd, canvas.GetDC(), &rect));
    EXPECT_TRUE(painter.Close());

    const UINT states[] = { DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED };
    for (UINT nState : states)
        EXPECT_TRUE(DrawsClassicFrameControl(&wnd, DFC_BUTTON, nState));
    wnd.DestroyWindow();
}

}  // namespace

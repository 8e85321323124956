// Frame controls with Wine's own UxTheme.dll: themed with the visual style
// that a new prefix has active, and drawn by DrawFrameControl, pixel for
// pixel, for an application that keeps themes off its controls.
#include "GlyphTestSupport.h"
#include "ThemePainter.h"

#include <gtest/gtest.h>

namespace {

// A check mark takes at least this many pixels of a glyph.
const int kCheckMarkInk = 7;

class ThemedFrameControlWineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dwAppProperties = GetThemeAppProperties();
        ASSERT_TRUE(m_wnd.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 40, 40, NULL, NULL));
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        SetThemeAppProperties(m_dwAppProperties);
    }

    // The ink of a checked box less that of an unchecked one.
    int CheckMarkInk()
    {
        CGlyphCanvas unchecked, checked;
        CRect rect = unchecked.GetRect();
        EXPECT_TRUE(DrawThemedFrameControl(&m_wnd, unchecked.GetDC(), &rect, DFC_BUTTON, DFCS_BUTTONCHECK));
        EXPECT_TRUE(DrawThemedFrameControl(&m_wnd, checked.GetDC(), &rect, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
        return checked.Ink().Count() - unchecked.Ink().Count();
    }

    DWORD m_dwAppProperties = 0;
    CWnd m_wnd;
};

TEST_F(ThemedFrameControlWineTest, ActiveThemeDrawsCheckBoxesAndNothingForControlsWithoutAPart)
{
    CThemePainter painter;
    CString strPath = LoadedModulePath("uxtheme.dll");
    EXPECT_NE(-1, strPath.Find("\\system32\\")) << (LPCTSTR)strPath;
    ASSERT_TRUE(painter.IsThemingAllowed(STAP_ALLOW_CONTROLS)) << "a new prefix has a visual style active";

    EXPECT_GE(CheckMarkInk(), kCheckMarkInk);

    CGlyphCanvas canvas;
    CRect rect = canvas.GetRect();
    EXPECT_FALSE(DrawThemedFrameControl(&m_wnd, canvas.GetDC(), &rect, DFC_MENU, DFCS_MENUCHECK));
    EXPECT_EQ(0, canvas.Ink().Count()) << canvas.Ink().Picture();
}

TEST_F(ThemedFrameControlWineTest, PainterOpensThemeDataOfKnownClassesOnly)
{
    CThemePainter painter(&m_wnd, "BUTTON");
    CGlyphCanvas canvas;
    CRect rect = canvas.GetRect();
    EXPECT_TRUE(painter.DrawBackground(canvas.GetDC(), 3, 5, &rect, NULL));
    EXPECT_TRUE(painter.Close());
    EXPECT_FALSE(painter.DrawBackground(canvas.GetDC(), 3, 5, &rect, NULL));
    EXPECT_FALSE(painter.Open(&m_wnd, "NoSuchThemeClass"));
}

TEST_F(ThemedFrameControlWineTest, ApplicationWithoutThemedControlsGetsWhatDrawFrameControlDraws)
{
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT);
    struct Case {
        UINT nType;
        UINT nState;
    };
    // Themed, a menu glyph would have no part; classic, it is drawn.
    const Case cases[] = {
        { DFC_BUTTON, DFCS_BUTTONCHECK },
        { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED },
        { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED },
        { DFC_SCROLL, DFCS_SCROLLCOMBOBOX },
        { DFC_MENU, DFCS_MENUCHECK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << ", state 0x" << std::hex << c.nState);
        EXPECT_TRUE(DrawsClassicFrameControl(&m_wnd, c.nType, c.nState));
    }
    EXPECT_GE(CheckMarkInk(), kCheckMarkInk);
}

}  // namespace

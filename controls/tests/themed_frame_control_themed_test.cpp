// With visual styles active (a UxTheme.dll of the test's own that records
// its calls), frame controls are drawn by the theme over the parent's
// background; without a theme part, or when the application keeps themes
// off its controls, they are not, or drawn the classic way.
#include "GlyphTestSupport.h"
#include "ThemePainter.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
// Sets whether themes are active, which areas the application allows and whether opening theme
// data fails. It also empties the log and restarts the numbering of handles, so expected logs
// begin at #1 after each call.
void WINAPI RecorderReset(BOOL bActive, DWORD dwAppProperties, BOOL bOpenFails);
const char* WINAPI RecorderLog();
}

namespace {

// Both permissions are needed for themed drawing; the test with classic drawing takes them away
// one at a time.
const DWORD kAllowAll = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
const char kOwnerClass[] = "ThemedOwner";

class ThemedFrameControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecorderReset(TRUE, kAllowAll, FALSE);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = kOwnerClass;
        // The result is not checked: the class stays registered after the first test, so later
        // calls in the same process fail and the existing class is used.
        RegisterClassA(&wc);
        ASSERT_TRUE(m_wnd.CreateEx(0, kOwnerClass, "owner", WS_POPUP, 0, 0, 40, 40, NULL, NULL));
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // Draws one control on a fresh canvas; answers the drawing's result.
    BOOL Draw(UINT nType, UINT nState, LPRECT pClip = NULL)
    {
        // Away from the origin and with four different numbers, so that a swapped or shifted
        // coordinate shows in the log.
        CRect rect(2, 3, 15, 16);
        return DrawThemedFrameControl(&m_wnd, m_canvas.GetDC(), &rect, nType, nState, pClip);
    }

    CWnd m_wnd;
    CGlyphCanvas m_canvas;
};

TEST_F(ThemedFrameControlTest, TheTestLibraryStandsInForTheSystemOne)
{
    CThemePainter painter;
    CString strPath = LoadedModulePath("uxtheme.dll");
    // Find answers -1 when the text does not occur, so the loaded library must come from outside
    // the system directory.
    EXPECT_EQ(-1, strPath.Find("\\system32\\")) << (LPCTSTR)strPath;
    EXPECT_TRUE(painter.IsThemingAllowed(STAP_ALLOW_CONTROLS));
}

TEST_F(ThemedFrameControlTest, CheckBoxesAreThemedOverTheParentBackground)
{
    struct Case {
        UINT nState;
        const char* pszLog;
    };
    // The parent's background has to come before the control, or it would paint over it. Part 3 is
    // the check box, with state 1 unchecked and 5 checked.
    const Case cases[] = {
        { DFCS_BUTTONCHECK, "open(BUTTON) parent(2,3,15,16) background(#1,part=3,state=1,2,3,15,16,clip=null) close(#1)" },
        { DFCS_BUTTONCHECK | DFCS_CHECKED,
          "open(BUTTON) parent(2,3,15,16) background(#1,part=3,state=5,2,3,15,16,clip=null) close(#1)" },
    };
    for (const Case& c : cases) {
        RecorderReset(TRUE, kAllowAll, FALSE);
        EXPECT_TRUE(Draw(DFC_BUTTON, c.nState));
        EXPECT_STREQ(c.pszLog, RecorderLog());
    }

    // A clip rectangle is the parent's area and clips the control.
    RecorderReset(TRUE, kAllowAll, FALSE);
    CRect clip(0, 0, 12, 12);
    EXPECT_TRUE(Draw(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, &clip));
    // The control keeps its rectangle 2,3,15,16, while the parent paints 0,0,12,12 in place of it.
    EXPECT_STREQ("open(BUTTON) parent(0,0,12,12) background(#1,part=3,state=5,2,3,15,16,clip=0,0,12,12) close(#1)",
                 RecorderLog());
}

TEST_F(ThemedFrameControlTest, ControlsWithoutAThemePartDrawNothing)
{
    const UINT cases[][2] = {
        { DFC_MENU, DFCS_MENUCHECK },
        { DFC_SCROLL, DFCS_SCROLLUP },
        { DFC_SCROLL, DFCS_SCROLLLEFT },
    };
    for (const UINT* c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c[0] << ", state " << c[1]);
        RecorderReset(TRUE, kAllowAll, FALSE);
        EXPECT_FALSE(Draw(c[0], c[1]));
        // The empty log shows that the missing mapping is found before any theme data is opened,
        // so there is nothing to close.
        EXPECT_STREQ("", RecorderLog());
    }
    EXPECT_EQ(0, m_canvas.Ink().Count()) << m_canvas.Ink().Picture();
}

TEST_F(ThemedFrameControlTest, ThemeDataThatDoesNotOpenDrawsNothing)
{
    RecorderReset(TRUE, kAllowAll, TRUE);
    EXPECT_FALSE(Draw(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
    // After the failed opening neither the parent's background is painted nor a close attempted,
    // as there is no handle.
    EXPECT_STREQ("open(BUTTON)", RecorderLog());
    EXPECT_EQ(0, m_canvas.Ink().Count()) << m_canvas.Ink().Picture();
}

TEST_F(ThemedFrameControlTest, ClassicDrawingUnlessThemesAreOnAndAllowedForControlsAndNonClientAreas)
{
    struct Case {
        BOOL bActive;
        DWORD dwAppProperties;
    };
    // Themes switched off with everything allowed, then themes on with one permission or both
    // missing: each case alone must lead to classic drawing.
    const Case cases[] = {
        { FALSE, kAllowAll },
        { TRUE, STAP_ALLOW_CONTROLS },
        { TRUE, STAP_ALLOW_NONCLIENT },
        { TRUE, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.bActive << ", properties " << c.dwAppProperties);
        RecorderReset(c.bActive, c.dwAppProperties, FALSE);
        EXPECT_TRUE(DrawsClassicFrameControl(&m_wnd, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
        // The check comes before the theme data is opened, so the recorder sees no call at all.
        EXPECT_STREQ("", RecorderLog());
    }
}

TEST_F(ThemedFrameControlTest, PainterOpensTheWindowClassOrTheGivenListAndClosesWhatItOpened)
{
    {
        // The block ends the painter's life before the last check, so that the log includes what
        // its destructor does.
        CThemePainter painter(&m_wnd);
        EXPECT_STREQ("open(ThemedOwner)", RecorderLog()) << "the window's own class";
        EXPECT_TRUE(painter.Open(&m_wnd, "BUTTON;COMBOBOX"));
        EXPECT_STREQ("open(ThemedOwner) close(#1) open(BUTTON;COMBOBOX)", RecorderLog())
            << "the earlier theme data is closed first";
        CRect rect(1, 2, 3, 4);
        EXPECT_TRUE(painter.DrawBackground(m_canvas.GetDC(), 3, 5, &rect, NULL));
        EXPECT_TRUE(painter.Close());
        // Closing twice succeeds, yet the final log has a single close(#2): the second call finds
        // nothing open and does not reach the library.
        EXPECT_TRUE(painter.Close());
        EXPECT_FALSE(painter.DrawBackground(m_canvas.GetDC(), 3, 5, &rect, NULL)) << "nothing open";
        // Fails without a window, and leaves no entry in the final log.
        EXPECT_FALSE(painter.Open(NULL, "BUTTON"));
        // Left open for the destructor, which has to close it as #3.
        EXPECT_TRUE(painter.Open(&m_wnd, "BUTTON"));
    }
    EXPECT_STREQ("open(ThemedOwner) close(#1) open(BUTTON;COMBOBOX) background(#2,part=3,state=5,1,2,3,4,clip=null) "
                 "close(#2) open(BUTTON) close(#3)",
                 RecorderLog())
        << "the destructor closes the last theme data";
}

}  // namespace

// Which theme class, part and state stand for a frame control.
#include "ThemePainter.h"

#include <gtest/gtest.h>

namespace {

struct MappingCase {
    UINT nType;
    UINT nState;
    const char* pszClass;  // NULL: no mapping
    int nPart;
    int nThemeState;
};

const MappingCase kMappings[] = {
    // Drop-down buttons: down, right and combo-box arrows.
    { DFC_SCROLL, DFCS_SCROLLDOWN, "COMBOBOX", 1, 1 },
    { DFC_SCROLL, DFCS_SCROLLRIGHT, "COMBOBOX", 1, 1 },
    { DFC_SCROLL, DFCS_SCROLLCOMBOBOX, "COMBOBOX", 1, 1 },
    { DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_HOT, "COMBOBOX", 1, 2 },
    { DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED, "COMBOBOX", 1, 3 },
    { DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_CHECKED | DFCS_INACTIVE, "COMBOBOX", 1, 3 },
    { DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE | DFCS_HOT, "COMBOBOX", 1, 4 },
    // Size grips, in the right or the left corner.
    { DFC_SCROLL, DFCS_SCROLLSIZEGRIP, "SCROLLBAR", 10, 1 },
    { DFC_SCROLL, DFCS_SCROLLSIZEGRIP | 0x2, "SCROLLBAR", 10, 2 },
    // Up and left arrows have no theme part.
    { DFC_SCROLL, DFCS_SCROLLUP, NULL, 0, 0 },
    { DFC_SCROLL, DFCS_SCROLLLEFT, NULL, 0, 0 },
    // Push buttons.
    { DFC_BUTTON, DFCS_BUTTONPUSH, "BUTTON", 1, 1 },
    { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT, "BUTTON", 1, 2 },
    { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_HOT, "BUTTON", 1, 3 },
    { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE, "BUTTON", 1, 4 },
    // Check boxes: pushed counts as checked; the pressed states never come.
    { DFC_BUTTON, DFCS_BUTTONCHECK, "BUTTON", 3, 1 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_HOT, "BUTTON", 3, 2 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_HOT, "BUTTON", 3, 4 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, "BUTTON", 3, 5 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED, "BUTTON", 3, 5 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_HOT, "BUTTON", 3, 6 },
    { DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE | DFCS_HOT, "BUTTON", 3, 8 },
    // Other types have none.
    { DFC_MENU, DFCS_MENUCHECK, NULL, 0, 0 },
    { DFC_CAPTION, DFCS_CAPTIONCLOSE, NULL, 0, 0 },
    { DFC_POPUPMENU, 0, NULL, 0, 0 },
};

TEST(FrameControlThemeMappingTest, EveryControlMapsToItsThemePartAndState)
{
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << ", state 0x" << std::hex << c.nState);
        // Left-overs of an earlier call are cleared.
        CString strClass = "stale";
        int nPart = -1, nThemeState = -1;
        BOOL bMapped = MapFrameControlToTheme(c.nType, c.nState, strClass, nPart, nThemeState);
        EXPECT_EQ(c.pszClass != NULL, bMapped != FALSE);
        EXPECT_STREQ(c.pszClass != NULL ? c.pszClass : "", (LPCTSTR)strClass);
        EXPECT_EQ(c.nPart, nPart);
        EXPECT_EQ(c.nThemeState, nThemeState);
    }
}

}  // namespace

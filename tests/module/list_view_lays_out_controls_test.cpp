// The list view's layout: the grid fills the view above a strip of 60
// pixels, and the controls keep their distance from the bottom edge.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

const struct { UINT nID; int nDistance; } kBottomControls[] = {
    { IDC_BANDS, 48 }, { IDC_BANDS_LABEL, 46 }, { IDC_MODULES, 24 }, { IDC_MODULES_LABEL, 22 },
    { IDC_CREATE, 24 }, { IDC_NAME_SOURCE, 48 }, { IDC_NAME_LABEL, 46 },
    { IDC_COMMENT_SOURCE, 24 }, { IDC_COMMENT_LABEL, 22 }, { IDC_SELECT_ALL, 48 },
    { IDC_UNSELECT_ALL, 24 },
};

CRect ChildRect(CWnd* pParent, UINT nID)
{
    CRect rect;
    pParent->GetDlgItem(nID)->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    return rect;
}

// The grid above the strip, each control at its distance from the bottom
// with the place and size across that it had when the window opened.
void ExpectGridAndControlsInPlace(CDBReaderView* pView, const std::vector<CRect>& initial)
{
    CRect client;
    pView->GetClientRect(&client);
    EXPECT_EQ(ChildRect(pView, IDC_GRID), CRect(0, 0, client.Width(), client.Height() - 60));
    for (size_t i = 0; i < std::size(kBottomControls); ++i) {
        SCOPED_TRACE(kBottomControls[i].nID);
        const CRect rect = ChildRect(pView, kBottomControls[i].nID);
        EXPECT_EQ(rect.top, client.Height() - kBottomControls[i].nDistance);
        EXPECT_EQ(rect.left, initial[i].left);
        EXPECT_EQ(rect.Width(), initial[i].Width());
        EXPECT_EQ(rect.Height(), initial[i].Height());
    }
}

TEST(ListViewLayout, KeepsGridAndControlsAtTheirPlacesAtEverySize) {
    CMessageBoxAnswerer boxes;
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    ASSERT_NE(pView, nullptr);

    std::vector<CRect> initial;
    for (const auto& control : kBottomControls)
        initial.push_back(ChildRect(pView, control.nID));
    {
        SCOPED_TRACE("as opened");
        ExpectGridAndControlsInPlace(pView, initial);
    }

    // Larger than the form, smaller in both directions, narrower only, then
    // back to a roomy size.
    const SIZE sizes[] = { { 1200, 900 }, { 320, 160 }, { 500, 700 }, { 1000, 600 } };
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
        pFrame->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        PumpMessages();
        ExpectGridAndControlsInPlace(pView, initial);
    }
    CloseFrame(pFrame);
}

} // namespace

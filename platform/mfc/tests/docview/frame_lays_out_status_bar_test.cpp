// A status bar along the bottom of an MDI frame: the frame's layout gives it
// its height across the whole width and the MDI client the rest, at every
// size; its pane shows the text set last.
#include "docview_fixture.h"

#include <afxext.h>
#include <gtest/gtest.h>

namespace {

class CStatusMainFrame : public CMDIFrameWnd
{
public:
    CStatusBar m_wndStatusBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        static const UINT kPanes[] = { ID_SEPARATOR };
        // The base class goes first, and the bar needs this window as its parent. The first
        // failure skips the rest, and -1 makes the frame's creation fail.
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1 || !m_wndStatusBar.Create(this)
            || !m_wndStatusBar.SetIndicators(kPanes, 1))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStatusMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CRect ClientRectIn(HWND hWnd, HWND hWndParent)
{
    // Starts in screen coordinates; both corners are then mapped to the parent's client area, so
    // left 0 means flush with its edge.
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(NULL, hWndParent, (POINT*)&rect, 2);
    return rect;
}

TEST(StatusBar, SitsAlongTheBottomAtEverySizeAndShowsItsText)
{
    // On the heap because a frame window deletes itself once destroyed.
    CStatusMainFrame* pFrame = new CStatusMainFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME_TEST));
    theApp.m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    CStatusBar& bar = pFrame->m_wndStatusBar;
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CControlBar)));

    const CSize sizes[] = { { 640, 480 }, { 300, 200 }, { 900, 700 } };
    for (const CSize& size : sizes) {
        pFrame->MoveWindow(0, 0, size.cx, size.cy);
        PumpMessages();
        CRect rectClient;
        pFrame->GetClientRect(&rectClient);
        CRect rectBar = ClientRectIn(bar.m_hWnd, pFrame->m_hWnd);
        CRect rectMdi = ClientRectIn(pFrame->m_hWndMDIClient, pFrame->m_hWnd);
        EXPECT_GT(rectBar.Height(), 0);
        EXPECT_EQ(rectBar.Height(), bar.CalcFixedLayout(TRUE, TRUE).cy);
        EXPECT_EQ(rectBar.left, 0);
        EXPECT_EQ(rectBar.right, rectClient.right);
        EXPECT_EQ(rectBar.bottom, rectClient.bottom);
        // The MDI client ends where the bar begins: with a 280 by 150 client area and a bar 20
        // high, it must be 280 by 130.
        EXPECT_EQ(rectMdi, CRect(0, 0, rectClient.right, rectBar.top)) << size.cx;
    }

    EXPECT_TRUE(bar.SetPaneText(0, "Create stored 3 memories"));
    EXPECT_STREQ(bar.GetPaneText(0), "Create stored 3 memories");
    // One indicator was set, so 0 is the sole valid index; 1 is refused and reads back empty.
    EXPECT_FALSE(bar.SetPaneText(1, "no such pane"));
    EXPECT_STREQ(bar.GetPaneText(1), "");
    pFrame->DestroyWindow();
    // MdiTest creates its main frame only while this pointer is NULL, so it must not keep the
    // destroyed frame.
    theApp.m_pMainWnd = NULL;
}

} // namespace

// CView and CScrollView: child windows that show a document.
#include "afxwin.h"
#include "afxpriv.h"
#include "afxext.h"
#include <algorithm>

/////////////////////////////////////////////////////////////////////////////
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView()
    : m_pDocument(NULL)
{
}

// Takes the view off the document's list, so that the document does not go on notifying a deleted
// view.
CView::~CView()
{
    if (m_pDocument != NULL)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class name chosen by a derived view is kept; the shared class is registered only when it
    // is needed.
    if (cs.lpszClass == NULL) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        cs.lpszClass = _afxWndFrameOrView;
    }
    // A sunken edge rather than a flat border.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

void CView::AttachToContext(CCreateContext* pContext)
{
    // A view created without a context or document simply stays unattached, which is why
    // m_pDocument is tested before each use here.
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The creation parameter is cast unchecked, so whoever creates a view must pass either a
    // CCreateContext or NULL.
    AttachToContext((CCreateContext*)lpCreateStruct->lpCreateParams);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must not keep a destroyed window as its active view.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(NULL);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // Views therefore have to be allocated with new, and nobody may delete one whose window still
    // exists.
    delete this;
}

// Commands go to the view's own handlers first and to the document only if those decline, so a
// view can override a document command.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    // No sender is given, so the test in OnUpdate lets the whole view repaint.
    OnUpdate(NULL, 0, NULL);
}

void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    // The view that made the change is skipped, as it is expected to have updated its own window.
    // Derived views can use the two hint arguments to repaint less.
    if (pSender != this)
        Invalidate(TRUE);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Must precede OnDraw: this is where a scrolling view sets its mapping mode and origin.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// With an unknown page count the flag is TRUE for page 1 and FALSE for page 2, so the print loop
// stops before starting a second sheet. A view with more pages sets its maximum or overrides this.
// On screen pInfo is NULL and nothing happens.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A view that does not know its page count prints one page.
    if (pInfo != NULL && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::TakeFocusIfFrameActive()
{
    // Active means: the top-level window is the active window, and an MDI
    // child frame is the active child of its MDI frame.
    HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
    // Setting the focus while another top-level window is active would pull the activation away
    // from it.
    if (hWndTop == NULL || hWndTop != ::GetActiveWindow())
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
        CMDIFrameWnd* pMDIFrame = ((CMDIChildWnd*)pFrame)->GetMDIFrame();
        if (pMDIFrame != NULL && pMDIFrame->MDIGetActive() != pFrame)
            return;
    }
    // Focus already on a child control of the view stays there.
    if (::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (bActivate)
        TakeFocusIfFrameActive();
}

void CView::OnActivateFrame(UINT, CFrameWnd*)
{
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The base class has refused activation, so the active view must not change either.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    // A click makes this the frame's active view.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this);
    return nResult;
}

/////////////////////////////////////////////////////////////////////////////
// CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = { 0, 0 };

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CScrollView::CScrollView()
    : m_nMapMode(0), m_bInsideUpdate(FALSE)
{
}

namespace {

// A size in the view's mapping mode, in pixels.
CSize SizeToDevice(int nMapMode, SIZE size)
{
    // Mode 0 means that no scroll sizes have been set yet; like MM_TEXT it needs no conversion.
    if (nMapMode == MM_TEXT || nMapMode == 0)
        return CSize(size);
    // The screen DC is shared, so its mapping mode is put back before it is released.
    HDC hDC = ::GetDC(NULL);
    int nOldMode = ::SetMapMode(hDC, nMapMode);
    POINT pt = { size.cx, size.cy };
    ::LPtoDP(hDC, &pt, 1);
    ::SetMapMode(hDC, nOldMode);
    ::ReleaseDC(NULL, hDC);
    // In the metric, English and twips modes the y axis points up, so a positive height converts
    // to a negative number of pixels. A size needs the absolute value.
    return CSize(pt.x < 0 ? -pt.x : pt.x, pt.y < 0 ? -pt.y : pt.y);
}

} // namespace

// Stores the document size and scroll steps in pixels, the unit of all later scrolling. It may be
// called before the window exists; the bars are then set up by the first WM_SIZE.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = SizeToDevice(nMapMode, sizeTotal);
    m_pageDev = SizeToDevice(nMapMode, sizePage);
    m_lineDev = SizeToDevice(nMapMode, sizeLine);
    // Defaults: a page is a tenth of the total, a line a tenth of a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != NULL) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // Going from 40 to 60 gives dx = -20, so the contents move left by 20 pixels and only the
    // uncovered strip needs painting. The bars hold the position; there is no separate copy to
    // keep in step.
    int xOld = GetScrollPos(SB_HORZ);
    int yOld = GetScrollPos(SB_VERT);
    SetScrollPos(SB_HORZ, ptDev.x);
    SetScrollPos(SB_VERT, ptDev.y);
    // The bars clamp the position; the window moves by what they allowed.
    int dx = xOld - GetScrollPos(SB_HORZ);
    int dy = yOld - GetScrollPos(SB_VERT);
    if (dx != 0 || dy != 0)
        ScrollWindow(dx, dy);
}

// Decides which bars are needed, corrects the position, then sets range, page and visibility.
void CScrollView::UpdateBars()
{
    if (m_nMapMode == 0 || m_bInsideUpdate || m_hWnd == NULL)
        return;
    // Showing or hiding a bar changes the client area and sends WM_SIZE, which leads back here
    // through OnSize. The flag stops that nested call.
    m_bInsideUpdate = TRUE;

    // The client area without bars, then the bars it needs: one bar may
    // make the other necessary.
    CRect rectClient;
    GetClientRect(&rectClient);
    DWORD dwStyle = GetStyle();
    int cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    int cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    // Adding back the bars now shown makes the result independent of the current state, so the
    // bars do not flip on and off.
    CSize sizeFree(rectClient.Width() + ((dwStyle & WS_VSCROLL) ? cxVScroll : 0),
                   rectClient.Height() + ((dwStyle & WS_HSCROLL) ? cyHScroll : 0));
    BOOL bNeedH = m_totalDev.cx > sizeFree.cx;
    BOOL bNeedV = m_totalDev.cy > sizeFree.cy;
    // With 17 pixel bars, a free area of 300 by 300 and a total of 400 by 290, the width needs a
    // horizontal bar. That leaves 283 pixels of height, less than 290, so the vertical bar is
    // needed too.
    if (bNeedH && !bNeedV)
        bNeedV = m_totalDev.cy > sizeFree.cy - cyHScroll;
    if (bNeedV && !bNeedH)
        bNeedH = m_totalDev.cx > sizeFree.cx - cxVScroll;
    CSize sizeClient(sizeFree.cx - (bNeedV ? cxVScroll : 0), sizeFree.cy - (bNeedH ? cyHScroll : 0));

    // Keep the position inside the new range before the bars change.
    CPoint ptMove = GetDeviceScrollPosition();
    // The last position shows the document's end at the window's edge. With a total of 1000, a
    // client width growing from 300 to 500 pulls position 700 back to 500.
    ptMove.x = bNeedH ? std::min(ptMove.x, (LONG)(m_totalDev.cx - sizeClient.cx)) : 0;
    ptMove.y = bNeedV ? std::min(ptMove.y, (LONG)(m_totalDev.cy - sizeClient.cy)) : 0;
    ScrollToDevicePosition(ptMove);

    SCROLLINFO info;
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, hence the - 1. For a total of 400 and a page of 283 the highest
    // position is 399 - 283 + 1 = 117, which equals 400 - 283.
    info.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    info.nPage = bNeedH ? sizeClient.cx : 0;
    info.nPos = ptMove.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    info.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    info.nPage = bNeedV ? sizeClient.cy : 0;
    info.nPos = ptMove.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    ShowScrollBar(SB_HORZ, bNeedH);
    ShowScrollBar(SB_VERT, bNeedV);

    m_bInsideUpdate = FALSE;
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CView::WindowProc(message, wParam, lParam);
    // If the handler changed the bars, the size in lParam is out of date. Sending WM_SIZE again
    // with the real client size lets derived handlers lay out correctly; it stops once both agree.
    // The handle is tested because the message may have destroyed the window.
    if (message == WM_SIZE && m_hWnd != NULL && wParam != SIZE_MINIMIZED) {
        CRect rectClient;
        GetClientRect(&rectClient);
        if (rectClient.Width() != LOWORD(lParam) || rectClient.Height() != HIWORD(lParam))
            SendMessage(WM_SIZE, wParam, MAKELPARAM(rectClient.Width(), rectClient.Height()));
    }
    return lResult;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

// Works out the new position for a scroll code without moving anything; ScrollToDevicePosition
// does the move.
int CScrollView::ScrollTarget(int nBar, UINT nSBCode, int nLine, int nPage) const
{
    SCROLLINFO info;
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, nBar, &info);
    int nMaxPos = info.nMax - (int)info.nPage + 1;
    int nPos = info.nPos;
    switch (nSBCode) {
    case SB_TOP:            nPos = 0; break;
    case SB_BOTTOM:         nPos = nMaxPos; break;
    case SB_LINEUP:         nPos -= nLine; break;
    case SB_LINEDOWN:       nPos += nLine; break;
    case SB_PAGEUP:         nPos -= nPage; break;
    case SB_PAGEDOWN:       nPos += nPage; break;
    case SB_THUMBTRACK:
    // The tracking position comes from GetScrollInfo, because the position in the scroll message
    // has only 16 bits and would wrap in documents taller than 65535 pixels.
    case SB_THUMBPOSITION:  nPos = info.nTrackPos; break;
    default:                break;
    }
    // Keeps line and page steps inside the range: from 10, a line up of 20 ends at 0 and not at
    // -10. Codes without a case keep the present position.
    return std::max(0, std::min(nPos, nMaxPos));
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL) {   // a scroll bar control of the view, not the view's bar
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CPoint pt = GetDeviceScrollPosition();
    pt.x = ScrollTarget(SB_HORZ, nSBCode, m_lineDev.cx, m_pageDev.cx);
    // The other coordinate is passed back unchanged, so the window moves along one axis only.
    ScrollToDevicePosition(pt);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CPoint pt = GetDeviceScrollPosition();
    pt.y = ScrollTarget(SB_VERT, nSBCode, m_lineDev.cy, m_pageDev.cy);
    ScrollToDevicePosition(pt);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Until SetScrollSizes has been called the DC keeps the mode it came with.
    if (m_nMapMode != 0)
        pDC->SetMapMode(m_nMapMode);
    // On the screen the drawing follows the scroll position.
    if (!pDC->IsPrinting()) {
        CPoint pt = GetDeviceScrollPosition();
        // The viewport origin is in pixels, like the scroll position, so it needs no conversion in
        // any mapping mode. At position 120 the origin is -120, and what lies 120 pixels down the
        // document appears at the window's top.
        pDC->SetViewportOrg(-pt.x, -pt.y);
    }
    // The base class still has to decide whether printing goes on after page 1.
    CView::OnPrepareDC(pDC, pInfo);
}

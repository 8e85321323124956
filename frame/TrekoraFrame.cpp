#include "TrekoraFrame.h"
#include "DBReaderView.h"
#include "HostMessages.h"

IMPLEMENT_DYNCREATE(CTrekoraFrame, CMDIChildWnd)

// Messages are taken in WindowProc, so the map only chains to the base.
BEGIN_MESSAGE_MAP(CTrekoraFrame, CMDIChildWnd)
END_MESSAGE_MAP()

namespace {
const UINT kFrameMenuId = 1000;             // the module's menu resource
const DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
}

CTrekoraFrame::CTrekoraFrame()
    : m_pView(NULL), m_hWndMain(NULL)
{
}

CTrekoraFrame::~CTrekoraFrame()
{
}

BOOL CTrekoraFrame::Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                            const RECT& rect, CMDIFrameWnd* pParentWnd)
{
    // Set before the window exists: creation already sends notifications.
    m_hWndMain = pParentWnd ? pParentWnd->GetSafeHwnd() : NULL;
    return CMDIChildWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, NULL);
}

BOOL CTrekoraFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = 800;
    cs.cy = 360;
    return CMDIChildWnd::PreCreateWindow(cs) != FALSE;
}

LRESULT CTrekoraFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_CLOSE:
        ::SendMessage(m_hWndMain, WM_HOST_CLOSING, 0, 0);
        break;
    case WM_LISTVIEW_GONE:
        if (reinterpret_cast<CDBReaderView*>(lParam) == m_pView)
            m_pView = NULL;
        return 0;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == m_hWnd)
            ::SendMessage(m_hWndMain, WM_MDISETMENU, kFrameMenuId, 0);
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CTrekoraFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    m_pView = new CDBReaderView;
    CRect rectView(0, 0, 700, 800);
    if (!m_pView->Create(NULL, NULL, kViewStyle, rectView, this, AFX_IDW_PANE_FIRST, NULL)) {
        // A view whose window was made has gone with it and said so; one that
        // never got a window is still here, and this frame's to delete.
        delete m_pView;
        m_pView = NULL;
        return -1;
    }
    // The view takes the client area before its initial update, as a view
    // made in OnCreateClient does: the list is laid out once, at the size it
    // is shown at, instead of again with every row in it when the frame's
    // first WM_SIZE comes.
    RecalcLayout();

    SetActiveView(m_pView, TRUE);
    InitialUpdateFrame(NULL, TRUE);
    return 0;
}

BOOL CTrekoraFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pView != NULL && m_pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CTrekoraFrame::ActivateFrame(int nCmdShow)
{
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CTrekoraFrame::OnSetFocus(CWnd* pOldWnd)
{
    CFrameWnd::OnSetFocus(pOldWnd);
    if (m_pView != NULL)
        m_pView->SetFocus();
}

void CTrekoraFrame::OnClose()
{
    CFrameWnd::OnClose();
}

void CTrekoraFrame::OnFileClose()
{
    SendMessage(WM_CLOSE, 0, 0);
}

void CTrekoraFrame::OnAbout(CString)
{
}

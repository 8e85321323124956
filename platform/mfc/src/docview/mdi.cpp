// CMDIFrameWnd and CMDIChildWnd: the multiple-document interface.
#include "afxwin.h"
#include "afxpriv.h"

/////////////////////////////////////////////////////////////////////////////
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_WM_MENUSELECT()
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd()
    : m_hWndMDIClient(NULL), m_hMenuSelected(NULL)
{
}

// The menu is read again once creation is over, so that m_hMenuDefault is the one the frame really
// shows; it returns to the bar when no child supplies another. On failure nothing is stored,
// because the frame may already be deleted.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// The create context is ignored, since views belong to the child frames and this frame's pane is
// the MDI client. OnCreateHelper has set m_hMenuDefault by the time this runs. A menu without a
// Window popup is accepted, and the client then keeps no window list.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    HMENU hWindowMenu = GetWindowMenuPopup(m_hMenuDefault);
    return CreateClient(lpcs, hWindowMenu != NULL ? CMenu::FromHandle(hWindowMenu) : NULL);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu != NULL ? pWindowMenu->GetSafeHmenu() : NULL;
    // Windows numbers the children's menu items upwards from this ID: the first child gets
    // AFX_IDM_FIRST_MDICHILD, the second that plus 1. OnCommand and OnInitMenuPopup recognise
    // window list items by the same limit, so no ordinary command may use an ID at or above it.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;

    // All child styles: a child frame is created hidden and shown by its
    // initial update.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL |
                    MDIS_ALLCHILDSTYLES;
    // The client starts with no size. Its ID is the one RecalcLayout looks for, so the layout at
    // the end of OnCreateHelper gives it the space between the bars.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", NULL, dwStyle,
                                       0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                       AfxGetInstanceHandle(), (LPVOID)&ccs);
    return m_hWndMDIClient != NULL;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (hMenuBar == NULL)
        return NULL;
    // The popup that holds a window command.
    int nItems = ::GetMenuItemCount(hMenuBar);
    // The bar is searched from its right end and the last match wins. Only the popups directly on
    // the bar are examined; a nested popup reports the ID -1, which as an unsigned number lies
    // above the range and never matches.
    for (int i = nItems - 1; i >= 0; i--) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (hPopup == NULL)
            continue;
        for (int j = ::GetMenuItemCount(hPopup) - 1; j >= 0; j--) {
            UINT nID = ::GetMenuItemID(hPopup, j);
            if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST)
                return hPopup;
        }
    }
    return NULL;
}

// DefFrameProc takes the place of the usual default procedure because it needs the client window
// to handle the window list, the focus and maximized children.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Ordinary handlers have the first chance. An lParam of 0 means that the command came from a menu
// or an accelerator and not from a control, so a control's notification can never be taken for a
// window list choice.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The window list's commands activate children in the MDI client.
    if (lParam == 0 && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, then itself), then this frame, then the
    // application.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != NULL) {
        BOOL bSaved = pActiveChild->m_bRoutedByMDIFrame;
        pActiveChild->m_bRoutedByMDIFrame = TRUE;
        BOOL bHandled = pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        pActiveChild->m_bRoutedByMDIFrame = bSaved;
        if (bHandled)
            return TRUE;
    }
    // The child stopped short of the application because of its routing flag, so this call offers
    // the command to the frame first and to the application last.
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The MDI system keys, such as Ctrl+F4 and Ctrl+F6, are tried before the frame's own
        // table, and only while there is a child for them to act on.
        if (MDIGetActive() != NULL && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// CFrameWnd::OnActivate relies on this to reach the view of the active child. With no child open
// the frame answers with itself.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild != NULL ? (CFrameWnd*)pActiveChild : (CFrameWnd*)this;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->GetSafeHwnd(), 0);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Messages can arrive before CreateClient has made the client window, so this case answers "no
    // child, not maximized" without sending anything.
    if (m_hWndMDIClient == NULL) {
        if (pbMaximized != NULL)
            *pbMaximized = FALSE;
        return NULL;
    }
    // The client returns the active child's handle and writes the maximized state through the
    // pointer. Callers in this code set their variable to FALSE beforehand.
    HWND hWnd = (HWND)::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A child window that has no CMDIChildWnd object attached counts as no active child.
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        return NULL;
    return (CMDIChildWnd*)pWnd;
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, nType, 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// The client also moves its window list into the given Window popup. The menu bar is not redrawn
// by this message, so the caller has to do that, as OnMDIActivate does. The returned object may be
// a temporary wrapper and must not be kept.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU hOld = (HMENU)::SendMessage(m_hWndMDIClient, WM_MDISETMENU,
                                      (WPARAM)pFrameMenu->GetSafeHmenu(),
                                      (LPARAM)pWindowMenu->GetSafeHmenu());
    return CMenu::FromHandle(hOld);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // While a child is active the choice of menu is the child's, because its document type may
    // have a menu of its own. The default menu is used here only when no child is open.
    if (pActiveChild != NULL) {
        pActiveChild->OnUpdateFrameMenu(TRUE, pActiveChild, hMenuAlt);
        return;
    }
    HMENU hMenu = hMenuAlt != NULL ? hMenuAlt : m_hMenuDefault;
    if (hMenu == NULL)
        return;
    HMENU hWindowMenu = GetWindowMenuPopup(hMenu);
    MDISetMenu(CMenu::FromHandle(hMenu), hWindowMenu != NULL ? CMenu::FromHandle(hWindowMenu) : NULL);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    // A maximized child's title is shown by the MDI frame itself.
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    CDocument* pDocument = pActiveChild != NULL ? pActiveChild->GetActiveDocument() : NULL;
    // For a maximized child Windows adds the child's caption in brackets by itself, giving "Editor
    // - [Report]". Adding the document name here too would show it twice.
    if (bAddToTitle && pDocument != NULL && !bMaximized)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        break;
    }
}

void CMDIFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    CFrameWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
    // Windows reports a closed menu with flags of 0xFFFF and no menu handle. The command has to be
    // forwarded before m_hMenuSelected is cleared, since forwarding compares it with the child's
    // system menu.
    if (nFlags == 0xFFFF && hSysMenu == NULL) {
        ForwardChildSysCommand();   // the menu closes
        m_hMenuSelected = NULL;
    } else if (hSysMenu != NULL) {
        m_hMenuSelected = hSysMenu;
    }
}

void CMDIFrameWnd::ForwardChildSysCommand()
{
    // A maximized child's system menu is the menu bar's first popup. Its
    // items post WM_SYSCOMMAND to the window that tracks the bar, this
    // frame, where the default frame procedure would apply them to the
    // frame (Restore does nothing, Close would end the application); so the
    // command that the closing menu has posted goes to the child instead.
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    // The last menu selected must be this child's system menu; otherwise closing an ordinary popup
    // could take away a system command meant for the frame.
    if (pActiveChild == NULL || !bMaximized || m_hMenuSelected == NULL ||
        m_hMenuSelected != ::GetSystemMenu(pActiveChild->m_hWnd, FALSE))
        return;
    MSG msg;
    // The filter removes a WM_SYSCOMMAND alone and leaves the rest of the queue in place. A menu
    // closed without a choice has posted none, and nothing is forwarded. The command is posted on
    // and not sent, so that the child acts on it after this menu message is finished; Close may
    // destroy the child.
    if (::PeekMessage(&msg, m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        pActiveChild->PostMessage(WM_SYSCOMMAND, msg.wParam, msg.lParam);
}

void CMDIFrameWnd::OnWindowNew()
{
    // Another frame on the active child's document.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != NULL ? pActiveChild->GetActiveDocument() : NULL;
    CDocTemplate* pTemplate = pDocument != NULL ? pDocument->GetDocTemplate() : NULL;
    // Covers every missing link at once: no active child, a child without a document, or a
    // document without a template.
    if (pTemplate == NULL)
        return;
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    // The new frame needs this step to give its views their first update.
    if (pFrame != NULL)
        pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

/////////////////////////////////////////////////////////////////////////////
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd()
    : m_hMenuShared(NULL), m_hAccelShared(NULL)
{
}

// The class is chosen before the base is called, because the base would otherwise fill in the
// ordinary frame class. WS_CHILD is forced whatever the caller passed; the caption and BringToTop
// in CFrameWnd test it to tell an MDI child from a top-level frame.
BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL) {
        AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG);
        cs.lpszClass = _afxWndMDIFrame;
    }
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// Makes the window by asking the MDI client and not through CreateEx. As with any frame, the
// caller must drop its pointer when the result is FALSE, because the object has then been deleted.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a parent the application's main window is used, provided that it is an MDI frame.
    if (pParentWnd == NULL) {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != NULL && pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = (CMDIFrameWnd*)pMainWnd;
    }
    if (pParentWnd == NULL || pParentWnd->m_hWndMDIClient == NULL) {
        PostNcDestroy();    // no window will ever own the object
        return FALSE;
    }

    // The arguments are gathered here so that PreCreateWindow can change them. Everything below
    // reads cs and not the arguments, or those changes would be lost.
    CREATESTRUCT cs;
    memset(&cs, 0, sizeof cs);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    BOOL bDefault = ::EqualRect(&rect, &rectDefault);
    cs.x = bDefault ? CW_USEDEFAULT : rect.left;
    cs.y = bDefault ? CW_USEDEFAULT : rect.top;
    cs.cx = bDefault ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = bDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = (LPVOID)pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = cs.lpszName;

    // The MDI client creates the window hidden; it is shown below, so that
    // its activation comes after its creation.
    MDICREATESTRUCT mcs;
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // The two styles are removed only from the request. cs.style keeps them, and the code after
    // creation reads them there to choose how to show the window.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = (LPARAM)cs.lpCreateParams;

    HWND hWndClient = pParentWnd->m_hWndMDIClient;
    // The hook ties this object to its window during creation, so that OnCreate runs on it. If the
    // hook is still waiting afterwards, no window was ever made and the object has to be released
    // here.
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::SendMessage(hWndClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();    // the window was never made
        return FALSE;
    }
    if (hWnd == NULL)
        return FALSE;       // the failed window's end deleted the object

    if (cs.style & WS_VISIBLE) {
        // When both styles are set, minimized wins over maximized.
        if (cs.style & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        MDIActivate();
        ::SendMessage(hWndClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    LoadTitle(nIDResource);

    // The document template's menu and accelerators serve all its frames.
    if (pContext != NULL && pContext->m_pNewDocTemplate != NULL &&
        pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        // The handles are borrowed from the template and not destroyed by this class. They are
        // stored before Create, because activation during creation already picks the menu through
        // m_hMenuShared.
        CMultiDocTemplate* pTemplate = (CMultiDocTemplate*)pContext->m_pNewDocTemplate;
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelShared = pTemplate->m_hAccelTable;
    }

    CMDIFrameWnd* pParentFrame = NULL;
    // Any other kind of parent is passed on as NULL, and Create then tries the main window.
    if (pParentWnd != NULL && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        pParentFrame = (CMDIFrameWnd*)pParentWnd;
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle, so the caption is passed from a separate copy that stays
    // unchanged meanwhile.
    CString strTitle = m_strTitle;
    return Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentFrame, pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The MDI client hands over the MDICREATESTRUCT, whose lParam is the
    // create context.
    MDICREATESTRUCT* pmcs = (MDICREATESTRUCT*)lpCreateStruct->lpCreateParams;
    // CFrameWnd::OnCreate would take the MDICREATESTRUCT itself for the create context, so the
    // base handler is bypassed and the shared helper called with the unwrapped pointer.
    CCreateContext* pContext = pmcs != NULL ? (CCreateContext*)pmcs->lParam : NULL;
    return OnCreateHelper(lpCreateStruct, pContext);
}

// MDI children must use this default procedure, which cooperates with the client on activation,
// maximizing and the menu.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The direct parent is the MDI client, so the frame is two levels up. The result is NULL when
    // that window is not an MDI frame object, and callers test for it.
    HWND hWndClient = ::GetParent(m_hWnd);
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetParent(hWndClient));
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return NULL;
    return (CMDIFrameWnd*)pWnd;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    // Through the MDI client, so that it activates the next child and
    // updates its window list.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The window's end deletes this object during the call, so the frame was looked up beforehand
    // and only locals are used from here on. The frame's title is then rebuilt for whichever child
    // is now active.
    MDIDestroy();
    if (pFrame != NULL && ::IsWindow(pFrame->m_hWnd))
        pFrame->OnUpdateFrameTitle(TRUE);
    return TRUE;
}

// An explicit show command is respected; only the automatic -1 is replaced. If child A is
// maximized and B is opened, B is shown maximized as well.
void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (nCmdShow == -1 && pFrame != NULL) {
        // A new child is maximized when the active one is.
        BOOL bMaximized = FALSE;
        CMDIChildWnd* pActive = pFrame->MDIGetActive(&bMaximized);
        if ((bMaximized && pActive != this) || (GetStyle() & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    // Raising the window normally activates it. This covers the case where it did not, and leaves
    // a hidden child inactive.
    if (pFrame != NULL && IsWindowVisible() && pFrame->MDIGetActive() != this)
        MDIActivate();
    // The window list is refreshed last, when the child has its final state.
    if (pFrame != NULL)
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

// Windows sends this to the child that loses activation and to the one that gains it. The old view
// is told first, then the title is rebuilt, then the new view is told, and the menu follows.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView != NULL)
        pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);

    // Switching from A to B calls this with TRUE for both children. Only when the last child goes
    // are both conditions false, and the frame's caption falls back to its own title.
    OnUpdateFrameTitle(bActivate || pActivateWnd != NULL);

    CMDIFrameWnd* pFrame = GetMDIFrame();
    // While another window is active the view is not activated here; CFrameWnd::OnActivate does it
    // when the frame becomes active again.
    if (bActivate && pActiveView != NULL && pFrame != NULL &&
        ::GetActiveWindow() == pFrame->m_hWnd)
        pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);

    // The redraw below is needed because changing the MDI menu does not repaint the bar.
    OnUpdateFrameMenu(bActivate, pActivateWnd, NULL);
    if (pFrame != NULL)
        pFrame->DrawMenuBar();
}

// An activated child installs its own menu, and the last child to go restores the frame's default.
// A child losing activation to another leaves the bar alone, since the other sets its menu in its
// own call; this avoids switching to the default in between.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == NULL)
        return;
    if (hMenuAlt == NULL)
        hMenuAlt = m_hMenuShared;

    HMENU hMenu = NULL;
    if (hMenuAlt != NULL && bActivate)
        hMenu = hMenuAlt;                   // this child's menu
    else if (hMenuAlt != NULL && !bActivate && pActivateWnd == NULL)
        hMenu = pFrame->m_hMenuDefault;     // the last child goes
    // With no menu to install, because the child has none or another child is taking over, only
    // the window list is brought up to date.
    if (hMenu != NULL) {
        HMENU hWindowMenu = pFrame->GetWindowMenuPopup(hMenu);
        pFrame->MDISetMenu(CMenu::FromHandle(hMenu),
                           hWindowMenu != NULL ? CMenu::FromHandle(hWindowMenu) : NULL);
    } else {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

// The child's caption is set first and the frame's second. The frame works out its title from the
// active child, which need not be this one.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL)
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

HACCEL CMDIChildWnd::GetDefaultAccelerator()
{
    // The template's table takes precedence; m_hAccelTable serves a child that has no shared one.
    return m_hAccelShared != NULL ? m_hAccelShared : m_hAccelTable;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The child's accelerators send their commands to the MDI frame, which
    // routes them back through the active child.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        HACCEL hAccel = GetDefaultAccelerator();
        if (pFrame != NULL && hAccel != NULL && ::TranslateAccelerator(pFrame->m_hWnd, hAccel, pMsg))
            return TRUE;
    }
    // CFrameWnd's version is skipped on purpose, as it would translate the same table again with
    // this child as the target.
    return CWnd::PreTranslateMessage(pMsg);
}

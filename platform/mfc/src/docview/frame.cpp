// CFrameWnd: frames that hold views, route commands and close documents.
#include "afxwin.h"
#include "afxpriv.h"
#include "afxext.h"

#include <algorithm>

// Implements a frame window from creation to self-deletion. Creation runs from LoadFrame through
// Create into OnCreate, which builds the view as the pane and lays out the client area;
// InitialUpdateFrame later picks an active view, shows the frame and sets its title. The active
// view pointer is the shared hub: focus, activation, the active document, titles and command
// routing go through it. Closing asks the document first and then ends either the document or the
// window, and the object deletes itself after its window is gone. The last two methods let a
// window find the frames above it.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

// The default rectangle lets Windows choose position and size.
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_hMenuDefault(NULL), m_hAccelTable(NULL), m_nWindow(-1),
      m_pViewActive(NULL), m_bAutoMenuEnable(TRUE),
      m_bRoutedByMDIFrame(FALSE)
{
}

CFrameWnd::~CFrameWnd()
{
}

// Loads the menu, then turns the rectangle into a position and size for CreateEx. On success the
// menu belongs to the window; until then this method has to free it.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName,
                       DWORD dwExStyle, CCreateContext* pContext)
{
    // Every way out with FALSE leaves the object to PostNcDestroy, as a window
    // that failed in creation does: the caller never deletes the frame.
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenu(hInst, lpszMenuName);
        if (hMenu == NULL) {
            // No window exists yet, so no destroy message will arrive to delete the object; the
            // call does it by hand. No member may be touched afterwards.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName;

    // A rectangle of 10, 20, 210, 120 becomes x 10, y 20, width 200, height 100. The default one
    // cannot go through the same subtraction, because 0 minus CW_USEDEFAULT overflows an int, so
    // its four values are set directly.
    BOOL bDefault = ::EqualRect(&rect, &rectDefault);
    int x = bDefault ? CW_USEDEFAULT : rect.left;
    int y = bDefault ? CW_USEDEFAULT : rect.top;
    int cx = bDefault ? CW_USEDEFAULT : rect.right - rect.left;
    int cy = bDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                  pParentWnd->GetSafeHwnd(), hMenu, (LPVOID)pContext)) {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// Takes the part of the string resource before the first newline, so "Pad\nReport" gives "Pad". If
// the string is missing, the title stays as it was.
void CFrameWnd::LoadTitle(UINT nIDResource)
{
    CString strFull;
    if (strFull.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, strFull, 0);
}

// Returns NULL when there is no icon or the base class cannot be read. Create then gets no class
// name, and PreCreateWindow supplies the standard frame class.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    LPCTSTR lpszIcon = MAKEINTRESOURCE(nIDResource);
    HINSTANCE hInst = AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON);
    HICON hIcon = ::LoadIcon(hInst, lpszIcon);
    if (hIcon == NULL)
        return NULL;

    // The class PreCreateWindow would choose, with the icon added.
    CREATESTRUCT cs;
    memset(&cs, 0, sizeof cs);
    cs.style = dwDefaultStyle;
    // The zeroed structure has a NULL class name, which is what makes PreCreateWindow fill one in.
    // An override that names its own class is respected here too.
    PreCreateWindow(cs);
    WNDCLASS wc;
    if (cs.lpszClass == NULL || !::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc))
        return NULL;
    return AfxRegisterWndClass(wc.style, wc.hCursor, wc.hbrBackground, hIcon);
}

// Uses one resource id for title, menu, icon and accelerators. The title must be loaded first
// because Create receives it as the window text.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    LoadTitle(nIDResource);

    LPCTSTR lpszMenu = MAKEINTRESOURCE(nIDResource);
    // Create treats a menu that cannot be loaded as a failure and deletes the frame, so a frame
    // without a menu resource must pass NULL instead.
    if (::FindResource(AfxFindResourceHandle(lpszMenu, RT_MENU), lpszMenu, RT_MENU) == NULL)
        lpszMenu = NULL;
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // After a failure the frame object may already have deleted itself, so the accelerators are
    // loaded into the member only once Create has succeeded.
    if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu,
                0L, pContext))
        return FALSE;

    LPCTSTR lpszAccel = MAKEINTRESOURCE(nIDResource);
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(lpszAccel, RT_ACCELERATOR), lpszAccel);
    // Without a document the views get their initial update here.
    if (pContext == NULL)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        cs.lpszClass = _afxWndFrameOrView;
    }
    // A frame that shows document names puts them first, as UpdateFrameTitleForDocument reads this
    // bit later.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreateHelper(lpCreateStruct, (CCreateContext*)lpCreateStruct->lpCreateParams);
}

// The menu a frame shows. A child frame (an MDI child) has none: what
// GetMenu answers for a child window is its id, which no menu call may take.
static HMENU ShownMenu(HWND hWnd)
{
    return (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) ? NULL : ::GetMenu(hWnd);
}

// Returning -1 makes Windows abandon the creation and destroy the window. The default menu is
// recorded before any client code can swap it, and the layout comes last because it needs the pane
// to exist.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_hMenuDefault = ShownMenu(m_hWnd);
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != NULL && pContext->m_pNewViewClass != NULL)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != NULL;
    return TRUE;
}

// Expects a context with a view class, as OnCreateClient checks. A class that is not a window is
// deleted here, since it has no window whose end could do so.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == NULL || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return NULL;
    }
    // A view whose window was created and failed deletes itself.
    CWnd* pView = (CWnd*)pObject;
    // The empty rectangle is only a placeholder: RecalcLayout finds the pane by its id and gives
    // it its real size.
    if (!pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0),
                       this, nID, pContext))
        return NULL;
    return pView;
}

// Frames must therefore be allocated with new, and callers must not use the pointer once the
// window has been destroyed.
void CFrameWnd::PostNcDestroy()
{
    delete this;
}

void CFrameWnd::OnDestroy()
{
    // Windows destroys the menu shown in the frame. A document template's
    // shared menu must survive, so it is taken off and the frame's own
    // menu destroyed instead.
    HMENU hMenu = ShownMenu(m_hWnd);
    // When the default menu is the one shown, nothing is done, because Windows destroys it along
    // with the window.
    if (hMenu != NULL && hMenu != m_hMenuDefault) {
        ::SetMenu(m_hWnd, NULL);
        if (m_hMenuDefault != NULL)
            ::DestroyMenu(m_hMenuDefault);
    }
    // Cleared before the base class runs, so that late messages are not sent on to a view that is
    // going away.
    m_pViewActive = NULL;
    CWnd::OnDestroy();
}

BOOL CFrameWnd::IsAppMainWindow() const
{
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->m_pMainWnd == this;
}

// The document may veto the close. After that the main window closes every document, another frame
// closes its document if it holds the last views, and what remains is a plain DestroyWindow.
void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != NULL && !pDocument->CanCloseFrame(this))
        return;

    CWinApp* pApp = AfxGetApp();
    if (IsAppMainWindow()) {
        // With no active document nobody has been asked about unsaved changes yet, so the
        // application asks for all of them.
        if (pDocument == NULL && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // The frame may have deleted itself by now, so the test reads the application object
        // through a local variable and not a member of this frame.
        if (pApp->m_pMainWnd == NULL)
            return;     // closing the documents closed the frame too
        DestroyWindow();
        return;
    }

    // Closing the last frame of a document closes the document.
    if (pDocument != NULL && pDocument->m_bAutoDelete) {
        BOOL bOtherFrame = FALSE;
        POSITION pos = pDocument->GetFirstViewPosition();
        // One view under a different parent frame is enough to keep the document open, so the
        // search stops there.
        while (pos != NULL && !bOtherFrame) {
            CView* pView = pDocument->GetNextView(pos);
            bOtherFrame = pView->GetParentFrame() != this;
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimized frame has no useful client area, and a layout for it would squeeze the bars and
    // the pane to nothing.
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

// Visible control bars take their height along their edge; the pane gets
// the rest of the client area.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetClientRect(&rect);
    // Bars are placed in sibling order, each against what the earlier ones left. In a client area
    // 300 high, a top bar of 28 and a bottom bar of 20 leave the pane from 28 to 280, a height of
    // 252.
    for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
        if (pChild == NULL || !pChild->IsKindOf(RUNTIME_CLASS(CControlBar)) || !::IsWindowVisible(hWndChild))
            continue;
        CControlBar* pBar = static_cast<CControlBar*>(pChild);
        // A bar never gets more than the height that is left: one that wants 40 when 30 remain
        // gets 30, which keeps the rectangle from turning inside out.
        int cy = std::min((int)pBar->CalcFixedLayout(TRUE, TRUE).cy, (int)rect.Height());
        BOOL bTop = (pBar->GetBarStyle() & CBRS_ALIGN_TOP) != 0;
        ::MoveWindow(hWndChild, rect.left, bTop ? rect.top : rect.bottom - cy, rect.Width(), cy, TRUE);
        if (bTop)
            rect.top += cy;
        else
            rect.bottom -= cy;
    }
    HWND hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (hWndPane != NULL)
        ::MoveWindow(hWndPane, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Hands the focus on so that typing reaches the active view and not the frame around it.
    if (m_pViewActive != NULL)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CFrameWnd* pActiveFrame = GetActiveFrame();
    CView* pView = pActiveFrame != NULL ? pActiveFrame->GetActiveView() : NULL;
    if (pView == NULL)
        return;
    // The view hears of the frame's activation and deactivation alike, but it becomes the active
    // view only when the frame is activated and not minimized.
    pView->OnActivateFrame(nState, pActiveFrame);
    if (nState != WA_INACTIVE && !bMinimized)
        pView->OnActivateView(TRUE, pView, pView);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Cleared before the old view is told, so that a choice made during that call can be
    // recognized. If A is being replaced by B and A's deactivation selects C, the member is no
    // longer NULL on return, and B is dropped in favour of C.
    m_pViewActive = NULL;
    if (pViewOld != NULL && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // The old view's deactivation may already have chosen another view.
    if (m_pViewActive != NULL)
        return;
    m_pViewActive = pViewNew;
    if (pViewNew != NULL && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != NULL ? pView->GetDocument() : NULL;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = NULL;
    if (GetActiveView() == NULL) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = (CView*)pWnd;
            // Sets the view without notifying it, because the frame may still be hidden; the
            // notification follows after ActivateFrame.
            SetActiveView(pView, FALSE);
        }
    }

    if (bMakeVisible) {
        // The views get their initial update before the frame is shown, so that they first paint
        // with their document's contents.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != NULL)
            pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The application's start-up show command applies to the main window once; other frames
        // pass -1 and let ActivateFrame decide.
        if (IsAppMainWindow() && pApp->m_nCmdShow != -1) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;      // only the first time
        }
        ActivateFrame(nCmdShow);
        if (pView != NULL)
            pView->OnActivateView(TRUE, pView, pView);
    }

    if (pDoc != NULL)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // The value -1 means no particular command: a hidden frame is shown, an iconic one restored,
    // and a visible one keeps -1 and is only brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    BringToTop(nCmdShow);
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringToTop(nCmdShow);
    }
}

void CFrameWnd::BringToTop(int nCmdShow)
{
    // These commands hide, minimize or show without activating, so raising the window would defeat
    // them. The value -1 is not among them and does raise it.
    if (nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINNOACTIVE ||
        nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE)
        return;
    // A top-level frame brings its last active popup forward; an MDI child
    // comes to the top of its siblings, which activates it.
    HWND hWnd = m_hWnd;
    if (!(GetStyle() & WS_CHILD))
        hWnd = ::GetLastActivePopup(m_hWnd);
    ::BringWindowToTop(hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != NULL)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    // With the title "Pad" and the document "Report", a child frame numbered 2 shows "Report:2", a
    // prefixing frame "Report - Pad", and any other "Pad - Report". Window numbers of 0 or below,
    // such as the initial -1, are not shown.
    CString strText;
    if (GetStyle() & WS_CHILD) {
        // MDI children show the document, numbered when it has several.
        strText = lpszDocName != NULL ? lpszDocName : (LPCTSTR)m_strTitle;
        if (m_nWindow > 0) {
            CString strNumber;
            strNumber.Format(":%d", m_nWindow);
            strText += strNumber;
        }
    } else if (lpszDocName == NULL || *lpszDocName == '\0') {
        strText = m_strTitle;
    } else if (GetStyle() & FWS_PREFIXTITLE) {
        strText.Format("%s - %s", lpszDocName, (LPCTSTR)m_strTitle);
    } else {
        strText.Format("%s - %s", (LPCTSTR)m_strTitle, lpszDocName);
    }
    CString strOld;
    GetWindowText(strOld);
    // Comparing first avoids redrawing the caption when nothing has changed.
    if (strOld != strText)
        SetWindowText(strText);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // NULL asks for the frame's own menu. SetMenu does not destroy the menu it replaces, so the
    // default one survives a swap and OnDestroy has to deal with it.
    HMENU hMenu = hMenuAlt != NULL ? hMenuAlt : m_hMenuDefault;
    if (hMenu != NULL && ::GetMenu(m_hWnd) != hMenu)
        ::SetMenu(m_hWnd, hMenu);
}

// Offers the command to the active view, then to this frame, then to the application, and stops at
// the first that handles it.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CView* pView = GetActiveView();
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The MDI frame offers the command to itself and then to the
    // application once this frame has had it.
    if (m_bRoutedByMDIFrame)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // The resulting command goes to this frame, from where OnCmdMsg routes it. TRUE tells the
        // caller that the key is used up and must not be dispatched again.
        if (hAccel != NULL && ::TranslateAccelerator(m_hWnd, hAccel, pMsg))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || pPopupMenu == NULL)
        return;

    // Each command item is enabled, checked or relabelled by whoever
    // handles it along the command route.
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pPopupMenu->GetMenuItemID(state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;       // separator or popup
        if (state.m_nID >= AFX_IDM_FIRST_MDICHILD)
            continue;       // the MDI client's window list
        state.m_pSubMenu = NULL;
        // Ids from 0xF000 up are not disabled for lack of a handler; below that, m_bAutoMenuEnable
        // decides.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update may have removed items.
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    }
}

/////////////////////////////////////////////////////////////////////////////
// Frames of windows

CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    // The search starts at the parent, so a frame never finds itself. Windows without a permanent
    // object are passed over, and for a popup GetParent gives the owner, so a dialog finds the
    // frame that owns it.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return (CFrameWnd*)pWnd;
    }
    return NULL;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    // Unlike GetParentFrame, this may return the window itself. From a view in an MDI child it
    // starts at the child frame, climbs to the main frame and stops there, where no further parent
    // frame is found.
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)this : GetParentFrame();
    while (pFrame != NULL) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (pParent == NULL)
            break;
        pFrame = pParent;
    }
    return pFrame;
}

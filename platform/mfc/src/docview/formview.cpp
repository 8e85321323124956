// CFormView and dialog data exchange.
#include "afxwin.h"
#include "afxext.h"
#include "afxpriv.h"

/////////////////////////////////////////////////////////////////////////////
// Dialog data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException();    // the template lacks the control
    m_hWndLastControl = hWndCtrl;
    return hWndCtrl;
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;             // bound by an earlier exchange
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();    // already bound to another object
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);

    // The controls' notifications wait until the exchange is over.
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
    pState->m_hLockoutNotifyWindow = m_hWnd;

    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

/////////////////////////////////////////////////////////////////////////////
// CFormView

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFormView::CFormView(LPCTSTR lpszTemplateName)
    : m_lpszTemplateName(lpszTemplateName), m_pCreateContext(NULL), m_hWndFocus(NULL)
{
}

CFormView::CFormView(UINT nIDTemplate)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pCreateContext(NULL), m_hWndFocus(NULL)
{
}

namespace {

// The style words of a dialog template, in either template format.
struct DialogStyles
{
    DWORD* pStyle;
    DWORD* pExStyle;
};

DialogStyles FindDialogStyles(void* pTemplate)
{
    WORD* pWords = (WORD*)pTemplate;
    DialogStyles styles;
    if (pWords[0] == 1 && pWords[1] == 0xFFFF) {    // DLGTEMPLATEEX
        styles.pExStyle = (DWORD*)(pWords + 4);
        styles.pStyle = (DWORD*)(pWords + 6);
    } else {
        styles.pStyle = (DWORD*)pWords;
        styles.pExStyle = (DWORD*)(pWords + 2);
    }
    return styles;
}

} // namespace

BOOL CFormView::CreateFormWindow(CWnd* pParentWnd, const CREATESTRUCT& cs)
{
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
    void* pTemplate = hTemplate != NULL ? ::LockResource(hTemplate) : NULL;
    if (pTemplate == NULL)
        return FALSE;

    // A copy of the template made a plain child window with the border that
    // PreCreateWindow chose, so that its frame is not recomputed after it is
    // made: the frame gives it its place and size, and it is shown once it
    // is laid out.
    DWORD cbTemplate = ::SizeofResource(hInst, hResource);
    BYTE* pCopy = new BYTE[cbTemplate];
    memcpy(pCopy, pTemplate, cbTemplate);
    DialogStyles styles = FindDialogStyles(pCopy);
    *styles.pStyle &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | DS_MODALFRAME | WS_BORDER);
    *styles.pStyle |= WS_CHILD | (cs.style & WS_BORDER);
    *styles.pExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    *styles.pExStyle |= cs.dwExStyle & WS_EX_CLIENTEDGE;

    BOOL bCreated = CreateDlgIndirect((LPCDLGTEMPLATE)pCopy, pParentWnd, hInst);
    delete[] pCopy;
    return bCreated;
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwRequestedStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // PreCreateWindow says how the border looks; the class and the rest of
    // the style come from the template.
    CREATESTRUCT cs;
    memset(&cs, 0, sizeof cs);
    if (dwRequestedStyle == 0)
        dwRequestedStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
    cs.style = dwRequestedStyle;
    if (!PreCreateWindow(cs))
        return FALSE;

    m_pCreateContext = pContext;
    if (!CreateFormWindow(pParentWnd, cs))
        return FALSE;       // a window that was made and failed has deleted this object
    m_pCreateContext = NULL;
    SetDlgCtrlID(nID);

    // The scroll range is the template's size (the client area the dialog
    // manager made for it); the bars are worked out once, at the size asked
    // for, rather than at the template's size first.
    CRect rectTemplate;
    GetClientRect(&rectTemplate);
    SetWindowPos(NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetScrollSizes(MM_TEXT, rectTemplate.Size());
    if (dwRequestedStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A dialog's creation cannot carry the create context, so it comes
    // from the member that Create set.
    CREATESTRUCT cs = *lpCreateStruct;
    cs.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&cs);
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*)
{
    // The controls paint themselves.
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (CScrollView::PreTranslateMessage(pMsg))
        return TRUE;
    // The dialog keys would take the frames' accelerators, so the frames
    // come first.
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != NULL; pFrame = pFrame->GetParentFrame()) {
        if (pFrame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (::GetWindow(m_hWnd, GW_CHILD) == NULL)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CFormView::SaveFocusControl()
{
    HWND hWndFocus = ::GetFocus();
    if (hWndFocus == NULL || !::IsChild(m_hWnd, hWndFocus))
        return FALSE;
    m_hWndFocus = hWndFocus;
    return TRUE;
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // A control of the form keeps the focus it has.
    if (SaveFocusControl())
        return;
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd)
{
    if (nState == WA_INACTIVE)
        SaveFocusControl();
    CScrollView::OnActivateFrame(nState, pFrameWnd);
}

void CFormView::OnSetFocus(CWnd* pOldWnd)
{
    // The focus goes on to the control that had it, else the first tab stop.
    if (m_hWndFocus == NULL || !::IsWindow(m_hWndFocus) || !::IsChild(m_hWnd, m_hWndFocus))
        m_hWndFocus = ::GetNextDlgTabItem(m_hWnd, NULL, FALSE);
    if (m_hWndFocus != NULL && ::IsChild(m_hWnd, m_hWndFocus))
        ::SetFocus(m_hWndFocus);
    else
        CScrollView::OnSetFocus(pOldWnd);
}

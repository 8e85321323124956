// CWnd: handle maps, subclassing, creation, the window procedure, message
// dispatch and the reflection of notifications to child controls.
#include "afximpl.h"
#include <ctlsite.h>

// Ties C++ objects to windows and turns window messages into calls of their handlers. A window
// gets its object through SubclassWindow or, during CreateEx, through a hook that attaches it
// before the first message. From then on AfxWndProc finds the object, AfxCallWndProc records the
// message in the thread state, and WindowProc looks for a handler or falls back on the window's
// former procedure. Default and reflection reread that recorded message, so they work only while
// it is being handled. WM_NCDESTROY undoes the tie and ends in PostNcDestroy, where an object may
// delete itself.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Only the messages that CWnd must act on itself are listed. The other handlers, such as OnPaint,
// are reached only when a derived class puts them in its own map.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(NULL), m_nFlags(0), m_pCtrlSite(NULL), m_pfnSuper(NULL)
{
}

// Used for the special insert-after values above. They never enter the permanent map, so the
// destructor doesn't take them for windows to destroy.
CWnd::CWnd(HWND hWndSpecial) : m_hWnd(hWndSpecial), m_nFlags(0), m_pCtrlSite(NULL), m_pfnSuper(NULL)
{
}

CWnd::~CWnd()
{
    // Only the permanent object destroys its window; temporary and special objects fail this test.
    // The derived parts are already gone here, so the messages sent by DestroyWindow reach CWnd's
    // own handlers and not the overrides. Classes that need theirs must destroy the window
    // earlier.
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

/////////////////////////////////////////////////////////////////////////////
// Handle maps

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    return (CWnd*)AfxFromHandle(AFX_MAP_HWND, hWnd);
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    // Unlike FromHandle this never makes an object: NULL means that no object of this thread is
    // attached to the window.
    return (CWnd*)AfxLookupPermanent(AFX_MAP_HWND, hWnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxDeleteTempMap(AFX_MAP_HWND);
}

HWND CWnd::GetSafeHwnd() const
{
    const CWnd* pWnd = AfxMaybeNull(this);
    return pWnd == NULL ? NULL : pWnd->m_hWnd;
}

// A window has one object at most.
BOOL CWnd::Attach(HWND hWndNew)
{
    return FromHandlePermanent(hWndNew) == NULL && AfxAttachHandle(AFX_MAP_HWND, m_hWnd, hWndNew, this);
}

HWND CWnd::Detach()
{
    // The site goes while m_hWnd is still set, before the handle leaves the object.
    AfxReleaseControlSite(this);
    return AfxDetachHandle(AFX_MAP_HWND, m_hWnd, this);
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    // The former procedure is read and changed through this address by subclassing, unsubclassing
    // and DefWindowProc alike, so they all see the same slot.
    return &m_pfnSuper;
}

namespace {

// Puts AfxWndProc in place for the window of pWnd; the procedure it replaces
// becomes the object's super procedure.
void SubclassWithAfxWndProc(CWnd* pWnd, HWND hWnd)
{
    WNDPROC* ppfnSuper = pWnd->GetSuperWndProcAddr();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    // A window that already runs AfxWndProc has no other procedure to remember. Storing AfxWndProc
    // itself would make DefWindowProc call back into it without end.
    if (pfnOld != &AfxWndProc)
        *ppfnSuper = pfnOld;
}

} // namespace

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // The object must be in the map before AfxWndProc is installed; until then AfxWndProc would
    // find no object and pass the messages to ::DefWindowProc.
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    SubclassWithAfxWndProc(this, hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // Puts the former procedure back and empties the slot, so a later SubclassWindow starts
    // afresh. With an empty slot the window keeps AfxWndProc, which after Detach serves it through
    // ::DefWindowProc.
    WNDPROC* ppfnSuper = GetSuperWndProcAddr();
    if (*ppfnSuper != NULL) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*ppfnSuper);
        *ppfnSuper = NULL;
    }
    return Detach();
}

// Override point called with m_hWnd set but AfxWndProc not yet in place. During creation that is
// before WM_NCCREATE, so the window has not built its contents yet.
void CWnd::PreSubclassWindow()
{
}

/////////////////////////////////////////////////////////////////////////////
// Creation

namespace {

// The hook goes as soon as it has the window it waits for: the windows made
// during that window's creation (a dialog's controls, a frame's view) would
// each pay for a call into it, and a round trip to the server, for nothing.
void UnhookCreation(_AFX_THREAD_STATE* pState)
{
    if (pState->m_hHookOldCbtFilter != NULL) {
        ::UnhookWindowsHookEx(pState->m_hHookOldCbtFilter);
        pState->m_hHookOldCbtFilter = NULL;
    }
}

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Kept in a local because UnhookCreation clears the field, and CallNextHookEx below still
    // takes the handle.
    HHOOK hHook = pState->m_hHookOldCbtFilter;
    // Windows calls the hook with HCBT_CREATEWND before it sends the new window any message.
    // Attaching here lets the object see WM_NCCREATE and WM_CREATE, which are sent before
    // CreateWindowEx returns.
    if (code == HCBT_CREATEWND && pState->m_pWndInit != NULL) {
        CWnd* pWndInit = pState->m_pWndInit;
        HWND hWnd = (HWND)wParam;
        // Cleared before the object is called: PreSubclassWindow may create a window of its own
        // and set this field again. The NULL also tells AfxUnhookWindowCreate that the window was
        // seen.
        pState->m_pWndInit = NULL;
        UnhookCreation(pState);
        if (pWndInit->Attach(hWnd)) {
            pWndInit->PreSubclassWindow();
            SubclassWithAfxWndProc(pWndInit, hWnd);
        }
    }
    return CallNextHookEx(hHook, code, wParam, lParam);
}

} // namespace

void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Hooks the current thread only, and reuses a hook that is still in place. CreateWindowEx must
    // follow on this same thread, because the next window created there is the one that gets pWnd.
    if (pState->m_hHookOldCbtFilter == NULL)
        pState->m_hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, NULL, ::GetCurrentThreadId());
    pState->m_pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Normally the hook has removed itself by now. This covers a creation that failed before the
    // hook was called, for instance for an unknown window class.
    UnhookCreation(pState);
    if (pState->m_pWndInit != NULL) {
        pState->m_pWndInit = NULL;
        return FALSE;   // the window was never created
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change any field, which is why CreateWindowEx below takes its arguments
    // from cs and not from the parameters. A refusal still calls PostNcDestroy, so an object that
    // deletes itself there is not leaked.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // PostNcDestroy is called here only if the hook never saw the window. If creation failed
    // later, as when OnCreate returns -1, WM_NCDESTROY has already called it, and a second call
    // could delete the object twice. In both cases the object may be gone, so only the local hWnd
    // is read afterwards.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd != NULL;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns the corners into a position and a size: (10, 20, 110, 70) becomes 100 by 50 at (10,
    // 20). For a child window Windows reads the menu argument as the control id, hence the cast of
    // nID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is added whatever the caller passes. pContext reaches the OnCreate handler as
    // lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    (LPVOID)pContext);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // An override that picks its own class should set lpszClass before calling this; otherwise the
    // default class is registered and used.
    if (cs.lpszClass == NULL) {
        if (!AfxDeferRegisterClass(AFX_WND_REG))
            return FALSE;
        cs.lpszClass = _afxWnd;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    // A permanent object is detached (and maybe deleted) by WM_NCDESTROY.
    BOOL bPermanent = FromHandlePermanent(m_hWnd) == this;
    BOOL bResult = ::DestroyWindow(m_hWnd);
    // The answer was taken before the call because a permanent object may have deleted itself by
    // now, and then no member may be touched. A temporary object gets no WM_NCDESTROY through the
    // map, so it is detached by hand.
    if (!bPermanent)
        Detach();
    return bResult;
}

// Last call an object gets, after its window is gone or could not be created. An override may
// delete the object, provided it was allocated with new.
void CWnd::PostNcDestroy()
{
}

void CWnd::OnNcDestroy()
{
    // The control ends with the message it is about to receive.
    AfxReleaseControlSite(this);
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            // Only the main window of the application's own thread ends the program; that of
            // another thread is merely forgotten.
            if (pThread == AfxGetApp())
                AfxPostQuitMessage(0);
            pThread->m_pMainWnd = NULL;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    // Give the window back its own procedure unless someone subclassed it
    // meanwhile, then let the object go.
    WNDPROC pfnWndProc = (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC);
    // Runs while m_hWnd and the former procedure are still set, since both are needed to pass the
    // message on. The window procedure is compared before and after, and the former one goes back
    // only if it did not change.
    Default();
    if ((WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == pfnWndProc && *GetSuperWndProcAddr() != NULL)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*GetSuperWndProcAddr());
    Detach();
    // Must stay last, as the object may not exist afterwards. The callers up to AfxCallWndProc
    // touch only locals and the thread state once the handler returns.
    PostNcDestroy();
}

/////////////////////////////////////////////////////////////////////////////
// The window procedure

WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Handlers often send further messages, which come through here again and overwrite
    // m_lastSentMsg. If a WM_COMMAND handler sends WM_SETTEXT, the inner call puts WM_COMMAND back
    // on its way out, so Default in the outer handler still passes on the right message.
    MSG oldState = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;
    LRESULT lResult;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A CException stops here, so it does not travel through the Windows code that called the
        // procedure. The thread object decides the result; without one the exception is deleted
        // and the result is 0. Exceptions of other types are not caught.
        CWinThread* pThread = AfxGetThread();
        if (pThread != NULL) {
            lResult = pThread->ProcessWndProcException(e, &pState->m_lastSentMsg);
        } else {
            e->Delete();
            lResult = 0;
        }
    }
    pState->m_lastSentMsg = oldState;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the object is looked up, so a window says that it uses this procedure even
    // when no object is attached.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Happens after Detach or when the window has no object on this thread.
    if (pWnd == NULL)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    DWORD dwPos = ::GetMessagePos();
    pMsg->time = ::GetMessageTime();
    // The words are signed: a monitor left of the primary one gives negative coordinates, so
    // 0xFFF6 must become -10 and not 65526.
    pMsg->pt.x = (short)LOWORD(dwPos);
    pMsg->pt.y = (short)HIWORD(dwPos);
    // Points into the thread state, where the next message overwrites it. Copy what is needed for
    // longer.
    return pMsg;
}

LRESULT CWnd::Default()
{
    const MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    // Passes on the message as it was received. A handler that wants to change the parameters must
    // call DefWindowProc with the new values, as changes to its own arguments have no effect here.
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnSuper = *GetSuperWndProcAddr();
    // CallWindowProc is required, because the stored value may be a special handle that converts
    // between ANSI and Unicode windows and not the address of a function.
    if (pfnSuper != NULL)
        return ::CallWindowProc(pfnSuper, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProc(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // FALSE from OnWndMsg means unhandled, not failed; the message then goes on to the former
    // procedure.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Starts at the window the message is for and moves outwards, so the innermost window has the
    // first say. hWndStop still gets its turn before the loop ends. If it is not on the way, the
    // walk runs to the top; GetParent also leads from an owned popup to its owner.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

/////////////////////////////////////////////////////////////////////////////
// Message dispatch

namespace {

// The colour message reflected to a control: its DC and control type.
struct AFX_CTLCOLOR
{
    HDC hDC;
    UINT nCtlType;
};

template<class TPmf>
TPmf Handler(const AFX_MSGMAP_ENTRY* lpEntry)
{
    // Restores the handler's real type from the general pointer in the map. The type must agree
    // with the entry's nSig, or the arguments are passed wrongly.
    return reinterpret_cast<TPmf>(lpEntry->pfn);
}

const AFX_MSGMAP_ENTRY* FindWindowMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT message)
{
    // Goes from the most derived map to its bases, and the first match wins, so a derived entry
    // hides one of the base.
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap ? (*pMap->pfnGetBaseMap)() : NULL) {
        for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries; lpEntry->nSig != AfxSig_end; lpEntry++) {
            if (message >= 0xC000 && message <= 0xFFFF) {
                // Registered messages get their number at run time, so the entry can't hold it. It
                // has the marker 0xC000 instead, and nSig is the address of the variable with the
                // number.
                if (lpEntry->nMessage == 0xC000 && *(UINT*)lpEntry->nSig == message)
                    return lpEntry;
            } else if (lpEntry->nMessage == nMsg && lpEntry->nCode == 0 && lpEntry->nID == 0 &&
                       lpEntry->nMessage != 0xC000) {
                return lpEntry;
            }
        }
    }
    return NULL;
}

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else if (message == CtlSiteFireEventMessage()) {
        // The number of this message comes from a function, so it can't be a case label or map
        // entry. lParam points to the event, which is passed on with the control's window.
        const CtlSiteEvent* pEvent = (const CtlSiteEvent*)lParam;
        if (pEvent == NULL || !DispatchEvent((HWND)wParam, pEvent->dispid, pEvent->params))
            return FALSE;
        lResult = TRUE;
    } else {
        UINT nMsg = message;
        // The seven colour messages share one map entry. The handler gets the difference as the
        // control type: WM_CTLCOLOREDIT is 0x0133 and WM_CTLCOLORMSGBOX 0x0132, giving 1, which is
        // CTLCOLOR_EDIT.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            nMsg = WM_CTLCOLOR;
        const AFX_MSGMAP_ENTRY* lpEntry = FindWindowMessageEntry(GetMessageMap(), nMsg, message);
        if (lpEntry == NULL)
            return FALSE;
        // For a registered message nSig is an address, so the signature is fixed: such handlers
        // take wParam and lParam and return an LRESULT.
        UINT_PTR nSig = lpEntry->nMessage == 0xC000 ? (UINT_PTR)AfxSig_lwl : lpEntry->nSig;
        switch (nSig) {
        case AfxSig_vv:
            (this->*Handler<void (CWnd::*)()>(lpEntry))();
            break;
        case AfxSig_bv:
            lResult = (this->*Handler<BOOL (CWnd::*)()>(lpEntry))();
            break;
        case AfxSig_vb:
            (this->*Handler<void (CWnd::*)(BOOL)>(lpEntry))((BOOL)wParam);
            break;
        case AfxSig_lwl:
            lResult = (this->*Handler<LRESULT (CWnd::*)(WPARAM, LPARAM)>(lpEntry))(wParam, lParam);
            break;
        case AfxSig_is:
            lResult = (this->*Handler<int (CWnd::*)(LPCREATESTRUCT)>(lpEntry))((LPCREATESTRUCT)lParam);
            break;
        case AfxSig_bs:
            lResult = (this->*Handler<BOOL (CWnd::*)(LPCREATESTRUCT)>(lpEntry))((LPCREATESTRUCT)lParam);
            break;
        case AfxSig_vwii:
            (this->*Handler<void (CWnd::*)(UINT, int, int)>(lpEntry))((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        // The casts to short keep the sign: a window moved to x = -8 arrives as 0xFFF8 and would
        // otherwise be at 65528.
        case AfxSig_vii:
            (this->*Handler<void (CWnd::*)(int, int)>(lpEntry))((short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case AfxSig_vwww:
            (this->*Handler<void (CWnd::*)(UINT, UINT, UINT)>(lpEntry))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vwp:
            (this->*Handler<void (CWnd::*)(UINT, CPoint)>(lpEntry))((UINT)wParam, CPoint(lParam));
            break;
        case AfxSig_bwsp:
            // The keys are in the low word and the signed wheel distance in the high one; 0xFF88
            // is -120, one notch towards the user.
            lResult = (this->*Handler<BOOL (CWnd::*)(UINT, short, CPoint)>(lpEntry))(LOWORD(wParam), (short)HIWORD(wParam), CPoint(lParam));
            break;
        // The CWnd may be a temporary object, as in the cases below that use FromHandle, so
        // handlers must not store it.
        case AfxSig_vW:
            (this->*Handler<void (CWnd::*)(CWnd*)>(lpEntry))(CWnd::FromHandle((HWND)wParam));
            break;
        case AfxSig_vWp:
            (this->*Handler<void (CWnd::*)(CWnd*, CPoint)>(lpEntry))(CWnd::FromHandle((HWND)wParam), CPoint(lParam));
            break;
        case AfxSig_hDWw:
            lResult = (LRESULT)(this->*Handler<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(lpEntry))(
                CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), message - WM_CTLCOLORMSGBOX);
            break;
        case AfxSig_hDw: {
            // lParam points to a structure on the stack of ReflectChildNotify, valid only during
            // this call.
            const AFX_CTLCOLOR* pCtl = (const AFX_CTLCOLOR*)lParam;
            HBRUSH hbr = (this->*Handler<HBRUSH (CWnd::*)(CDC*, UINT)>(lpEntry))(CDC::FromHandle(pCtl->hDC), pCtl->nCtlType);
            if (hbr == NULL)
                return FALSE;   // the parent colours the control
            lResult = (LRESULT)hbr;
            break;
        }
        case AfxSig_bD:
            lResult = (this->*Handler<BOOL (CWnd::*)(CDC*)>(lpEntry))(CDC::FromHandle((HDC)wParam));
            break;
        case AfxSig_wv:
            lResult = (this->*Handler<UINT (CWnd::*)()>(lpEntry))();
            break;
        case AfxSig_vt:
            (this->*Handler<void (CWnd::*)(UINT_PTR)>(lpEntry))((UINT_PTR)wParam);
            break;
        case AfxSig_vOWNERDRAW:
            (this->*Handler<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(lpEntry))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
            // The handler returns nothing, but Windows expects TRUE for an owner-draw message that
            // was processed.
            lResult = TRUE;
            break;
        case AfxSig_vMEASURE:
            (this->*Handler<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(lpEntry))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_iCOMPARE:
            lResult = (this->*Handler<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(lpEntry))((int)wParam, (LPCOMPAREITEMSTRUCT)lParam);
            break;
        case AfxSig_vDELETE:
            (this->*Handler<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(lpEntry))((int)wParam, (LPDELETEITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_vOWNERDRAWr:
            (this->*Handler<void (CWnd::*)(LPDRAWITEMSTRUCT)>(lpEntry))((LPDRAWITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_vMEASUREr:
            (this->*Handler<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(lpEntry))((LPMEASUREITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_iCOMPAREr:
            lResult = (this->*Handler<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(lpEntry))((LPCOMPAREITEMSTRUCT)lParam);
            break;
        case AfxSig_vDELETEr:
            (this->*Handler<void (CWnd::*)(LPDELETEITEMSTRUCT)>(lpEntry))((LPDELETEITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        // WM_MDIACTIVATE names the child being activated in lParam and the one being deactivated
        // in wParam, so the first argument is TRUE when this window is the one activated.
        case AfxSig_vbWW:
            (this->*Handler<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(lpEntry))(
                m_hWnd == (HWND)lParam, CWnd::FromHandle((HWND)lParam), CWnd::FromHandle((HWND)wParam));
            break;
        // For the window's own scroll bars lParam is NULL and so is the CScrollBar pointer. The
        // position has only 16 bits: 70000 arrives as 4464, so larger ranges must ask the scroll
        // bar itself.
        case AfxSig_vwwS:
            (this->*Handler<void (CWnd::*)(UINT, UINT, CScrollBar*)>(lpEntry))(
                LOWORD(wParam), HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
            break;
        case AfxSig_iWww:
            lResult = (this->*Handler<int (CWnd::*)(CWnd*, UINT, UINT)>(lpEntry))(
                CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_bWww:
            lResult = (this->*Handler<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(lpEntry))(
                CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vwWb:
            (this->*Handler<void (CWnd::*)(UINT, CWnd*, BOOL)>(lpEntry))(
                LOWORD(wParam), CWnd::FromHandle((HWND)lParam), HIWORD(wParam));
            break;
        case AfxSig_vMwb:
            (this->*Handler<void (CWnd::*)(CMenu*, UINT, BOOL)>(lpEntry))(
                CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_vwwh:
            (this->*Handler<void (CWnd::*)(UINT, UINT, HMENU)>(lpEntry))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
            break;
        case AfxSig_vbw:
            (this->*Handler<void (CWnd::*)(BOOL, UINT)>(lpEntry))((BOOL)wParam, (UINT)lParam);
            break;
        case AfxSig_vPOS:
            (this->*Handler<void (CWnd::*)(WINDOWPOS*)>(lpEntry))((WINDOWPOS*)lParam);
            break;
        case AfxSig_vMMI:
            (this->*Handler<void (CWnd::*)(MINMAXINFO*)>(lpEntry))((MINMAXINFO*)lParam);
            break;
        case AfxSig_vwl:
            (this->*Handler<void (CWnd::*)(UINT, LPARAM)>(lpEntry))((UINT)wParam, lParam);
            break;
        default:
            return FALSE;
        }
    }
    return AfxMessageHandled(pResult, lResult);
}

namespace {

// A menu or accelerator command is routed only while its user interface
// says it is enabled.
class CTestCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;
    // There is no menu item or button to change here, so the answer is only recorded. It starts as
    // TRUE, so a command without an update handler counts as enabled.
    void Enable(BOOL bOn) override { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // No control window means a menu or an accelerator. Their high words differ (0 and 1), so
    // nCode is replaced by CN_COMMAND and both reach the same handler.
    if (hWndCtrl == NULL) {
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks the command's update handler at this moment, since an accelerator can arrive
        // without the menu having been opened and updated.
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
            return TRUE;    // disabled: ignored
        nCode = CN_COMMAND;
    } else {
        // While this window is the locked one, notifications of its controls are swallowed: TRUE
        // stops them from going any further.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;    // the control handled its own notification
        // Tested only after reflection, so a control without an id can still handle its own
        // notification.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    int nCode = (int)pNMHDR->code;
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify = { pResult, pNMHDR };
    // The code goes in the low word and the message in the high one. NM_CLICK, -2, gives
    // 0x004EFFFE, which can't be mistaken for a WM_COMMAND code, whose high word is 0.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

/////////////////////////////////////////////////////////////////////////////
// Reflection

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // A temporary object would have no handlers of its own, so only a permanent one is asked.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != NULL && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Still the message sent to the parent, as this runs inside the parent's handler. Called at
    // any other time it would reflect an unrelated message.
    const MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The shifted number keeps the reflected message apart from the same message sent to the
        // control as a parent. Naming CWnd bypasses overrides of OnWndMsg, while the object's own
        // map is still searched.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The id is 0 because the control is handling its own notification. Naming CCmdTarget
        // keeps the search in this object, without the routing an override might add.
        return CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)
            && AfxMessageHandled(pResult, 1);
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        AFX_NOTIFY notify = { pResult, pNMHDR };
        return CCmdTarget::OnCmdMsg(0, MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // The handler needs the DC and the type, but only lParam is free to carry them, so
            // they travel in a structure.
            AFX_CTLCOLOR ctl = { (HDC)wParam, message - WM_CTLCOLORMSGBOX };
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

// Default handlers of the parent: owner-draw, colour and scroll messages go
// to the control first.

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu, hwndItem holds the menu handle and not a window. A menu without a permanent
    // object goes to Default.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (CMenu* pMenu = (CMenu*)AfxLookupPermanent(AFX_MAP_HMENU, lpDrawItemStruct->hwndItem)) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU) {
        // The message names the control by its id only.
        CWnd* pChild = GetDescendantWindow(nIDCtl, TRUE);
        // Returns FALSE if the control has no handler for it, and the message then goes to
        // Default.
        if (pChild != NULL && pChild->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult;
    // lResult is read only when the control handled the message, since otherwise nothing may have
    // been stored in it.
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return (int)lResult;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult;
    // pWnd may be a temporary object here. Its map is CWnd's, which has no reflected colour entry,
    // so it returns FALSE and Default supplies the brush.
    if (pWnd != NULL && pWnd->SendChildNotifyLastMsg(&lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // Null for the window's own scroll bar, which has no control to ask.
    if (pScrollBar != NULL && pScrollBar->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL && pScrollBar->SendChildNotifyLastMsg())
        return;
    Default();
}

// Default handlers that hand the current message to the window's own procedure.
#define AFX_DEFAULT_HANDLER(result, name, params) \
    result CWnd::name params { return (result)Default(); }
// The arguments are dropped, since Default rereads the recorded message. An override that calls
// its base version thus keeps the control's native behaviour, but can't alter what that sees.
AFX_DEFAULT_HANDLER(int, OnCreate, (LPCREATESTRUCT))
AFX_DEFAULT_HANDLER(BOOL, OnNcCreate, (LPCREATESTRUCT))
AFX_DEFAULT_HANDLER(void, OnDestroy, ())
AFX_DEFAULT_HANDLER(void, OnClose, ())
AFX_DEFAULT_HANDLER(void, OnPaint, ())
AFX_DEFAULT_HANDLER(void, OnNcPaint, ())
AFX_DEFAULT_HANDLER(BOOL, OnEraseBkgnd, (CDC*))
AFX_DEFAULT_HANDLER(void, OnSize, (UINT, int, int))
AFX_DEFAULT_HANDLER(void, OnMove, (int, int))
AFX_DEFAULT_HANDLER(void, OnTimer, (UINT_PTR))
AFX_DEFAULT_HANDLER(void, OnSetFocus, (CWnd*))
AFX_DEFAULT_HANDLER(void, OnKillFocus, (CWnd*))
AFX_DEFAULT_HANDLER(void, OnCaptureChanged, (CWnd*))
AFX_DEFAULT_HANDLER(void, OnKeyDown, (UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(void, OnKeyUp, (UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(void, OnChar, (UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(void, OnSysKeyDown, (UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(void, OnLButtonDown, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnLButtonUp, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnLButtonDblClk, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnRButtonDown, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnRButtonUp, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnRButtonDblClk, (UINT, CPoint))
AFX_DEFAULT_HANDLER(void, OnMouseMove, (UINT, CPoint))
AFX_DEFAULT_HANDLER(BOOL, OnMouseWheel, (UINT, short, CPoint))
AFX_DEFAULT_HANDLER(void, OnContextMenu, (CWnd*, CPoint))
AFX_DEFAULT_HANDLER(UINT, OnGetDlgCode, ())
AFX_DEFAULT_HANDLER(void, OnMDIActivate, (BOOL, CWnd*, CWnd*))
AFX_DEFAULT_HANDLER(int, OnMouseActivate, (CWnd*, UINT, UINT))
AFX_DEFAULT_HANDLER(BOOL, OnSetCursor, (CWnd*, UINT, UINT))
AFX_DEFAULT_HANDLER(void, OnActivate, (UINT, CWnd*, BOOL))
AFX_DEFAULT_HANDLER(void, OnInitMenuPopup, (CMenu*, UINT, BOOL))
AFX_DEFAULT_HANDLER(void, OnMenuSelect, (UINT, UINT, HMENU))
AFX_DEFAULT_HANDLER(void, OnShowWindow, (BOOL, UINT))
AFX_DEFAULT_HANDLER(void, OnEnable, (BOOL))
AFX_DEFAULT_HANDLER(void, OnWindowPosChanging, (WINDOWPOS*))
AFX_DEFAULT_HANDLER(void, OnWindowPosChanged, (WINDOWPOS*))
AFX_DEFAULT_HANDLER(void, OnGetMinMaxInfo, (MINMAXINFO*))
AFX_DEFAULT_HANDLER(void, OnSysCommand, (UINT, LPARAM))
AFX_DEFAULT_HANDLER(void, OnCancelMode, ())
AFX_DEFAULT_HANDLER(void, OnSysColorChange, ())
AFX_DEFAULT_HANDLER(BOOL, OnQueryEndSession, ())
AFX_DEFAULT_HANDLER(void, OnEndSession, (BOOL))
#undef AFX_DEFAULT_HANDLER

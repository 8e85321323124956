#include "MsgHook.h"

namespace {

// The map's block size: a few hooked windows at a time.
const int kHookMapBlockSize = 10;

WNDPROC ReplaceWndProc(HWND hWnd, WNDPROC pfnNew)
{
    return (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pfnNew);
}

}  // namespace

/////////////////////////////////////////////////////////////////////////////
// CMsgHook

CMsgHook::CMsgHook()
    : m_hWnd(NULL), m_pfnOldWndProc(NULL), m_pNext(NULL), m_pSink(NULL), m_bNoPermanent(FALSE)
{
}

CMsgHook::~CMsgHook()
{
    HookWindow(NULL, NULL);
}

BOOL CMsgHook::HookWindow(HWND hWnd, CMsgHookSink* pSink)
{
    if (hWnd != NULL) {
        if (m_hWnd != NULL || !::IsWindow(hWnd))
            return FALSE;
        m_hWnd = hWnd;
        CMsgHookMap::Add(hWnd, this);
        m_pSink = pSink;
        m_bNoPermanent = CWnd::FromHandlePermanent(hWnd) == NULL;
        return TRUE;
    }
    if (m_hWnd != NULL) {
        // An MFC object that subclassed the window after this hook has its
        // procedure above HookWndProc: take it off while the chain changes
        // and put it back on top of whatever procedure the removal left.
        CWnd* pWnd = CWnd::FromHandlePermanent(m_hWnd);
        BOOL bResubclass = m_bNoPermanent && pWnd != NULL;
        HWND hWndHooked = m_hWnd;
        if (bResubclass)
            pWnd->UnsubclassWindow();
        CMsgHookMap::Remove(this);
        if (bResubclass)
            pWnd->SubclassWindow(hWndHooked);
    }
    m_hWnd = NULL;
    m_pfnOldWndProc = NULL;
    m_pNext = NULL;
    m_pSink = NULL;
    m_bNoPermanent = FALSE;
    return TRUE;
}

BOOL CMsgHook::IsValid()
{
    return IsWindowValid();
}

void CMsgHook::OnUnhooking()
{
}

void CMsgHook::OnUnhooked()
{
}

BOOL CMsgHook::IsHooked()
{
    return m_hWnd != NULL;
}

BOOL CMsgHook::IsWindowValid()
{
    return ::IsWindow(m_hWnd);
}

BOOL CMsgHook::Invalidate()
{
    return ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL CMsgHook::PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return IsValid() ? ::PostMessageA(m_hWnd, nMsg, wParam, lParam) : FALSE;
}

LRESULT CMsgHook::SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return IsValid() ? ::SendMessageA(m_hWnd, nMsg, wParam, lParam) : 0;
}

LRESULT CMsgHook::WindowProc(HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    // Whatever handle the call carried, the chain goes on with the hooked one.
    if (m_pNext != NULL)
        return m_pNext->Dispatch(m_hWnd, nMsg, wParam, lParam);
    return ::CallWindowProcA(m_pfnOldWndProc, m_hWnd, nMsg, wParam, lParam);
}

LRESULT CMsgHook::Default()
{
    if (!::IsWindow(m_hWnd))
        return 0;
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return CMsgHook::WindowProc(m_hWnd, msg.message, msg.wParam, msg.lParam);
}

LRESULT CMsgHook::Dispatch(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_pSink != NULL)
        return m_pSink->WindowProc(hWnd, nMsg, wParam, lParam);
    return WindowProc(hWnd, nMsg, wParam, lParam);
}

/////////////////////////////////////////////////////////////////////////////
// CMsgHookSink

LRESULT CMsgHookSink::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return m_hook.WindowProc(hWnd, nMsg, wParam, lParam);
}

CMsgHookSink* CMsgHookSink::GetSink()
{
    return this;
}

void CMsgHookSink::OnUnhooking()
{
}

void CMsgHookSink::OnUnhooked()
{
}

/////////////////////////////////////////////////////////////////////////////
// CMsgHookMap

CMsgHookMap::CMsgHookMap() : CMapPtrToPtr(kHookMapBlockSize)
{
}

CMsgHookMap& CMsgHookMap::GetHookMap()
{
    static CMsgHookMap s_map;
    return s_map;
}

CMsgHook* CMsgHookMap::Lookup(HWND hWnd)
{
    void* pHook = NULL;
    return GetHookMap().CMapPtrToPtr::Lookup(hWnd, pHook) ? (CMsgHook*)pHook : NULL;
}

void CMsgHookMap::Add(HWND hWnd, CMsgHook* pHook)
{
    // Only the first hook on a window replaces its procedure; later ones
    // end their chain where the older hooks do.
    pHook->m_pNext = Lookup(hWnd);
    GetHookMap().SetAt(hWnd, pHook);
    if (pHook->m_pNext != NULL)
        pHook->m_pfnOldWndProc = pHook->m_pNext->m_pfnOldWndProc;
    else
        pHook->m_pfnOldWndProc = ReplaceWndProc(hWnd, &HookWndProc);
}

void CMsgHookMap::Remove(CMsgHook* pHook)
{
    HWND hWnd = pHook->m_hWnd;
    CMsgHook* pFirst = Lookup(hWnd);
    if (pFirst == NULL)
        return;
    if (pFirst == pHook) {
        if (pHook->m_pNext != NULL) {
            GetHookMap().SetAt(hWnd, pHook->m_pNext);
        } else {
            GetHookMap().RemoveKey(hWnd);
            ReplaceWndProc(hWnd, pHook->m_pfnOldWndProc);
        }
        return;
    }
    for (CMsgHook* pPrev = pFirst; pPrev->m_pNext != NULL; pPrev = pPrev->m_pNext) {
        if (pPrev->m_pNext == pHook) {
            pPrev->m_pNext = pHook->m_pNext;
            return;
        }
    }
}

void CMsgHookMap::RemoveAll(HWND hWnd)
{
    while (CMsgHook* pHook = Lookup(hWnd)) {
        CMsgHookSink* pSink = pHook->m_pSink;
        if (pSink != NULL)
            pSink->OnUnhooking();
        else
            pHook->OnUnhooking();
        pHook->HookWindow(NULL, NULL);
        if (pSink != NULL)
            pSink->OnUnhooked();
        else
            pHook->OnUnhooked();
    }
}

/////////////////////////////////////////////////////////////////////////////
// The shared procedure

LRESULT CALLBACK HookWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // MFC's record of the current message, so that Default() and
    // CWnd::GetCurrentMessage() see this message, and nested ones their own.
    MSG& msgCurrent = AfxGetThreadState()->m_lastSentMsg;
    MSG msgSaved = msgCurrent;
    msgCurrent.hwnd = hWnd;
    msgCurrent.message = nMsg;
    msgCurrent.wParam = wParam;
    msgCurrent.lParam = lParam;

    LRESULT lResult = 0;
    if (CMsgHook* pHook = CMsgHookMap::Lookup(hWnd)) {
        if (nMsg == WM_NCDESTROY) {
            // Every hook lets go before the window's own procedure sees the end.
            WNDPROC pfnOldWndProc = pHook->m_pfnOldWndProc;
            CMsgHookMap::RemoveAll(hWnd);
            lResult = ::CallWindowProcA(pfnOldWndProc, hWnd, nMsg, wParam, lParam);
        } else {
            lResult = pHook->Dispatch(pHook->m_hWnd, nMsg, wParam, lParam);
        }
    }

    msgCurrent = msgSaved;
    return lResult;
}

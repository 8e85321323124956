// CWnd operations on the window.
#include "afximpl.h"

#include <string.h>
#include <algorithm>

// Carries out CWnd operations by passing m_hWnd to the matching Win32 call and wrapping any handle
// that comes back with FromHandle. Helpers that work on bare handles do the jobs needing recursion
// or shared by several methods: style changes, text, messages to descendants and the search for a
// control. Message boxes take a longer path: MessageBox calls AfxCenteredMessageBox, whose thread
// hook catches the box while it is being initialised and hands it to CenterWindow.
CWnd* CWnd::GetParent() const
{
    return CWnd::FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const
{
    return CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// For a top-level window the GWLP_HWNDPARENT slot holds the owner; the parent of a child window is
// changed with SetParent.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pOwnerWnd->GetSafeHwnd());
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    // The style is tested first because ::GetParent gives the owner of a pop-up. Without the test
    // the walk would go on from a dialog to the frame that owns it.
    while ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) && (hWndParent = ::GetParent(hWnd)) != NULL)
        hWnd = hWndParent;
    return CWnd::FromHandle(hWnd);
}

namespace {

// Works on either style word, chosen by nStyleOffset. FALSE means that nothing had to change, in
// which case the window is not touched and nFlags has no effect.
BOOL ModifyWindowLong(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtr(hWnd, nStyleOffset);
    // Bits are removed before they are added, so a bit in both masks ends up set: 0x5 with 0x1
    // removed and 0x9 added gives 0xD.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, nStyleOffset, dwNewStyle);
    // Windows keeps frame data cached, so a style that alters the border shows only after a
    // SetWindowPos with SWP_FRAMECHANGED, which the caller passes in nFlags. The fixed flags keep
    // size, place, order and activation as they are.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

namespace {

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // The permanent lookup creates no temporary CWnd. A child without an object is passed
            // over, yet its own children are still visited below when bDeep is set.
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessage(hWndChild, message, wParam, lParam);
        }
        if (bDeep)
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void GetText(HWND hWnd, CString& rString)
{
    // The length reported may be larger than the text really is, so ReleaseBuffer afterwards
    // measures the string up to its terminator. The extra 1 in the next call is room for that
    // terminator.
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::GetWindowText(CString& rString) const
{
    GetText(m_hWnd, rString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control gives an empty string and 0 instead of the caller's old
    // text.
    rString.Empty();
    if (HWND hWnd = ::GetDlgItem(m_hWnd, nID))
        GetText(hWnd, rString);
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
}

// A RECT has the layout of two POINTs, left/top and right/bottom, so each corner is converted in
// place as a point. ScreenToClient relies on the same layout.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

// A pop-up window is centred on its owner, or on the work area when the
// owner is not to be seen, and kept inside the work area.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const bool bChild = (GetStyle() & WS_CHILD) != 0;
    // An alternate owner takes precedence. Otherwise a child is centred on its parent and any
    // other window on its owner, which may be NULL.
    HWND hWndCenter = pAlternateOwner != NULL ? pAlternateOwner->m_hWnd
                                              : (bChild ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    MONITORINFO monitor = { sizeof(monitor) };
    ::GetMonitorInfo(::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTOPRIMARY),
                     &monitor);
    const CRect rcArea = monitor.rcWork;
    // The work area stands in unless a usable window is found. A minimised or hidden owner is
    // passed over, as its rectangle says nothing about where the user is looking; for a child this
    // is not tested.
    CRect rcCenter = rcArea;
    if (hWndCenter != NULL && (bChild || (::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))))
        ::GetWindowRect(hWndCenter, &rcCenter);
    int x = (rcCenter.left + rcCenter.right - rcDlg.Width()) / 2;
    int y = (rcCenter.top + rcCenter.bottom - rcDlg.Height()) / 2;
    if (bChild) {
        // The position was worked out in screen coordinates, but SetWindowPos places a child
        // relative to its parent's client area.
        POINT pt = { x, y };
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
        x = pt.x;
        y = pt.y;
    } else {
        // The right edge is limited first and the left edge last, so a window wider than the work
        // area keeps its left side in view. With a work area of 0 to 1920, a width of 400 and an
        // owner from 1700 to 1900, x is 1600, then cut to 1520.
        x = std::max<int>(rcArea.left, std::min<int>(x, rcArea.right - rcDlg.Width()));
        y = std::max<int>(rcArea.top, std::min<int>(y, rcArea.bottom - rcDlg.Height()));
    }
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows the given client rectangle in place to the window rectangle for the current styles. The
// FALSE leaves out any menu bar.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

// Takes back what GetDC or GetWindowDC gave out; it has to be called on the same window.
int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

CWnd* CWnd::SetFocus()
{
    return CWnd::FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus()
{
    return CWnd::FromHandle(::GetFocus());
}

CWnd* CWnd::SetActiveWindow()
{
    return CWnd::FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetActiveWindow()
{
    return CWnd::FromHandle(::GetActiveWindow());
}

CWnd* PASCAL CWnd::GetForegroundWindow()
{
    return CWnd::FromHandle(::GetForegroundWindow());
}

CWnd* CWnd::SetCapture()
{
    return CWnd::FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture()
{
    return CWnd::FromHandle(::GetCapture());
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return CWnd::FromHandle(::GetDesktopWindow());
}

CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return CWnd::FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return CWnd::FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const
{
    return CWnd::FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return CWnd::FromHandle(::GetWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetLastActivePopup() const
{
    return CWnd::FromHandle(::GetLastActivePopup(m_hWnd));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return CWnd::FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

namespace {

// Looks at the direct children first and then goes down into each of them, so a near control wins
// over a deeper one with the same ID. With bOnlyPerm, a direct match that has no permanent CWnd
// does not end the search.
HWND FindDescendant(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    HWND hWndChild = ::GetDlgItem(hWnd, nID);
    if (hWndChild != NULL && (!bOnlyPerm || CWnd::FromHandlePermanent(hWndChild) != NULL))
        return hWndChild;
    for (hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (::GetTopWindow(hWndChild) != NULL) {
            if (HWND hWndFound = FindDescendant(hWndChild, nID, bOnlyPerm))
                return hWndFound;
        }
    }
    return NULL;
}

} // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    HWND hWnd = FindDescendant(m_hWnd, nID, bOnlyPerm);
    // The permanent lookup is repeated here so that no temporary object is made for a caller who
    // asked for permanent ones only.
    return bOnlyPerm ? CWnd::FromHandlePermanent(hWnd) : CWnd::FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu());
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info;
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The highest position the thumb can reach is less than nMax when there is a page size: a
    // range of 0 to 99 with a page of 10 ends at 90. A page larger than the range would give less
    // than nMin, so nMin is the floor.
    int nLimit = info.nMax - (info.nPage > 0 ? (int)info.nPage - 1 : 0);
    return nLimit > info.nMin ? nLimit : info.nMin;
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return NULL;
}

namespace {

// The message box of one AfxCenteredMessageBox call: the first dialog that
// this thread initialises while the call runs.
struct CenteredBox
{
    HHOOK hHook;
    bool bCentered;
};
// A hook procedure gets no argument of the caller's, so the current box is passed to it here. Per
// thread, because the hook is installed for one thread and several may show boxes at once.
thread_local CenteredBox* t_pCenteredBox = NULL;

bool IsDialogWindow(HWND hWnd)
{
    // A longer class name is cut to 15 characters, which still cannot equal the dialog class name.
    char szClass[16] = "";
    return ::GetClassNameA(hWnd, szClass, sizeof(szClass)) > 0 && strcmp(szClass, "#32770") == 0;
}

// Seen after the box's WM_INITDIALOG, which gives it its size, and before
// it is shown.
LRESULT CALLBACK CenterBoxHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* pMessage = (const CWPRETSTRUCT*)lParam;
    CenteredBox* pBox = t_pCenteredBox;
    if (nCode == HC_ACTION && pBox != NULL && !pBox->bCentered && pMessage->message == WM_INITDIALOG
        && IsDialogWindow(pMessage->hwnd)) {
        // Set before the move, so that neither messages sent by the move nor a later dialog on
        // this thread gets centred for the same box.
        pBox->bCentered = true;
        CWnd::FromHandle(pMessage->hwnd)->CenterWindow();
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

} // namespace

// The system puts a message box in the middle of the screen; MFC centres the
// boxes it shows on their owner, as it does its dialogs.
int AFXAPI AfxCenteredMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // If the hook cannot be installed the box is still shown, just not centred by this code.
    CenteredBox box = { ::SetWindowsHookEx(WH_CALLWNDPROCRET, CenterBoxHook, NULL, ::GetCurrentThreadId()),
                        false };
    // A box's own message loop may show another one before it ends.
    CenteredBox* pOuter = t_pCenteredBox;
    // While an inner box runs, the hooks of both calls are active and both see the inner record;
    // bCentered lets only the first of them act.
    t_pCenteredBox = &box;
    int nResult = ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    // The record lives on this stack frame, so the pointer has to go back to the outer box, or to
    // NULL, before the return.
    t_pCenteredBox = pOuter;
    if (box.hHook != NULL)
        ::UnhookWindowsHookEx(box.hHook);
    return nResult;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Without this, the system would put its own default title on the box.
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return AfxCenteredMessageBox(GetSafeHwnd(), lpszText, lpszCaption, nType);
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

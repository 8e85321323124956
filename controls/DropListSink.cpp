#include "DropListSink.h"

#include "CheckComboBox.h"

namespace {

const WPARAM kSpace = ' ';
const WPARAM kEscape = 27;

} // namespace

CDropListSink::CDropListSink(CCheckComboBox* pOwner) : m_pOwner(pOwner)
{
}

BOOL CDropListSink::HookList(HWND hWndList)
{
    return m_hook.HookWindow(hWndList, GetSink());
}

BOOL CDropListSink::IsListHooked()
{
    return m_hook.IsHooked();
}

LRESULT CDropListSink::SendToList(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return m_hook.SendMessage(nMsg, wParam, lParam);
}

BOOL CDropListSink::InvalidateList()
{
    return m_hook.IsHooked() && m_hook.Invalidate();
}

LRESULT CDropListSink::PassOn(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return CMsgHookSink::WindowProc(hWnd, nMsg, wParam, lParam);
}

LRESULT CDropListSink::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case LB_GETCURSEL:
        if (m_pOwner->IsComboStyle(CBS_DROPDOWNLIST) && m_pOwner->m_bHideSel)
            return LB_ERR;
        break;
    case WM_CHAR:
        return OnChar(hWnd, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hWnd, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hWnd, wParam, lParam);
    }
    return PassOn(hWnd, nMsg, wParam, lParam);
}

LRESULT CDropListSink::OnChar(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (wParam == kSpace) {
        // The highlighted item, not a search for a blank.
        ToggleItem(hWnd, m_pOwner->GetRealCurSel());
        return 0;
    }
    if (wParam == kEscape)
        m_pOwner->ShowDropDown(FALSE);
    return PassOn(hWnd, WM_CHAR, wParam, lParam);
}

LRESULT CDropListSink::OnLButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    POINT point = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    for (int i = m_pOwner->GetCount() - 1; i >= 0; --i) {
        RECT rect;
        if (GetItemRect(hWnd, i, rect) && ::PtInRect(&rect, point)) {
            // Not passed on: the list neither selects the item nor closes.
            ToggleItem(hWnd, i);
            return 0;
        }
    }
    return PassOn(hWnd, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CDropListSink::OnLButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (m_pOwner->IsComboStyle(CBS_SIMPLE))
        return 0;
    LRESULT lResult = PassOn(hWnd, WM_LBUTTONUP, wParam, lParam);
    // Stores item 0's state again, which rebuilds and shows the caption.
    m_pOwner->SetCheck(0, (DWORD)m_pOwner->GetItemData(0));
    return lResult;
}

void CDropListSink::ToggleItem(HWND hWnd, int nIndex)
{
    RECT rect;
    if (GetItemRect(hWnd, nIndex, rect))
        ::InvalidateRect(hWnd, &rect, FALSE);
    m_pOwner->SetCheck(nIndex, m_pOwner->GetItemData(nIndex) == 0 ? 1 : 0);
    if (m_pOwner->IsComboStyle(CBS_DROPDOWNLIST))
        m_pOwner->NotifyParent(CBN_SELCHANGE);
}

BOOL CDropListSink::GetItemRect(HWND hWnd, int nIndex, RECT& rect)
{
    return ::SendMessage(hWnd, LB_GETITEMRECT, nIndex, (LPARAM)&rect) != LB_ERR;
}

#include "DropListSink.h"

#include "CheckComboBox.h"

namespace {

const WPARAM kSpace = ' ';
const WPARAM kEscape = 27;

// Keys with which the user moves to an item of the open list.
bool IsItemKey(WPARAM nKey)
{
    switch (nKey) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        return true;
    }
    return false;
}

} // namespace

CDropListSink::CDropListSink(CCheckComboBox* pOwner) : m_pOwner(pOwner), m_bItemReached(FALSE)
{
}

void CDropListSink::ForgetCurrentItem()
{
    m_bItemReached = FALSE;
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
    case WM_KEYDOWN:
        if (IsItemKey(wParam))
            m_bItemReached = TRUE;
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, lParam);
        break;
    case WM_CHAR:
        return OnChar(hWnd, wParam, lParam);
    // The second click of a quick pair comes as a double-click: a toggle too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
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
        ToggleItem(hWnd, CurrentItem());
        return 0;
    }
    if (wParam == kEscape)
        m_pOwner->ShowDropDown(FALSE);
    else
        m_bItemReached = TRUE;      // typing moves to the item it finds
    return PassOn(hWnd, WM_CHAR, wParam, lParam);
}

LRESULT CDropListSink::OnLButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    const int nItem = ItemFromPoint(hWnd, lParam);
    if (nItem < 0)
        return PassOn(hWnd, WM_LBUTTONDOWN, wParam, lParam);
    // Not passed on: the list neither selects the item nor closes.
    ToggleItem(hWnd, nItem);
    return 0;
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

// The list follows the mouse with its highlight.
void CDropListSink::OnMouseMove(HWND hWnd, LPARAM lParam)
{
    if (ItemFromPoint(hWnd, lParam) >= 0)
        m_bItemReached = TRUE;
}

// Under Wine a list opened from the keyboard answers item 0 as current
// although it highlights none: only what the user did tells.
int CDropListSink::CurrentItem()
{
    return m_bItemReached ? m_pOwner->GetRealCurSel() : LB_ERR;
}

void CDropListSink::ToggleItem(HWND hWnd, int nIndex)
{
    // Item data of index -1 would read as checked, and storing it would set
    // every item at once.
    RECT rect;
    if (nIndex >= 0 && GetItemRect(hWnd, nIndex, rect)) {
        ::InvalidateRect(hWnd, &rect, FALSE);
        m_pOwner->SetCheck(nIndex, m_pOwner->GetItemData(nIndex) == 0 ? 1 : 0);
    }
    if (m_pOwner->IsComboStyle(CBS_DROPDOWNLIST))
        m_pOwner->NotifyParent(CBN_SELCHANGE);
}

int CDropListSink::ItemFromPoint(HWND hWnd, LPARAM lParam)
{
    POINT point = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    for (int i = m_pOwner->GetCount() - 1; i >= 0; --i) {
        RECT rect;
        if (GetItemRect(hWnd, i, rect) && ::PtInRect(&rect, point))
            return i;
    }
    return -1;
}

BOOL CDropListSink::GetItemRect(HWND hWnd, int nIndex, RECT& rect)
{
    return ::SendMessage(hWnd, LB_GETITEMRECT, nIndex, (LPARAM)&rect) != LB_ERR;
}

/*
 * Lets the user edit a combo box's list from the keyboard. OnCtlColor picks up the handles of the
 * list and the edit field when they ask for colours and hooks the edit field, whose messages then
 * reach WindowProc and OnEditKeyDown. Enter and the loss of focus both go through AddItem, and the
 * parent is told of an addition only when it returns an index other than -1. An object has two
 * window handles: CMsgHook::m_hWnd is the edit field, the plain m_hWnd the combo box.
 */
#include "EditableComboBox.h"

#include <mbstring.h>

namespace {

// The edit field's redrawing switched off for the life of the object; it
// is switched on, repainted and left without selection on every way out.
class CEditRedrawOff
{
public:
    explicit CEditRedrawOff(HWND hWndEdit) : m_hWndEdit(hWndEdit)
    {
        ::SendMessage(m_hWndEdit, WM_SETREDRAW, FALSE, 0);
    }
    // The selection goes while redrawing is still off, so it does not flash up; the frame and the
    // client area then need an explicit repaint, as changes made meanwhile were not drawn.
    ~CEditRedrawOff()
    {
        ::SendMessage(m_hWndEdit, EM_SETSEL, (WPARAM)-1, 0);
        ::SendMessage(m_hWndEdit, WM_SETREDRAW, TRUE, 0);
        ::SendMessage(m_hWndEdit, WM_NCPAINT, 0, 0);
        ::InvalidateRect(m_hWndEdit, NULL, FALSE);
    }

private:
    HWND m_hWndEdit;
};

} // namespace

CString CEditableComboBox::WindowText(HWND hWnd)
{
    CString strText;
    int nLength = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
    strText.ReleaseBuffer();
    return strText;
}

BOOL CEditableComboBox::IsKeyHeld(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

IMPLEMENT_DYNAMIC(CEditableComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CEditableComboBox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillFocusReflect)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CEditableComboBox::CEditableComboBox(BOOL bTrackList, BOOL bCaseSensitive)
    : m_bTrackList(bTrackList),
      m_hWndList(NULL),
      m_bCaseSensitive(bCaseSensitive)
{
}

CEditableComboBox::~CEditableComboBox()
{
    HookWindow(NULL, NULL);
}

BOOL CEditableComboBox::ItemTextIs(int nIndex, const CString& strText) const
{
    CString strItem;
    GetLBText(nIndex, strItem);
    return _mbscmp(reinterpret_cast<const unsigned char*>((LPCTSTR)strItem),
                   reinterpret_cast<const unsigned char*>((LPCTSTR)strText)) == 0;
}

// With the items "abc" and "ABC", a case-sensitive search for "ABC" from -1 hits 0, rejects it,
// goes on from 0 and returns 1. A search for "Abc" rejects both, wraps to 0, which is not beyond
// 1, and returns -1.
int CEditableComboBox::FindItemExact(int nStart, const CString& strText, BOOL bCaseSensitive) const
{
    if (strText.IsEmpty())
        return nStart;
    // The combo box ignores letter case and wraps around at the end: a hit
    // at or before the start means the search has gone round.
    for (int nFrom = nStart;;) {
        int nFound = FindStringExact(nFrom, strText);
        if (nFound <= nFrom)
            return -1;
        if (!bCaseSensitive || ItemTextIs(nFound, strText))
            return nFound;
        nFrom = nFound;
    }
}

int CEditableComboBox::AddItem(const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    int nFound = FindItemExact(-1, strText, m_bCaseSensitive);
    if (nFound == -1)
        return AddString(strText);
    return InsertItem(nFound, strText);
}

int CEditableComboBox::InsertItem(int nIndex, const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    int nFound = FindItemExact(-1, strText, m_bCaseSensitive);
    if (nFound == -1)
        return InsertString(nIndex, strText);
    if (nIndex == nFound && ItemTextIs(nFound, strText))
        return -1;

    int nCurSel = GetCurSel();
    CString strCurSel;
    if (nCurSel != CB_ERR)
        GetLBText(nCurSel, strCurSel);
    // The old item goes first, so nIndex counts in the shortened list: moving "A" to 2 in A, B, C
    // gives B, C and then B, C, A. Its item data is lost with it, and the selection is looked up
    // again by text because indices shift.
    DeleteString(nFound);
    int nInserted = InsertString(nIndex, strText);
    if (nCurSel != CB_ERR)
        SelectString(-1, strCurSel);
    return nInserted;
}

int CEditableComboBox::AddItems(const CStringArray& items)
{
    int nAdded = 0;
    for (int i = items.GetSize() - 1; i >= 0; --i) {
        if (AddItem(items[i]) != -1)
            ++nAdded;
    }
    return nAdded > 0 ? 0 : -1;
}

BOOL CEditableComboBox::DeleteListSelection()
{
    if (m_hWndList == NULL)
        return FALSE;
    int nSel = (int)::SendMessage(m_hWndList, LB_GETCURSEL, 0, 0);
    if (nSel < 0)
        return FALSE;
    CString strWindowText;
    if (GetCurSel() != CB_ERR)
        GetWindowText(strWindowText);
    CString strDeleted;
    // Read before the deletion, since the parent is sent the text of an item that no longer
    // exists.
    GetLBText(nSel, strDeleted);
    // Through the list itself: the combo box would close its drop-down.
    ::SendMessage(m_hWndList, LB_DELETESTRING, nSel, 0);
    if (!strWindowText.IsEmpty())
        SelectString(0, strWindowText);
    AnnounceItem(WM_ACB_ITEMDELETED, nSel, strDeleted);
    return TRUE;
}

BOOL CEditableComboBox::EditHasFocus() const
{
    return ::GetFocus() == CMsgHook::m_hWnd;
}

void CEditableComboBox::AnnounceItem(UINT nMsg, int nIndex, const CString& strText)
{
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        ::SendMessage(pParent->GetSafeHwnd(), nMsg, MAKEWPARAM(GetDlgCtrlID(), nIndex), (LPARAM)(LPCTSTR)strText);
}

// The handle and lParam go unused because Default takes the message from the thread's record of
// the last one; altering the arguments here would change nothing that the edit field receives.
LRESULT CEditableComboBox::WindowProc(HWND, UINT nMsg, WPARAM wParam, LPARAM)
{
    switch (nMsg) {
    case WM_GETDLGCODE:
        // So that the dialog hands Enter, Tab and Escape to the edit field.
        if (!GetDroppedState() && EditHasFocus())
            return DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        return OnEditKeyDown((UINT)wParam);
    }
    return CMsgHook::Default();
}

LRESULT CEditableComboBox::OnEditKeyDown(UINT nKey)
{
    switch (nKey) {
    case VK_DELETE:
        if (GetDroppedState() && IsKeyHeld(VK_CONTROL) && DeleteListSelection())
            return 0;
        break;
    case VK_RETURN:
        if (!GetDroppedState() && EditHasFocus()) {
            CString strText = WindowText(CMsgHook::m_hWnd);
            int nIndex = AddItem(strText);
            if (nIndex != -1)
                AnnounceItem(WM_ACB_ITEMADDED, nIndex, strText);
            return 0;
        }
        break;
    case VK_TAB:
        // In a closed combo box WM_GETDLGCODE has claimed Tab, so the dialog does not move the
        // focus itself.
        MoveFocusPastCombo();
        break;
    }
    return CMsgHook::Default();
}

// The next tab stop of the dialog after the combo box (the one before it
// with Shift), unless that is the combo box itself or one of its children.
void CEditableComboBox::MoveFocusPastCombo()
{
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return;
    CWnd* pNext = pParent->GetNextDlgTabItem(this, IsKeyHeld(VK_SHIFT));
    if (pNext == NULL || pNext == this || ::IsChild(GetSafeHwnd(), pNext->GetSafeHwnd()))
        return;
    pNext->SetFocus();
}

// Leaving with a text that is already an item gives -1, so nothing is selected or announced again;
// FALSE still lets the parent see CBN_KILLFOCUS.
BOOL CEditableComboBox::OnKillFocusReflect()
{
    CString strText;
    GetWindowText(strText);
    int nIndex = AddItem(strText);
    if (nIndex != -1) {
        SetCurSel(nIndex);
        AnnounceItem(WM_ACB_ITEMADDED, nIndex, strText);
    }
    return FALSE;
}

void CEditableComboBox::OnSize(UINT nType, int cx, int cy)
{
    HWND hWndEdit = ::GetDlgItem(GetSafeHwnd(), kEditId);
    if (hWndEdit == NULL || ::GetFocus() == hWndEdit) {
        CComboBox::OnSize(nType, cx, cy);
        return;
    }
    // The combo box selects its edit text when resized.
    CEditRedrawOff redrawOff(hWndEdit);
    // redrawOff lives until the function returns, so its destructor clears the selection that this
    // call makes.
    CComboBox::OnSize(nType, cx, cy);
}

// The NULL sink given to HookWindow makes this object's own WindowProc receive the edit field's
// messages.
HBRUSH CEditableComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
    if (m_bTrackList && m_hWndList == NULL && nCtlColor == CTLCOLOR_LISTBOX)
        m_hWndList = pWnd->GetSafeHwnd();
    else if (nCtlColor == CTLCOLOR_EDIT && !IsHooked())
        HookWindow(pWnd->GetSafeHwnd(), NULL);
    return hBrush;
}

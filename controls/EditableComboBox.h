// A combo box whose list the user edits from the keyboard: the typed text
// becomes an item on Enter or when the control loses the focus, and Ctrl+
// Delete in the edit field deletes the item highlighted in the open list.
// Both are announced to the parent with the registered messages below.
// Item matching may heed letter case.
//
// The edit child's keys are seen through the CMsgHook base, attached to the
// edit the first time it asks for its colours; no MFC object is bound to it.
#pragma once

#include "MsgHook.h"

// wParam: control id in the low word, the item's index in the high word;
// lParam: the item's text, valid during the call only. Each source file
// that includes this header registers them for itself.
static const UINT WM_ACB_ITEMADDED = ::RegisterWindowMessageA("WM_ACB_ITEMADDED");
static const UINT WM_ACB_ITEMDELETED = ::RegisterWindowMessageA("WM_ACB_ITEMDELETED");

class CEditableComboBox : public CComboBox, public CMsgHook
{
    DECLARE_DYNAMIC(CEditableComboBox)
public:
    CEditableComboBox(BOOL bTrackList, BOOL bCaseSensitive);
    virtual ~CEditableComboBox();

    // The control's window, not the hooked edit field, for the control's users.
    using CComboBox::m_hWnd;
    using CComboBox::SendMessage;
    using CComboBox::PostMessage;
    using CComboBox::Invalidate;

    // The first item after nStart whose text equals strText, or -1; the
    // search wraps around no more than once. Letter case counts only when
    // bCaseSensitive is TRUE. An empty text gives nStart back.
    int FindItemExact(int nStart, const CString& strText, BOOL bCaseSensitive) const;

    // Adds a text unless an equal item exists; an item that differs only in
    // letter case (where case does not count) takes the new text in place.
    // Returns the item's index, or -1 when nothing changed.
    virtual int AddItem(const CString& strText);
    // Inserts at nIndex, moving an existing equal item there; keeps the
    // selection by its text. Returns the index, or -1 when nothing changed.
    virtual int InsertItem(int nIndex, const CString& strText);
    // Deletes the item highlighted in the open drop-down list; TRUE when one
    // was deleted.
    virtual BOOL DeleteListSelection();

    // AddItem for every element, last first: 0 when any was added, else -1.
    int AddItems(const CStringArray& items);

protected:
    // A combo box's children.
    enum { kDropListId = 1000, kEditId = 1001 };

    // The text of a window that has no MFC object.
    static CString WindowText(HWND hWnd);
    // Whether a key is held down now, as the keyboard state of the thread says.
    static BOOL IsKeyHeld(int nVirtKey);
    // The item's text equals strText byte for byte.
    BOOL ItemTextIs(int nIndex, const CString& strText) const;
    BOOL EditHasFocus() const;
    // Sends a registered message to the parent, when there is one.
    void AnnounceItem(UINT nMsg, int nIndex, const CString& strText);
    // The messages of the edit child.
    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEditKeyDown(UINT nKey);
    void MoveFocusPastCombo();

    afx_msg BOOL OnKillFocusReflect();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    BOOL m_bTrackList;
    HWND m_hWndList;
    BOOL m_bCaseSensitive;
};

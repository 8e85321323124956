// A combo box whose list the user edits from the keyboard, with exact item
// matching that may heed letter case.
#pragma once

#include <afxwin.h>

class CEditableComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CEditableComboBox)
public:
    CEditableComboBox(BOOL bTrackList, BOOL bCaseSensitive);
    virtual ~CEditableComboBox();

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

    // AddItem for every element, last first: 0 when any was added, else -1.
    int AddItems(const CStringArray& items);

protected:
    // The item's text equals strText byte for byte.
    BOOL ItemTextIs(int nIndex, const CString& strText) const;

    BOOL m_bTrackList;
    HWND m_hWndList;
    BOOL m_bCaseSensitive;
};

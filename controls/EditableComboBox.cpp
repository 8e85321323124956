#include "EditableComboBox.h"

#include <mbstring.h>

IMPLEMENT_DYNAMIC(CEditableComboBox, CComboBox)

CEditableComboBox::CEditableComboBox(BOOL bTrackList, BOOL bCaseSensitive)
    : m_bTrackList(bTrackList),
      m_hWndList(NULL),
      m_bCaseSensitive(bCaseSensitive)
{
}

CEditableComboBox::~CEditableComboBox()
{
}

BOOL CEditableComboBox::ItemTextIs(int nIndex, const CString& strText) const
{
    CString strItem;
    GetLBText(nIndex, strItem);
    return _mbscmp(reinterpret_cast<const unsigned char*>((LPCTSTR)strItem),
                   reinterpret_cast<const unsigned char*>((LPCTSTR)strText)) == 0;
}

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

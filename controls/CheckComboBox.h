// An owner-drawn combo box whose items carry check boxes. An item's check
// state is its item data: 0 unchecked, anything else checked.
#pragma once

#include "EditableComboBox.h"

class CCheckComboBox : public CEditableComboBox
{
    DECLARE_DYNAMIC(CCheckComboBox)
public:
    CCheckComboBox(BOOL bTrackList, BOOL bCaseSensitive);
    virtual ~CCheckComboBox();

    // Adds the text as a checked item, or every piece of it as checked
    // items when it holds the list separator (then 0, or -1 when no piece
    // was added).
    virtual int AddItem(const CString& strText);

    // One byte per item in list order, 1 checked, 0 not; returns the count.
    int GetCheckStates(CByteArray& states) const;
    // The texts of the checked items in list order; returns their number.
    int GetCheckedTexts(CStringArray& texts) const;
};

// The user's list separator, trimmed; "," when the locale gives none.
CString GetListSeparator();
// The trimmed, non-empty pieces of strText between list separators.
int SplitList(const CString& strText, CStringArray& pieces);

// An owner-drawn combo box whose items carry check boxes: the "Selected
// bands" list. An item's check state is its item data, 0 unchecked and
// anything else checked. The user toggles items in the open drop-down list
// (see CDropListSink) and the parent hears CBN_SELCHANGE per toggle; closed,
// the control shows the texts of the checked items joined by the user's
// list separator. With an edit style the edit field shows that caption and
// typing a list of item texts checks exactly those.
#pragma once

#include "DropListSink.h"
#include "EditableComboBox.h"

// Sent to the parent whenever the drop-down closes, before the parent's own
// CBN_CLOSEUP handling.
const UINT CCBN_CLOSEUP = 25;

class CCheckComboBox : public CEditableComboBox
{
    DECLARE_DYNAMIC(CCheckComboBox)
public:
    CCheckComboBox(BOOL bTrackList, BOOL bCaseSensitive);
    virtual ~CCheckComboBox();

    // Stores the check state and shows the new caption; CB_ERR for an index
    // that does not exist.
    int SetCheck(int nIndex, DWORD dwCheck);
    // Rebuilds the caption from the checks and shows it, as after a fill.
    void ShowCaption(BOOL bNotify);

    // Adds the text as a checked item, or every piece of it as checked
    // items when it holds the list separator (then 0, or -1 when no piece
    // was added).
    virtual int AddItem(const CString& strText);
    virtual BOOL DeleteListSelection();

    // One byte per item in list order, 1 checked, 0 not; returns the count.
    int GetCheckStates(CByteArray& states) const;
    // The texts of the checked items in list order; returns their number.
    int GetCheckedTexts(CStringArray& texts) const;
    // What the closed control shows: the checked texts, joined.
    const CString& GetCaption() const { return m_strCaption; }

    // Used with the drop-down list's handler.
    void UpdateCaption(BOOL bApply, BOOL bNotify);
    void ChecksFromEditText();
    // The list's current item, which the list hides from everyone else.
    int GetRealCurSel();
    void NotifyParent(UINT nCode);
    // nStyle is CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    BOOL IsComboStyle(UINT nStyle) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    virtual void PreSubclassWindow();
    // The messages of the edit child.
    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    void SetSelectionFieldHeight();
    void DrawCheckBox(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rectText);

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEditChangeReflect();
    afx_msg BOOL OnDropDownReflect();
    afx_msg BOOL OnCloseUpReflect();
    afx_msg void OnListSelChange();
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CDropListSink m_listSink;
    CString m_strCaption;
    BOOL m_bItemHeightSet;
    BOOL m_bHideSel;

    friend class CDropListSink;
};

// Vertical dialog units of a dialog window in pixels, or of the system's
// dialog base units when there is no such window.
class CDlgUnitConverter
{
public:
    explicit CDlgUnitConverter(CWnd* pDlg);
    int VertToPixels(int nUnits) const;

private:
    HWND m_hWndDlg;
    int m_nBaseUnitY;
};

// The user's list separator, trimmed; "," when the locale gives none.
CString GetListSeparator();
// The trimmed, non-empty pieces of strText between list separators.
int SplitList(const CString& strText, CStringArray& pieces);

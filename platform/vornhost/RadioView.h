// The channels of a radio document in a report list, and the host side of
// the plug-in's messages: capacity, frequency check and memory hand-over.
#pragma once

#include <afxwin.h>
#include "RadioDoc.h"

#include <vector>

class CClipBoard;

class CRadioView : public CView
{
    DECLARE_DYNCREATE(CRadioView)
public:
    CRadioDoc* GetDocument() const { return static_cast<CRadioDoc*>(m_pDocument); }
    HWND GetListWindow() const { return m_hWndList; }

    // Puts the selected channels, or all when none is selected, on the row
    // clipboard; returns how many.
    int CopyChannels();
    // Adds the clipboard's rows after the last used memory and has the main
    // frame tell what it did; returns how many were stored.
    int PasteChannels();

    virtual void OnDraw(CDC* pDC);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

protected:
    CRadioView();
    virtual ~CRadioView();

    void FillList();
    void ShowMemory(int nNumber);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnGetCapacity(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckFrequency(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetMemory(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetRedraw(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnGetRowText(NMHDR* pNMHDR, LRESULT* pResult);

    HWND m_hWndList;
    std::vector<int> m_rowNumbers;  // the memory number of each row of the list
    CClipBoard* m_pClipBoard;
    BOOL m_bFilling;
    CFillCounts m_fill;     // of the plug-in's Create: from the capacity question to the redraw

    DECLARE_MESSAGE_MAP()
};

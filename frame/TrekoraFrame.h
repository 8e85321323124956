// The MDI child frame that the host creates to show the Trekora list.
#pragma once

#include <afxwin.h>

class CDBReaderView;

class AFX_EXT_CLASS CTrekoraFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CTrekoraFrame)
public:
    CTrekoraFrame();
    virtual ~CTrekoraFrame();

    // The host's way in: remembers the main frame for the notifications,
    // then creates the window without a document.
    BOOL Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                 const RECT& rect, CMDIFrameWnd* pParentWnd);

    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void ActivateFrame(int nCmdShow = -1);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSetFocus(CWnd* pOldWnd);
    void OnClose();
    void OnFileClose();
    void OnAbout(CString strText);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    CDBReaderView* m_pView;     // owned by its window once it has one; NULL once it is gone
    HWND m_hWndMain;            // host main frame, receives the notifications

    DECLARE_MESSAGE_MAP()
};

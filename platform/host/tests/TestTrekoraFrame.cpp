// A stand-in plug-in module for the host's tests: an extension DLL that
// exports a frame class named CTrekoraFrame with the plug-in's Create1 and
// its two notifications to the host (closing, and its menu id on activation).
#include <afxwin.h>
#include "HostMessages.h"

class AFX_EXT_CLASS CTrekoraFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CTrekoraFrame)
public:
    BOOL Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                 CMDIFrameWnd* pParentWnd);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWndMain = NULL;
};

IMPLEMENT_DYNCREATE(CTrekoraFrame, CMDIChildWnd)

BOOL CTrekoraFrame::Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                            CMDIFrameWnd* pParentWnd)
{
    m_hWndMain = pParentWnd->GetSafeHwnd();
    return CMDIChildWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, NULL);
}

LRESULT CTrekoraFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        ::SendMessage(m_hWndMain, WM_HOST_CLOSING, 0, 0);
    else if (message == WM_MDIACTIVATE && (HWND)lParam == m_hWnd)
        ::SendMessage(m_hWndMain, WM_MDISETMENU, HOST_PLUGIN_MENU_ID, 0);
    return CWnd::WindowProc(message, wParam, lParam);
}

static AFX_EXTENSION_MODULE g_testFrameModule = { 0 };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        if (!AfxInitExtensionModule(g_testFrameModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_testFrameModule);
    }
    else if (dwReason == DLL_PROCESS_DETACH)
        AfxTermExtensionModule(g_testFrameModule);
    return TRUE;
}

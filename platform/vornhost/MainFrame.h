// The host's MDI main frame. Besides its own children it hosts plug-in
// frames: it opens the Trekora list window from the plug-in module, shows
// the plug-in's menu (resource 1000 of the module, its File popup with the
// host's File items around its own, then the host's Edit and Window menus)
// while such a frame is active, and hears when one closes.
#pragma once

#include <afxwin.h>

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    virtual ~CMainFrame();

    // Loads the plug-in module (once) and opens its list frame; NULL when
    // the module or its frame class cannot be had.
    CMDIChildWnd* OpenTrekoraList();

    // The plug-in module's file name; the default is TrekoraConverter.dll.
    CString m_strPluginPath;
    // How often a plug-in frame told the host that it closes.
    int m_nPluginClosings;
    // The menu shown while a plug-in frame is active (NULL until one asked).
    HMENU GetPluginMenu() const { return m_hMenuPlugin; }

protected:
    CString PluginFullPath() const;
    BOOL LoadPlugin();
    HMENU BuildPluginMenu(UINT nIDMenu);
    void ShowPluginMenu();
    void RefreshMenu();

    afx_msg LRESULT OnHostClosing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPluginSetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshMenu(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTrekoraOpen();
    afx_msg void OnFileCloseChild();
    afx_msg void OnDestroy();

    HMODULE m_hPlugin;
    HMENU m_hMenuPlugin;
    HWND m_hWndPluginActive;    // the plug-in frame that asked for the plug-in menu

    DECLARE_MESSAGE_MAP()
};

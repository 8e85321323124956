// The host's MDI main frame. Besides its own children it hosts plug-in
// frames: it opens the Trekora list window from the plug-in module, shows
// the plug-in's menu (resource 1000 of the module, its File popup with the
// host's File items around its own, then the host's Edit and Window menus)
// while such a frame is active, and hears when one closes.
#pragma once

#include <afxwin.h>
#include <afxext.h>

class CRadioDoc;
struct CFillCounts;

// What a Create or a Paste stored and what the radio refused, of the rows
// offered: once the radio is full the rest go unoffered, so they count as
// refused for capacity.
struct CCreateSummary
{
    CString strDocument;        // title of the radio document filled
    long nOffered;              // the rows offered; -1 when not known
    int nStored;
    int nFrequencyRefused;
    long nCapacityRefused;      // -1 when not known
    LPCTSTR pszAction = "Create";

    CString Text() const;
};

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    virtual ~CMainFrame();

    // Loads the plug-in module (once) and opens its list frame; NULL when
    // the module or its frame class cannot be had. There is one list window:
    // while it is open, it is brought forward instead.
    CMDIChildWnd* OpenTrekoraList();

    // The plug-in module's file name; the default is TrekoraConverter.dll.
    CString m_strPluginPath;
    // How often a plug-in frame told the host that it closes.
    int m_nPluginClosings;
    // The menu shown while a plug-in frame is active (NULL until one asked).
    HMENU GetPluginMenu() const { return m_hMenuPlugin; }

    // A radio view's fill by Create has ended: its summary goes to the
    // status bar.
    void ReportFill(CRadioDoc* pDoc, const CFillCounts& fill);
    // A paste of nOffered clipboard rows into the document has ended: its
    // summary goes to the status bar, and a paste of no rows is told in a box.
    void ReportPaste(CRadioDoc* pDoc, int nOffered, const CFillCounts& fill);
    // The summary of the last Create; nOffered is -1 before the first.
    const CCreateSummary& GetLastCreate() const { return m_lastCreate; }
    CString GetStatusText() const;

protected:
    CString PluginFullPath() const;
    BOOL LoadPlugin();
    CMDIChildWnd* GetOpenListFrame() const;
    void BringForward(CMDIChildWnd* pFrame);
    HMENU BuildPluginMenu(UINT nIDMenu);
    void SetPluginMenu();
    void ShowPluginMenu();
    void RefreshMenu();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnHostClosing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPluginSetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshMenu(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTrekoraOpen();
    afx_msg void OnFileCloseChild();
    afx_msg void OnDestroy();

    HMODULE m_hPlugin;
    HMENU m_hMenuPlugin;
    HWND m_hWndPluginActive;    // the plug-in frame that asked for the plug-in menu
    HWND m_hWndListFrame;       // the list frame opened last, while it is there
    CStatusBar m_wndStatusBar;
    CCreateSummary m_lastCreate;

    DECLARE_MESSAGE_MAP()
};

#include "MainFrame.h"
#include "HostMessages.h"
#include "PluginFrame.h"
#include "resource.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

// Re-applies the menu once an activation or a closing has run its course.
#define WM_HOST_REFRESHMENU (WM_APP + 1)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_MESSAGE(WM_HOST_CLOSING, OnHostClosing)
    ON_MESSAGE(WM_MDISETMENU, OnPluginSetMenu)
    ON_MESSAGE(WM_HOST_REFRESHMENU, OnRefreshMenu)
    ON_COMMAND(ID_TREKORA_OPEN, OnTrekoraOpen)
    ON_COMMAND(ID_FILE_CLOSE, OnFileCloseChild)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Moves the popups of one menu to the end of another.
void AppendPopups(HMENU hTarget, HMENU hSource)
{
    while (::GetMenuItemCount(hSource) > 0)
    {
        char szText[64] = "";
        ::GetMenuStringA(hSource, 0, szText, sizeof(szText), MF_BYPOSITION);
        HMENU hPopup = ::GetSubMenu(hSource, 0);
        ::RemoveMenu(hSource, 0, MF_BYPOSITION);
        if (hPopup != NULL)
            ::AppendMenuA(hTarget, MF_POPUP | MF_STRING, (UINT_PTR)hPopup, szText);
    }
}

HMENU FindPopup(HMENU hMenu, const char* pszText)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
    {
        char szText[64] = "";
        ::GetMenuStringA(hMenu, (UINT)i, szText, sizeof(szText), MF_BYPOSITION);
        if (strcmp(szText, pszText) == 0)
            return ::GetSubMenu(hMenu, i);
    }
    return NULL;
}

} // namespace

CMainFrame::CMainFrame()
    : m_strPluginPath("TrekoraConverter.dll"),
      m_nPluginClosings(0),
      m_hPlugin(NULL),
      m_hMenuPlugin(NULL),
      m_hWndPluginActive(NULL)
{
}

CMainFrame::~CMainFrame()
{
}

void CMainFrame::OnDestroy()
{
    // The plug-in menu may be the menu bar now; the window takes its menu along.
    if (m_hMenuPlugin != NULL && ::GetMenu(m_hWnd) != m_hMenuPlugin)
        ::DestroyMenu(m_hMenuPlugin);
    m_hMenuPlugin = NULL;
    CMDIFrameWnd::OnDestroy();
}

// A bare module name is taken from the host's own folder only, never from
// the current folder or the search path.
CString CMainFrame::PluginFullPath() const
{
    if (m_strPluginPath.FindOneOf("\\/:") >= 0)
        return m_strPluginPath;
    char szPath[MAX_PATH];
    DWORD nLength = ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = nLength > 0 && nLength < MAX_PATH ? strrchr(szPath, '\\') : NULL;
    if (pSlash == NULL)
        return m_strPluginPath;
    pSlash[1] = '\0';
    return CString(szPath) + m_strPluginPath;
}

BOOL CMainFrame::LoadPlugin()
{
    if (m_hPlugin == NULL)
        m_hPlugin = ::LoadLibraryA(PluginFullPath());
    return m_hPlugin != NULL;
}

CMDIChildWnd* CMainFrame::OpenTrekoraList()
{
    if (!LoadPlugin())
        return NULL;
    return CreatePluginListFrame(m_hPlugin, this);
}

void CMainFrame::OnTrekoraOpen()
{
    if (OpenTrekoraList() == NULL)
        AfxMessageBox("The Trekora list window could not be opened: " + m_strPluginPath +
                      " is missing or does not provide it.", MB_OK | MB_ICONEXCLAMATION);
}

// File Close of a child without a document (a plug-in frame, whose menu has
// the command): documents close themselves before the command gets here.
void CMainFrame::OnFileCloseChild()
{
    if (CMDIChildWnd* pActive = MDIGetActive())
        pActive->SendMessage(WM_CLOSE);
}

// The module's menu resource, followed by the host's own Edit and Window
// menus, so that the list's commands and the host's edit commands are there.
HMENU CMainFrame::BuildPluginMenu(UINT nIDMenu)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDMenu), RT_MENU);
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCE(nIDMenu));
    if (hMenu == NULL)
        return NULL;
    HMENU hShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_PLUGIN_SHARED));
    if (hShared != NULL)
    {
        AppendPopups(hMenu, hShared);
        ::DestroyMenu(hShared);
    }
    return hMenu;
}

void CMainFrame::ShowPluginMenu()
{
    if (m_hMenuPlugin == NULL)
        return;
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuPlugin,
                  (LPARAM)FindPopup(m_hMenuPlugin, "&Window"));
    ::DrawMenuBar(m_hWnd);
}

// A plug-in frame being activated sends its menu resource id instead of a
// menu handle; other senders mean the ordinary MDI message.
LRESULT CMainFrame::OnPluginSetMenu(WPARAM wParam, LPARAM lParam)
{
    if (wParam != HOST_PLUGIN_MENU_ID)
        return ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, wParam, lParam);
    if (m_hMenuPlugin == NULL)
        m_hMenuPlugin = BuildPluginMenu((UINT)wParam);
    CMDIChildWnd* pActive = MDIGetActive();
    m_hWndPluginActive = pActive != NULL ? pActive->m_hWnd : NULL;
    ShowPluginMenu();
    // The frame's own activation handling follows this message and may set
    // the default menu; the plug-in menu is shown again after it.
    PostMessage(WM_HOST_REFRESHMENU);
    return 0;
}

LRESULT CMainFrame::OnHostClosing(WPARAM, LPARAM)
{
    ++m_nPluginClosings;
    PostMessage(WM_HOST_REFRESHMENU);
    return 0;
}

LRESULT CMainFrame::OnRefreshMenu(WPARAM, LPARAM)
{
    RefreshMenu();
    return 0;
}

void CMainFrame::RefreshMenu()
{
    CMDIChildWnd* pActive = MDIGetActive();
    HWND hWndActive = pActive != NULL ? pActive->m_hWnd : NULL;
    if (hWndActive != NULL && hWndActive == m_hWndPluginActive)
        ShowPluginMenu();
    else if (hWndActive == NULL && ::GetMenu(m_hWnd) == m_hMenuPlugin)
    {
        // The last window went: back to the host's own menu.
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuDefault,
                      (LPARAM)GetWindowMenuPopup(m_hMenuDefault));
        ::DrawMenuBar(m_hWnd);
    }
}

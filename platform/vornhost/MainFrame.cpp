#include "MainFrame.h"
#include "HostMessages.h"
#include "ListWindowFacts.h"
#include "ListDriver.h"
#include "PluginFrame.h"
#include "RadioDoc.h"
#include "RadioView.h"
#include "resource.h"

#include <algorithm>
#include <string.h>

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

// Re-applies the menu once an activation or a closing has run its course.
#define WM_HOST_REFRESHMENU (WM_APP + 1)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HOST_CLOSING, OnHostClosing)
    ON_MESSAGE(WM_MDISETMENU, OnPluginSetMenu)
    ON_MESSAGE(WM_HOST_REFRESHMENU, OnRefreshMenu)
    ON_COMMAND(ID_TREKORA_OPEN, OnTrekoraOpen)
    ON_COMMAND(ID_FILE_CLOSE, OnFileCloseChild)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A menu item's text without its mnemonic marks: the module names its popup
// "File" where the host says "&File".
CString PlainMenuText(HMENU hMenu, int nPos)
{
    char szText[64] = "";
    ::GetMenuStringA(hMenu, (UINT)nPos, szText, sizeof(szText), MF_BYPOSITION);
    CString strText(szText);
    strText.Remove('&');
    return strText;
}

// The position of the popup with this text, marks aside; -1 when none.
int FindPopupPos(HMENU hMenu, const CString& strPlainText)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
        if (::GetSubMenu(hMenu, i) != NULL && PlainMenuText(hMenu, i) == strPlainText)
            return i;
    return -1;
}

HMENU FindPopup(HMENU hMenu, const CString& strPlainText)
{
    int nPos = FindPopupPos(hMenu, strPlainText);
    return nPos >= 0 ? ::GetSubMenu(hMenu, nPos) : NULL;
}

// Moves one item, submenu and all, from one menu to a position of another.
void MoveMenuItem(HMENU hSource, int nSourcePos, HMENU hTarget, int nTargetPos)
{
    char szText[128] = "";
    MENUITEMINFOA info = { sizeof(info) };
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = szText;
    info.cch = sizeof(szText);
    if (!::GetMenuItemInfoA(hSource, (UINT)nSourcePos, TRUE, &info))
        return;
    ::RemoveMenu(hSource, (UINT)nSourcePos, MF_BYPOSITION);
    ::InsertMenuItemA(hTarget, (UINT)nTargetPos, TRUE, &info);
}

// Where the module's items go among the host's: before the host's closing
// group (from its last separator on, Exit in File), else after them all.
int ClosingGroupPos(HMENU hPopup)
{
    for (int i = ::GetMenuItemCount(hPopup) - 1; i >= 0; --i)
        if (::GetMenuState(hPopup, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR)
            return i;
    return ::GetMenuItemCount(hPopup);
}

// Puts the host popup's items around the module's own in the module's popup,
// which takes the host's text (and so its mnemonic).
void MergePopup(HMENU hTarget, int nTargetPos, HMENU hHostPopup, const char* pszHostText)
{
    HMENU hModulePopup = ::GetSubMenu(hTarget, nTargetPos);
    const int nClosing = ClosingGroupPos(hHostPopup);
    for (int i = 0; i < nClosing; ++i)
        MoveMenuItem(hHostPopup, 0, hModulePopup, i);
    while (::GetMenuItemCount(hHostPopup) > 0)
        MoveMenuItem(hHostPopup, 0, hModulePopup, ::GetMenuItemCount(hModulePopup));
    ::ModifyMenuA(hTarget, (UINT)nTargetPos, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)hModulePopup,
                  pszHostText);
}

// Shares the host's popups with a module's menu, as an MDI host that merges
// menus does: a popup both have gets the host's items around the module's,
// the host's other popups follow the module's.
void MergeSharedPopups(HMENU hTarget, HMENU hShared)
{
    for (int i = 0; i < ::GetMenuItemCount(hShared);)
    {
        char szText[64] = "";
        ::GetMenuStringA(hShared, (UINT)i, szText, sizeof(szText), MF_BYPOSITION);
        int nTargetPos = FindPopupPos(hTarget, PlainMenuText(hShared, i));
        if (nTargetPos >= 0)
            MergePopup(hTarget, nTargetPos, ::GetSubMenu(hShared, i++), szText);
        else
            MoveMenuItem(hShared, i, hTarget, ::GetMenuItemCount(hTarget));
    }
}

// The status bar's one pane: the text of the last Create.
const UINT kStatusPanes[] = { ID_SEPARATOR };

} // namespace

CString CCreateSummary::Text() const
{
    CString strText;
    strText.Format("%s stored %d memories in %s; the radio refused %d rows for frequency", pszAction, nStored,
                   (LPCTSTR)strDocument, nFrequencyRefused);
    if (nCapacityRefused >= 0)
    {
        CString strCapacity;
        strCapacity.Format(" and %ld for capacity", nCapacityRefused);
        strText += strCapacity;
    }
    return strText + ".";
}

CMainFrame::CMainFrame()
    : m_strPluginPath("TrekoraConverter.dll"),
      m_nPluginClosings(0),
      m_hPlugin(NULL),
      m_hMenuPlugin(NULL),
      m_hWndPluginActive(NULL),
      m_hWndListFrame(NULL),
      m_lastCreate{ "", -1, 0, 0, -1 }
{
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kStatusPanes, 1))
        return -1;
    RecalcLayout();
    return 0;
}

// The rows the list offered are those of the list window last active, where
// the user pressed Create, that have a record.
void CMainFrame::ReportFill(CRadioDoc* pDoc, const CFillCounts& fill)
{
    CCreateSummary summary = { pDoc->GetTitle(), -1, fill.nStored, fill.nFrequencyRefused, -1 };
    CListRowCounts rows;
    if (m_hWndPluginActive != NULL && ::IsWindow(m_hWndPluginActive) && CountListRows(m_hWndPluginActive, rows))
    {
        summary.nOffered = rows.nOutput;
        summary.nCapacityRefused = std::max(0L, rows.nOutput - fill.nStored - fill.nFrequencyRefused);
    }
    m_lastCreate = summary;
    m_wndStatusBar.SetPaneText(0, summary.Text());
}

void CMainFrame::ReportPaste(CRadioDoc* pDoc, int nOffered, const CFillCounts& fill)
{
    if (nOffered == 0)
    {
        const CString strText = "Paste stored nothing in " + pDoc->GetTitle() + ": " + HOST_PASTE_NO_ROWS_REASON;
        m_wndStatusBar.SetPaneText(0, strText);
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CCreateSummary summary = { pDoc->GetTitle(), nOffered, fill.nStored, fill.nFrequencyRefused,
                               nOffered - fill.nStored - fill.nFrequencyRefused, "Paste" };
    m_wndStatusBar.SetPaneText(0, summary.Text());
}

CString CMainFrame::GetStatusText() const
{
    return m_wndStatusBar.GetPaneText(0);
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

// A second list window would watch the same list and prompt for each
// change beside the first one's prompt.
CMDIChildWnd* CMainFrame::OpenTrekoraList()
{
    if (CMDIChildWnd* pOpen = GetOpenListFrame())
    {
        BringForward(pOpen);
        return pOpen;
    }
    if (!LoadPlugin())
        return NULL;
    CMDIChildWnd* pFrame = CreatePluginListFrame(m_hPlugin, this);
    m_hWndListFrame = pFrame->GetSafeHwnd();
    return pFrame;
}

// The list frame, when it is still one of this frame's children.
CMDIChildWnd* CMainFrame::GetOpenListFrame() const
{
    if (m_hWndListFrame == NULL || !::IsWindow(m_hWndListFrame) || ::GetParent(m_hWndListFrame) != m_hWndMDIClient)
        return NULL;
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndListFrame);
    return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(pWnd) : NULL;
}

// Restored first when it was minimised, so that it is seen.
void CMainFrame::BringForward(CMDIChildWnd* pFrame)
{
    if (pFrame->IsIconic())
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pFrame->m_hWnd, 0);
    MDIActivate(pFrame);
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

// The module's menu resource with the host's File items around its own and
// the host's Edit and Window menus after it, so that the list's commands and
// the host's are there.
HMENU CMainFrame::BuildPluginMenu(UINT nIDMenu)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDMenu), RT_MENU);
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCE(nIDMenu));
    if (hMenu == NULL)
        return NULL;
    HMENU hShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_PLUGIN_SHARED));
    if (hShared != NULL)
    {
        MergeSharedPopups(hMenu, hShared);
        ::DestroyMenu(hShared);
    }
    return hMenu;
}

void CMainFrame::SetPluginMenu()
{
    if (m_hMenuPlugin == NULL)
        return;
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuPlugin,
                  (LPARAM)FindPopup(m_hMenuPlugin, "Window"));
}

void CMainFrame::ShowPluginMenu()
{
    SetPluginMenu();
    if (m_hMenuPlugin != NULL)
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
    // The child's own activation handling, which follows, draws the menu bar
    // (each redraw recomputes the main frame).
    SetPluginMenu();
    // The frame's own activation handling follows this message and may set
    // another menu; the plug-in menu is shown again after it if it did.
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
    // A menu bar that still shows the plug-in menu was drawn by the child's
    // activation: setting and drawing it again would recompute the frame.
    if (hWndActive != NULL && hWndActive == m_hWndPluginActive)
    {
        if (::GetMenu(m_hWnd) != m_hMenuPlugin)
            ShowPluginMenu();
    }
    else if (hWndActive == NULL && ::GetMenu(m_hWnd) == m_hMenuPlugin)
    {
        // The last window went: back to the host's own menu.
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuDefault,
                      (LPARAM)GetWindowMenuPopup(m_hMenuDefault));
        ::DrawMenuBar(m_hWnd);
    }
}

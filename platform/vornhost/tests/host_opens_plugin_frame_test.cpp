#include "HostTestSupport.h"
#include "HostMessages.h"
#include "resource.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MenuBarTexts(HWND hWnd)
{
    std::vector<std::string> texts;
    HMENU hMenu = ::GetMenu(hWnd);
    for (int i = 0; hMenu != NULL && i < ::GetMenuItemCount(hMenu); ++i)
    {
        char szText[64] = "";
        ::GetMenuStringA(hMenu, (UINT)i, szText, sizeof(szText), MF_BYPOSITION);
        texts.push_back(szText);
    }
    return texts;
}

struct MenuItem
{
    std::string strText;
    UINT nID;
    bool bEnabled;
    bool operator==(const MenuItem& other) const
    {
        return strText == other.strText && nID == other.nID && bEnabled == other.bEnabled;
    }
};

std::ostream& operator<<(std::ostream& os, const MenuItem& item)
{
    return os << '"' << item.strText << "\" " << item.nID << (item.bEnabled ? "" : " disabled");
}

std::vector<MenuItem> PopupItems(HMENU hPopup)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(hPopup); ++i)
    {
        char szText[64] = "";
        MENUITEMINFOA info = { sizeof(info) };
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = sizeof(szText);
        ::GetMenuItemInfoA(hPopup, (UINT)i, TRUE, &info);
        // A separator's state says nothing.
        if (info.fType & MFT_SEPARATOR)
            items.push_back({ "-", 0, true });
        else
            items.push_back({ szText, info.wID, (info.fState & MFS_DISABLED) == 0 });
    }
    return items;
}

// The plug-in's File Close between the host's New and Trekora List and its
// Exit, every one of them enabled when the popup opens: the commands reach
// the host while the plug-in's frame is active.
void ExpectHostFileItemsAroundThePlugins(CMainFrame* pMainFrame)
{
    HMENU hFile = ::GetSubMenu(::GetMenu(pMainFrame->m_hWnd), 0);
    pMainFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, 0);
    const std::vector<MenuItem> expected = {
        { "&New...\tCtrl+N", ID_FILE_NEW, true },
        { "&Trekora List", ID_TREKORA_OPEN, true },
        { "Close", ID_FILE_CLOSE, true },
        { "-", 0, true },
        { "E&xit", ID_APP_EXIT, true },
    };
    EXPECT_EQ(expected, PopupItems(hFile));
}

TEST(HostPluginFrame, MissingModuleOpensNothing)
{
    CMainFrame* pMainFrame = theApp.GetMainFrame();
    CString strSaved = pMainFrame->m_strPluginPath;
    pMainFrame->m_strPluginPath = "NoSuchPlugin.dll";
    EXPECT_EQ(nullptr, pMainFrame->OpenTrekoraList());
    pMainFrame->m_strPluginPath = strSaved;
}

// The host loads the module, creates its frame through the runtime class and
// Create1, shows the module's menu with its own File items around the
// module's and its Edit and Window menus while the frame is active, and
// hears the frame close.
TEST(HostPluginFrame, OpensTheFrameAndFollowsItsNotifications)
{
    CMainFrame* pMainFrame = theApp.GetMainFrame();
    pMainFrame->m_strPluginPath = "TestTrekoraFrame.dll";
    CMDIChildWnd* pFrame = pMainFrame->OpenTrekoraList();
    ASSERT_NE(nullptr, pFrame);
    PumpMessages();
    EXPECT_STREQ("CTrekoraFrame", pFrame->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(pFrame, pMainFrame->MDIGetActive());
    ASSERT_NE(nullptr, pMainFrame->GetPluginMenu());
    EXPECT_EQ(pMainFrame->GetPluginMenu(), ::GetMenu(pMainFrame->m_hWnd));
    EXPECT_EQ((std::vector<std::string>{ "&File", "&Edit", "&Window" }), MenuBarTexts(pMainFrame->m_hWnd));
    HMENU hEdit = ::GetSubMenu(::GetMenu(pMainFrame->m_hWnd), 1);
    EXPECT_EQ(ID_EDIT_COPY, (int)::GetMenuItemID(hEdit, 0));
    ExpectHostFileItemsAroundThePlugins(pMainFrame);

    // Another child takes the menu bar; the list frame gets it back when
    // it is activated again.
    CRadioDoc* pDoc = NewRadioDocument(0);
    ASSERT_NE(nullptr, pDoc);
    EXPECT_NE(pMainFrame->GetPluginMenu(), ::GetMenu(pMainFrame->m_hWnd));
    pMainFrame->MDIActivate(pFrame);
    PumpMessages();
    EXPECT_EQ(pMainFrame->GetPluginMenu(), ::GetMenu(pMainFrame->m_hWnd));
    // The items are merged once, not again on each activation.
    ExpectHostFileItemsAroundThePlugins(pMainFrame);

    // The plug-in menu's File Close closes the frame, which tells the host.
    int nClosings = pMainFrame->m_nPluginClosings;
    HWND hWndFrame = pFrame->m_hWnd;
    pMainFrame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    PumpMessages();
    EXPECT_FALSE(::IsWindow(hWndFrame));
    EXPECT_EQ(nClosings + 1, pMainFrame->m_nPluginClosings);
    EXPECT_NE(pMainFrame->GetPluginMenu(), ::GetMenu(pMainFrame->m_hWnd));
    CloseDocument(pDoc);
    // With no child left the host shows its own menu.
    EXPECT_EQ((std::vector<std::string>{ "&File", "&Edit", "&Window" }), MenuBarTexts(pMainFrame->m_hWnd));
}

// A menu that takes the menu bar while the frame is being activated (after
// the host set its menu) gives way to the plug-in menu once the activation
// is over; the plug-in menu left in place stays.
TEST(HostPluginFrame, PluginMenuComesBackAfterTheActivationSetsAnother)
{
    CMainFrame* pMainFrame = theApp.GetMainFrame();
    pMainFrame->m_strPluginPath = "TestTrekoraFrame.dll";
    for (bool bReplaced : { true, false }) {
        CMDIChildWnd* pFrame = pMainFrame->OpenTrekoraList();
        ASSERT_NE(nullptr, pFrame);
        if (bReplaced)
            ::SendMessage(pMainFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pMainFrame->m_hMenuDefault, 0);
        PumpMessages();
        EXPECT_EQ(pMainFrame->GetPluginMenu(), ::GetMenu(pMainFrame->m_hWnd)) << bReplaced;
        pMainFrame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
        PumpMessages();
        EXPECT_EQ(nullptr, pMainFrame->MDIGetActive());
    }
}

// The MDI children of the main frame's client window.
int ChildCount(CMainFrame* pMainFrame)
{
    int nChildren = 0;
    for (HWND hWnd = ::GetWindow(pMainFrame->m_hWndMDIClient, GW_CHILD); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        ++nChildren;
    return nChildren;
}

// File > Trekora List while the list window is open brings that window
// forward (restored when minimised, active) instead of opening another;
// once it is closed, the command opens a new one.
TEST(HostPluginFrame, OpensOneListWindow)
{
    CMainFrame* pMainFrame = theApp.GetMainFrame();
    pMainFrame->m_strPluginPath = "TestTrekoraFrame.dll";
    pMainFrame->SendMessage(WM_COMMAND, ID_TREKORA_OPEN);
    PumpMessages();
    CMDIChildWnd* pFrame = pMainFrame->MDIGetActive();
    ASSERT_NE(nullptr, pFrame);
    ASSERT_EQ(1, ChildCount(pMainFrame));

    const struct { const char* what; bool bMinimised; } cases[] = {
        { "behind a radio document", false },
        { "minimised", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRadioDoc* pDoc = NewRadioDocument(0);
        ASSERT_NE(nullptr, pDoc);
        if (c.bMinimised)
            pFrame->ShowWindow(SW_MINIMIZE);
        PumpMessages();
        ASSERT_NE(pFrame, pMainFrame->MDIGetActive());
        pMainFrame->SendMessage(WM_COMMAND, ID_TREKORA_OPEN);
        PumpMessages();
        EXPECT_EQ(pFrame, pMainFrame->MDIGetActive());
        EXPECT_FALSE(pFrame->IsIconic());
        EXPECT_EQ(2, ChildCount(pMainFrame)) << "the list window and the document";
        EXPECT_EQ(pFrame, pMainFrame->OpenTrekoraList());
        CloseDocument(pDoc);
    }

    const HWND hWndFrame = pFrame->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    PumpMessages();
    ASSERT_FALSE(::IsWindow(hWndFrame));
    pMainFrame->SendMessage(WM_COMMAND, ID_TREKORA_OPEN);
    PumpMessages();
    EXPECT_EQ(1, ChildCount(pMainFrame)) << "a new list window";
    pMainFrame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    PumpMessages();
    EXPECT_EQ(0, ChildCount(pMainFrame));
}

} // namespace

/*
 * Runs the tests inside a small MFC host. main starts MFC, OLE and control containment, creates
 * the MDI main frame and stores it as the application's main window, where MainFrame() finds it.
 * OpenListFrame loads the module and opens a list frame under that window, while the main frame
 * records two kinds of message for the tests to count.
 */
#include "TestHost.h"
#include "HostMessages.h"
#include "PluginFrame.h"

#include <gtest/gtest.h>

BEGIN_MESSAGE_MAP(CTestHostApp, CWinApp)
    ON_COMMAND(ID_HOST_APP_COMMAND, OnHostAppCommand)
    ON_COMMAND(ID_FILE_PRINT, OnHostAppCommand)     // also the view's: the view must win
END_MESSAGE_MAP()

CTestHostApp theApp;

int CTestMainFrame::Count(UINT message) const
{
    int nCount = 0;
    for (const HostNotification& n : m_notifications)
        nCount += n.message == message;
    return nCount;
}

LRESULT CTestMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOST_CLOSING || message == WM_MDISETMENU) {
        // The probe is checked as the message arrives, so the record keeps the state of that
        // moment.
        m_notifications.push_back({ message, wParam, lParam,
                                    m_hWndProbe != NULL && ::IsWindow(m_hWndProbe) });
        if (message == WM_MDISETMENU)
            return 0;   // a menu id, not a menu handle: nothing for the client window
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

CTestMainFrame* MainFrame()
{
    return static_cast<CTestMainFrame*>(theApp.m_pMainWnd);
}

namespace {

HMODULE g_hModule = NULL;

} // namespace

CTrekoraFrame* OpenListFrame()
{
    // Loaded on the first call and kept, so later frames use the same module.
    if (g_hModule == NULL)
        g_hModule = ::LoadLibraryA("TrekoraConverter.dll");
    CMDIChildWnd* pFrame = CreatePluginListFrame(g_hModule, MainFrame());
    if (pFrame == NULL)
        return NULL;
    PumpMessages();
    return static_cast<CTrekoraFrame*>(pFrame);
}

CDBReaderView* ListView(CTrekoraFrame* pFrame)
{
    return static_cast<CDBReaderView*>(pFrame->GetActiveView());
}

void CloseFrame(CTrekoraFrame* pFrame)
{
    pFrame->SendMessage(WM_CLOSE, 0, 0);
    // WM_CLOSE has been handled when SendMessage returns; this delivers what was posted meanwhile.
    PumpMessages();
}

void PumpMessages()
{
    MSG msg;
    // PeekMessage does not wait: the loop also takes messages posted by the handlers it runs, and
    // ends once the queue is empty.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), SW_SHOW))
        return 2;
    // The host runs OLE and contains controls before it opens the list.
    if (!AfxOleInit())
        return 2;
    AfxEnableControlContainer();

    CTestMainFrame* pMainFrame = new CTestMainFrame;
    if (!pMainFrame->LoadFrame(IDR_HOST_MENU))
        return 2;
    theApp.m_pMainWnd = pMainFrame;
    pMainFrame->ShowWindow(SW_SHOW);

    int nResult = RUN_ALL_TESTS();
    // No delete follows, since an MFC frame deletes itself when its window is destroyed.
    pMainFrame->DestroyWindow();
    return nResult;
}

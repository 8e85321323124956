/*
 * Holds the application object, sets up MFC before the first test, and supplies the message pump
 * and the dialog answerer. The answerer hooks window activation on the current thread; the hook
 * procedure finds the living instance through one static pointer, records dialogs, and calls the
 * handler or presses a button. Because that pointer is single, the lifetimes of two answerers must
 * not overlap.
 */
#include "docview_fixture.h"

#include <gtest/gtest.h>

CTestApp theApp;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_ROUTE_ALL, OnAppCommand)
    ON_COMMAND(ID_ROUTE_FRAMES, OnAppCommand)
    ON_COMMAND(ID_ROUTE_MAIN, OnAppCommand)
    ON_COMMAND(ID_ROUTE_APP, OnAppCommand)
END_MESSAGE_MAP()

CTestApp::CTestApp()
    : CWinApp("DocViewTest")
{
}

void CTestApp::OnAppCommand()
{
    m_log.push_back("app");
}

namespace {

// The application is set up once, before the first test.
class CAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(AfxWinInit(::GetModuleHandle(NULL), NULL, (LPTSTR)"", SW_SHOWNORMAL));
        ASSERT_NE(TestExtInstance(), (HINSTANCE)NULL);
    }
};

// Registered during static initialization, so before the tests run; googletest owns the object.
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

} // namespace

void PumpMessages()
{
    MSG msg;
    // WM_QUIT is removed like any other message and does not stop the loop.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

CModalAnswerer* CModalAnswerer::s_pActive = NULL;

CModalAnswerer::CModalAnswerer(Handler handler)
    : m_handler(handler)
{
    s_pActive = this;
    m_hHook = ::SetWindowsHookEx(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId());
}

CModalAnswerer::~CModalAnswerer()
{
    ::UnhookWindowsHookEx(m_hHook);
    s_pActive = NULL;
}

// Posted, not sent, so the hook returns before the click is handled.
void CModalAnswerer::Press(HWND hWnd, int nID)
{
    ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(hWnd, nID));
}

LRESULT CALLBACK CModalAnswerer::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CModalAnswerer* pThis = s_pActive;
    if (nCode == HCBT_ACTIVATE && pThis != NULL) {
        HWND hWnd = (HWND)wParam;
        Seen seen;
        char szText[1024] = "";
        ::GetClassName(hWnd, szText, sizeof szText);
        seen.strClass = szText;
        szText[0] = '\0';
        ::GetWindowText(hWnd, szText, sizeof szText);
        seen.strCaption = szText;
        // Emptied again so that a window without this static gets no text rather than its caption.
        szText[0] = '\0';
        HWND hStatic = ::GetDlgItem(hWnd, 0xFFFF);     // a message box's text
        if (hStatic != NULL)
            ::GetWindowText(hStatic, szText, sizeof szText);
        seen.strText = szText;
        BOOL bDialog = seen.strClass == "#32770";
        if (bDialog)
            pThis->m_seen.push_back(seen);
        // A handler replaces the default answer: a dialog it ignores gets no button press from
        // here.
        if (pThis->m_handler)
            pThis->m_handler(hWnd, seen);
        else if (bDialog)
            Press(hWnd, ::GetDlgItem(hWnd, IDCANCEL) != NULL ? IDCANCEL : IDOK);
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

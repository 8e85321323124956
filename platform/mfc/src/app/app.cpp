// CWinApp: the application object, its start-up and message boxes.
#include "afximpl.h"
#include <stdlib.h>

namespace {

// The CWinApp constructed last, or NULL. The constructor sets it, so a global application object
// is already in place when AfxWinMain runs; AfxWinInit, AfxMessageBox and AfxGetThread reach the
// object through it.
CWinApp* g_pApp = NULL;

LPTSTR DuplicateString(LPCTSTR lpsz)
{
    return lpsz != NULL ? _strdup(lpsz) : NULL;
}

// The old string is freed before the new one is copied, so lpszNew must not point into the string
// lpszMember holds.
void ReplaceString(LPCTSTR& lpszMember, LPCTSTR lpszNew)
{
    free((void*)lpszMember);
    lpszMember = DuplicateString(lpszNew);
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(DuplicateString(lpszAppName)), m_hInstance(NULL), m_hPrevInstance(NULL), m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL), m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszProfileName(NULL),
      m_pszRegistryKey(NULL), m_pDocManager(NULL), m_nWaitCursorCount(0), m_hcurWaitCursorRestore(NULL)
{
    g_pApp = this;
    AfxGetThreadState()->m_pCurrentWinThread = this;
    // GetCurrentThread returns a pseudo-handle that means the calling thread wherever it is used,
    // so another thread cannot use m_hThread to refer to this one.
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = NULL;
    // These strings go to free, so whoever sets one of these members must give it NULL or a malloc
    // or _strdup block, never a literal.
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszProfileName);
    free((void*)m_pszRegistryKey);
    // A CWinApp constructed later may have taken over g_pApp, and its registration must survive
    // this destructor.
    if (g_pApp == this)
        g_pApp = NULL;
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_pApp != NULL ? g_pApp->m_pszAppName : NULL;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    // The posted quit makes PumpMessage return FALSE, so Run still leaves through ExitInstance
    // instead of waiting for messages with no window to close.
    if (m_pMainWnd == NULL)
        AfxPostQuitMessage(0);  // nothing to run
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE, unlike a direct DestroyWindow, leaves the main window's close handling to decide
    // whether it really goes.
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    HWND hWndOwner = NULL;
    // The owner is the popup last active, so that the box comes up over an open dialog and not
    // behind it. A main window already destroyed leaves the owner NULL.
    if (m_pMainWnd != NULL && ::IsWindow(m_pMainWnd->m_hWnd))
        hWndOwner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
    // An icon is added only when the caller chose none: MB_YESNO gets the question mark, MB_OK the
    // exclamation mark.
    if ((nType & MB_ICONMASK) == 0) {
        UINT nButtons = nType & MB_TYPEMASK;
        nType |= (nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    return AfxCenteredMessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return AfxCenteredMessageBox(::GetActiveWindow(), lpszText, NULL, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help ID of -1 stands for the prompt's own ID.
    return AfxMessageBox(strPrompt, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    AfxSetInstanceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    // A program without a CWinApp still counts as initialised; it only gets its instance handle
    // set.
    if (pApp == NULL)
        return TRUE;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    char szPath[MAX_PATH];
    ::GetModuleFileNameA(hInstance, szPath, MAX_PATH);
    char szName[_MAX_FNAME];
    // Keeps the bare file name: C:\Tools\Edit.exe gives Edit.
    _splitpath(szPath, NULL, NULL, szName, NULL);
    ReplaceString(pApp->m_pszExeName, szName);
    // A name given to the constructor wins, then the title resource, then the executable's name.
    if (pApp->m_pszAppName == NULL) {
        CString strTitle;
        if (!strTitle.LoadString(AFX_IDS_APP_TITLE))
            strTitle = szName;
        ReplaceString(pApp->m_pszAppName, strTitle);
    }
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxLockTempMaps();
    AfxUnlockTempMaps(TRUE);
    AfxOleTerm(FALSE);
}

// Returns -1 when initialisation fails before InitInstance. ExitInstance is called here only when
// InitInstance returns FALSE, because Run calls it itself at the end of the loop. AfxWinTerm
// follows on each of these paths.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (pThread != NULL && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) &&
        (pApp == NULL || pApp->InitApplication())) {
        if (pThread->InitInstance()) {
            nReturnCode = pThread->Run();
        } else {
            // InitInstance may have created the main window before it gave up.
            if (pThread->m_pMainWnd != NULL)
                pThread->m_pMainWnd->DestroyWindow();
            nReturnCode = pThread->ExitInstance();
        }
    }
    AfxWinTerm();
    return nReturnCode;
}

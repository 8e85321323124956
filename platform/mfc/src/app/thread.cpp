// CWinThread: the message loop, idle processing and message pre-translation.
#include "afximpl.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0), m_msgCur()
{
}

CWinThread::~CWinThread()
{
    // Without this, AfxGetThread would go on handing out a destroyed object. Another thread object
    // registered in the meantime is left alone.
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = NULL;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    // AfxWinMain enters Run only on TRUE, so a derived class has to override this to reach the
    // message loop, as CWinApp does.
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // After the loop m_msgCur still holds WM_QUIT, whose wParam is the exit code:
    // AfxPostQuitMessage(3) makes Run return 3.
    return (int)m_msgCur.wParam;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, NULL, 0, 0))
        return FALSE;
    // WM_KICKIDLE is not dispatched. It only ends the wait in GetMessage, and IsIdleMessage then
    // accepts it, which starts idle work again.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle work runs while the queue is empty and OnIdle asks for more. With the OnIdle below,
        // count 0 returns TRUE and count 1 returns FALSE, after which PumpMessage blocks in
        // GetMessage until a message arrives.
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // The count restarts at 0 so that the command update in OnIdle runs again once the
            // queue is drained.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A mouse move that did not move is no reason for idle work.
        if (pState->m_ptCursorLast == pMsg->pt && pMsg->message == pState->m_nMsgLast)
            return FALSE;
        pState->m_ptCursorLast = pMsg->pt;
        pState->m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // Paint messages and caret blinks would otherwise set off a round of idle work each time.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;   // 0x0118: the caret's timer
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // The first idle call updates the command user interface, the second clears the temporary
    // handle maps. Pointers from CWnd::FromHandle should therefore not be kept past the handling
    // of a message.
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    AfxLockTempMaps();
    AfxUnlockTempMaps(TRUE);
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    // A window outside the main window's tree (a modeless popup) still
    // gets the main window's accelerators.
    if (pMainWnd != NULL && pMsg->hwnd != NULL) {
        // Messages posted to the thread have no window, hence the test of hwnd above.
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    LRESULT lResult = 0;
    // A paint that failed has to be validated, or Windows would send WM_PAINT again and the error
    // box would keep returning.
    if (pMsg->message == WM_CREATE) {
        lResult = -1;   // creation fails
    } else if (pMsg->message == WM_PAINT) {
        ::ValidateRect(pMsg->hwnd, NULL);
    }
    e->ReportError(MB_ICONEXCLAMATION);
    // The exception is gone after this, so the caller must not touch e again.
    e->Delete();
    return lResult;
}

CWinThread* AFXAPI AfxGetThread()
{
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    // A thread with no CWinThread of its own gets the application object.
    return pThread != NULL ? pThread : AfxGetApp();
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

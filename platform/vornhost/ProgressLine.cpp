/*
 * Writes lines to the output and error streams while a worker thread redraws the current step and
 * its elapsed seconds on the error stream. Step sets the text and start time, Show paints them on
 * a tick once the delay has passed, and Line blanks what was painted before it writes. All three
 * hold the same lock, and the count of characters last painted tells Show and Line how much to
 * cover.
 */
#include "ProgressLine.h"
#include "HostText.h"

#include <algorithm>

namespace {

// A console (Wine's, on a terminal) takes text as UTF-16 and shows it in the
// terminal's own encoding; a file or a pipe gets UTF-8.
void WriteText(HANDLE hStream, const std::wstring& strText)
{
    if (hStream == NULL || hStream == INVALID_HANDLE_VALUE)
        return;
    DWORD dwMode = 0, nWritten = 0;
    if (::GetConsoleMode(hStream, &dwMode))
    {
        ::WriteConsoleW(hStream, strText.data(), (DWORD)strText.size(), &nWritten, NULL);
        return;
    }
    const std::string strUtf8 = Utf8(strText);
    ::WriteFile(hStream, strUtf8.data(), (DWORD)strUtf8.size(), &nWritten, NULL);
}

} // namespace

CProgressLine::CProgressLine(HANDLE hOutput, HANDLE hError, BOOL bShowSteps, DWORD dwDelay, DWORD dwTick)
    : m_hOutput(hOutput), m_hError(hError), m_dwDelay(dwDelay), m_dwTick(dwTick), m_hStop(NULL), m_hThread(NULL),
      m_dwStart(0), m_nShown(0)
{
    ::InitializeCriticalSection(&m_lock);
    if (!bShowSteps)
        return;
    m_hStop = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hThread = ::CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
}

CProgressLine::~CProgressLine()
{
    // The thread must have ended before the lock is deleted below, as Show enters it.
    if (m_hThread != NULL)
    {
        ::SetEvent(m_hStop);
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hStop);
    }
    Line(m_hError, NULL);
    ::DeleteCriticalSection(&m_lock);
}

void CProgressLine::Step(LPCTSTR lpszStep)
{
    ::EnterCriticalSection(&m_lock);
    m_strStep = lpszStep;
    m_dwStart = ::GetTickCount();
    ::LeaveCriticalSection(&m_lock);
}

DWORD WINAPI CProgressLine::ThreadProc(LPVOID pParam)
{
    CProgressLine* pThis = static_cast<CProgressLine*>(pParam);
    // The wait is both the tick and the stop signal: a timeout means draw again, and the event
    // ends the loop without waiting out the tick.
    while (::WaitForSingleObject(pThis->m_hStop, pThis->m_dwTick) == WAIT_TIMEOUT)
        pThis->Show();
    return 0;
}

// The line is overwritten with blanks rather than erased with an escape
// sequence, which a console that does not take such sequences would show.
void CProgressLine::Show()
{
    ::EnterCriticalSection(&m_lock);
    // Unsigned subtraction stays right when the tick count wraps to zero.
    DWORD dwElapsed = ::GetTickCount() - m_dwStart;
    if (!m_strStep.IsEmpty() && dwElapsed >= m_dwDelay)
    {
        CString strLine;
        strLine.Format("%s... %lu s", (LPCTSTR)m_strStep, dwElapsed / 1000);
        std::wstring strShown = Widened(strLine);
        const size_t nShown = strShown.size();
        // A shorter text must cover the longer one before it: after 24 characters, a text of 20
        // gets four blanks, and 20 is remembered.
        strShown.resize(std::max(nShown, m_nShown), L' ');
        WriteText(m_hError, L"\r" + strShown);
        m_nShown = nShown;
    }
    ::LeaveCriticalSection(&m_lock);
}

void CProgressLine::Line(HANDLE hStream, const std::wstring* pstrLine)
{
    ::EnterCriticalSection(&m_lock);
    if (m_nShown > 0)
        WriteText(m_hError, L"\r" + std::wstring(m_nShown, L' ') + L"\r");
    m_nShown = 0;
    if (pstrLine != NULL)
        WriteLine(hStream, *pstrLine);
    ::LeaveCriticalSection(&m_lock);
}

void WriteLine(HANDLE hStream, const std::wstring& strLine)
{
    WriteText(hStream, strLine + L"\n");
}

BOOL IsTerminal(HANDLE hStream)
{
    return hStream != NULL && hStream != INVALID_HANDLE_VALUE && ::GetFileType(hStream) == FILE_TYPE_CHAR;
}

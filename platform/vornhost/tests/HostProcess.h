// VornHost.exe run as a separate process by a test, from the test's folder.
#pragma once

#include <windows.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

inline std::string ExeFolder()
{
    char szPath[MAX_PATH];
    ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    *strrchr(szPath, '\\') = 0;
    return szPath;
}

inline std::wstring WideFromAnsi(const std::string& strAnsi)
{
    std::wstring strWide(strAnsi.size(), L'\0');
    strWide.resize((size_t)::MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), (int)strAnsi.size(), &strWide[0],
                                                 (int)strWide.size()));
    return strWide;
}

// A host started with the arguments (taken whole, as UTF-16), its standard
// output and standard error read as it writes them. A host still running
// when the object goes is ended.
class CHostProcess
{
public:
    explicit CHostProcess(const std::wstring& strArgs)
    {
        // The first process of a Wine prefix that needs the desktop starts
        // its process (explorer.exe); started from inside the CreateProcess
        // below, it would inherit the pipes' write ends and hold them open
        // for the whole session, so that the output never ends. The desktop
        // is made first.
        ::GetDesktopWindow();
        std::wstring strCommand = L"\"" + WideFromAnsi(ExeFolder()) + L"\\VornHost.exe\" " + strArgs;
        STARTUPINFOW si = { sizeof(si) };
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        HANDLE hOutput = OpenPipe(m_hOutput), hError = OpenPipe(m_hError);
        si.hStdOutput = hOutput;
        si.hStdError = hError;
        m_bStarted = ::CreateProcessW(NULL, &strCommand[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &m_pi);
        ::CloseHandle(hOutput);
        ::CloseHandle(hError);
        m_outputReader = std::thread(&CHostProcess::ReadAll, this, m_hOutput, &m_strOutput);
        m_errorReader = std::thread(&CHostProcess::ReadAll, this, m_hError, &m_strError);
    }

    ~CHostProcess()
    {
        Wait(0);
        if (m_bStarted)
        {
            ::CloseHandle(m_pi.hThread);
            ::CloseHandle(m_pi.hProcess);
        }
        ::CloseHandle(m_hOutput);
        ::CloseHandle(m_hError);
    }

    HANDLE Handle() const { return m_bStarted ? m_pi.hProcess : NULL; }
    DWORD ThreadId() const { return m_bStarted ? m_pi.dwThreadId : 0; }

    // The exit code, once the host has ended and its output is read; -1
    // when it did not start or did not end in time (it is ended then). The
    // test's own windows are served meanwhile: the host may send to every
    // top-level window (a broadcast) and waits for the answer.
    DWORD Wait(DWORD dwTimeout = 60000)
    {
        if (m_outputReader.joinable())
        {
            if (m_bStarted && !WaitServingWindows(dwTimeout))
                ::TerminateProcess(m_pi.hProcess, (UINT)-1);
            if (m_bStarted)
                ::WaitForSingleObject(m_pi.hProcess, INFINITE);
            m_outputReader.join();
            m_errorReader.join();
        }
        DWORD dwExit = (DWORD)-1;
        if (m_bStarted)
            ::GetExitCodeProcess(m_pi.hProcess, &dwExit);
        return dwExit;
    }

    // After Wait.
    const std::string& Output() const { return m_strOutput; }
    const std::string& Error() const { return m_strError; }

    // Until the host has written the text on standard error; FALSE when its
    // standard error ended, or a minute went by, without it.
    BOOL WaitForError(const std::string& strText)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_written.wait_for(lock, std::chrono::minutes(1), [&] {
            return m_strError.find(strText) != std::string::npos || m_nEnded == 2;
        }) && m_strError.find(strText) != std::string::npos;
    }

private:
    CHostProcess(const CHostProcess&) = delete;
    CHostProcess& operator=(const CHostProcess&) = delete;

    BOOL WaitServingWindows(DWORD dwTimeout)
    {
        const DWORD dwStart = ::GetTickCount();
        for (;;)
        {
            const DWORD dwElapsed = ::GetTickCount() - dwStart;
            const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &m_pi.hProcess, FALSE,
                                                             dwElapsed < dwTimeout ? dwTimeout - dwElapsed : 0,
                                                             QS_ALLINPUT);
            if (dwWait != WAIT_OBJECT_0 + 1)
                return dwWait == WAIT_OBJECT_0;
            MSG msg;
            while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }

    // The write end, inherited by the host; this end stays with the test.
    static HANDLE OpenPipe(HANDLE& hRead)
    {
        SECURITY_ATTRIBUTES sa = { sizeof(sa), NULL, TRUE };
        HANDLE hWrite = NULL;
        ::CreatePipe(&hRead, &hWrite, &sa, 0);
        ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
        return hWrite;
    }

    void ReadAll(HANDLE hRead, std::string* pstrText)
    {
        char szBuffer[4096];
        DWORD cbRead = 0;
        while (::ReadFile(hRead, szBuffer, sizeof(szBuffer), &cbRead, NULL) && cbRead > 0)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            pstrText->append(szBuffer, cbRead);
            m_written.notify_all();
        }
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nEnded;
        m_written.notify_all();
    }

    PROCESS_INFORMATION m_pi = {};
    BOOL m_bStarted = FALSE;
    HANDLE m_hOutput = NULL;
    HANDLE m_hError = NULL;
    std::string m_strOutput;
    std::string m_strError;
    std::mutex m_lock;                  // over the texts while the readers append
    std::condition_variable m_written;
    int m_nEnded = 0;                   // streams read to their end
    std::thread m_outputReader;
    std::thread m_errorReader;
};

// Runs the host and returns its exit code; -1 when it did not end in time.
// With pstrError, what the host writes on standard error comes back there.
inline DWORD RunHost(const std::string& strArgs, std::string* pstrError = NULL)
{
    CHostProcess host(WideFromAnsi(strArgs));
    DWORD dwExit = host.Wait();
    if (pstrError != NULL)
        *pstrError = host.Error();
    return dwExit;
}

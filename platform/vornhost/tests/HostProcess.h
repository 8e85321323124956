// VornHost.exe run as a separate process by a test, from the test's folder.
#pragma once

#include <windows.h>
#include <string>

inline std::string ExeFolder()
{
    char szPath[MAX_PATH];
    ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    *strrchr(szPath, '\\') = 0;
    return szPath;
}

// Runs the host and returns its exit code; -1 when it did not end in time.
// With pstrError, what the host writes on standard error comes back there.
inline DWORD RunHost(const std::string& strArgs, std::string* pstrError = NULL)
{
    std::string strCommand = "\"" + ExeFolder() + "\\VornHost.exe\" " + strArgs;
    STARTUPINFOA si = { sizeof(si) };
    HANDLE hRead = NULL, hWrite = NULL;
    SECURITY_ATTRIBUTES sa = { sizeof(sa), NULL, TRUE };
    if (pstrError != NULL && ::CreatePipe(&hRead, &hWrite, &sa, 0))
    {
        ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdError = hWrite;
    }
    PROCESS_INFORMATION pi;
    BOOL bStarted = ::CreateProcessA(NULL, &strCommand[0], NULL, NULL, hWrite != NULL, 0, NULL, NULL,
                                     &si, &pi);
    if (hWrite != NULL)
        ::CloseHandle(hWrite);
    DWORD dwExit = (DWORD)-1;
    if (bStarted)
    {
        if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(pi.hProcess, &dwExit);
        else
            ::TerminateProcess(pi.hProcess, 1);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    if (hRead != NULL)
    {
        char szBuffer[512];
        DWORD cbRead = 0;
        while (::ReadFile(hRead, szBuffer, sizeof(szBuffer), &cbRead, NULL) && cbRead > 0)
            pstrError->append(szBuffer, cbRead);
        ::CloseHandle(hRead);
    }
    return dwExit;
}

// Assertions of code built with _DEBUG.
#include "afximpl.h"
#include <stdio.h>

namespace {
const char kAssertCaption[] = "Assertion Failed!";
const int kAbortExitCode = 3;       // the exit code of abort()
}

// TRUE tells the caller to break into the debugger. Ignore gives FALSE, and any other result,
// including the 0 of a failed message box, ends the process here.
BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine)
{
    char szMessage[MAX_PATH + 64];
    _snprintf(szMessage, sizeof szMessage, "File: %s\nLine: %d\n\nAbort ends the program, Retry debugs it, "
              "Ignore goes on.", lpszFileName != NULL ? lpszFileName : "", nLine);
    // _snprintf writes no terminator when the text fills the buffer, as a long path can.
    szMessage[sizeof szMessage - 1] = '\0';
    int nCode = ::MessageBoxA(NULL, szMessage, kAssertCaption,
                              MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_TASKMODAL);
    if (nCode == IDIGNORE)
        return FALSE;
    if (nCode == IDRETRY)
        return TRUE;
    ::ExitProcess(kAbortExitCode);
}

void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine)
{
    if (pOb == NULL) {
        if (AfxAssertFailedLine(lpszFileName, nLine))
            AfxDebugBreak();
        // After Ignore the program goes on, so AssertValid must not be reached with NULL.
        return;
    }
    pOb->AssertValid();
}

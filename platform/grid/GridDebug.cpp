#include "GridDebug.h"

#ifdef _DEBUG

#include <windows.h>

#include <cstdarg>
#include <cstdio>

void GridAssertFailed(const char* pszFile, int nLine)
{
    // Told where a test run shows it, too.
    fprintf(stderr, "%s(%d): grid assertion failed\n", pszFile, nLine);
    fflush(stderr);
    GridTrace("%s(%d): grid assertion failed\n", pszFile, nLine);
    // Without a debugger the breakpoint ends the process at once.
    DebugBreak();
}

void GridTrace(const char* pszFormat, ...)
{
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof szLine, pszFormat, args);
    va_end(args);
    OutputDebugStringA(szLine);
}

#endif

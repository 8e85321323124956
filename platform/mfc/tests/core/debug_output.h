// The text this process hands to a debugger (OutputDebugString) while an
// object of this class lives. OutputDebugString raises DBG_PRINTEXCEPTION_C
// with the text; a vectored handler sees it first and lets it go on to the
// system's own handling.
#pragma once

#include <windows.h>
#include <string>

#ifndef DBG_PRINTEXCEPTION_C
#define DBG_PRINTEXCEPTION_C 0x40010006
#endif

class CDebugOutput
{
public:
    CDebugOutput() : m_hHandler(AddVectoredExceptionHandler(1, Handler)) { s_pCurrent = this; }
    ~CDebugOutput()
    {
        RemoveVectoredExceptionHandler(m_hHandler);
        s_pCurrent = NULL;
    }
    const std::string& GetText() const { return m_strText; }

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* pInfo)
    {
        const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
        if (s_pCurrent != NULL && pRecord->ExceptionCode == DBG_PRINTEXCEPTION_C &&
            pRecord->NumberParameters >= 2 && pRecord->ExceptionInformation[1] != 0)
            s_pCurrent->m_strText += (const char*)pRecord->ExceptionInformation[1];
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline CDebugOutput* s_pCurrent = NULL;
    PVOID m_hHandler;
    std::string m_strText;
};

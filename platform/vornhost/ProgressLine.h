// The lines a scripted run writes on standard output and standard error, and
// on a terminal the step under way once it takes longer than a moment, on a
// line of its own that the next output overwrites ("reading the list... 2 s").
// The progress line is cleared and each line written under one lock, so the
// two never interleave.
#pragma once

#include <afxwin.h>
#include <string>

class CProgressLine
{
public:
    enum { kDelay = 1000, kTick = 250 };   // milliseconds

    // Without bShowSteps (no terminal to show them on), only the lines.
    CProgressLine(HANDLE hOutput, HANDLE hError, BOOL bShowSteps, DWORD dwDelay = kDelay, DWORD dwTick = kTick);
    ~CProgressLine();

    void Step(LPCTSTR lpszStep);
    void Output(const std::wstring& strLine) { Line(m_hOutput, &strLine); }
    void Error(const std::wstring& strLine) { Line(m_hError, &strLine); }

private:
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Show();
    // A line (none: only the progress line cleared), starting on a line of its own.
    void Line(HANDLE hStream, const std::wstring* pstrLine);

    HANDLE m_hOutput;
    HANDLE m_hError;
    DWORD m_dwDelay;
    DWORD m_dwTick;
    HANDLE m_hStop;
    HANDLE m_hThread;
    CRITICAL_SECTION m_lock;
    CString m_strStep;
    DWORD m_dwStart;
    size_t m_nShown;            // characters of the progress line on the terminal; 0 when none
};

// A line (the text and a line feed) on a stream: on a console as its
// characters, otherwise in UTF-8; nothing when there is no stream.
void WriteLine(HANDLE hStream, const std::wstring& strLine);
// Whether the stream is a terminal, where a progress line can be overwritten.
BOOL IsTerminal(HANDLE hStream);

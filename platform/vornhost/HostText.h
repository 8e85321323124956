// Texts crossing the host's edge: the channels and the list window's texts
// are in the process's ANSI code page, the command line and file names are
// taken whole as UTF-16, and what the host writes (its files, its lines on
// standard output and standard error, the demo's log) is UTF-8.
#pragma once

#include <afxwin.h>
#include <string>

std::wstring Widened(LPCSTR lpszAnsi);
std::string Utf8(const std::wstring& strText);
std::string AnsiToUtf8(LPCSTR lpszAnsi);

// The text in the ANSI code page; FALSE when the code page has no letter
// for one of its characters (strAnsi then holds a stand-in for it).
BOOL ToAnsi(const std::wstring& strText, CString& strAnsi);

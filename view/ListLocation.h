// Where the Trekora program leaves its list, and how the list is named to ODBC.
#pragma once

#include <afx.h>

// Registry key that the Trekora installer writes (under HKEY_CURRENT_USER).
#define TREKORA_INSTALL_KEY     "Software\\VB and VBA Program Settings\\Trekora\\Install"
#define TREKORA_APPPATH_VALUE   "AppPath"

// Reads a folder stored as a string value into szFolder (nSize bytes).
// FALSE, with szFolder untouched, unless the value is a REG_SZ that ends in
// its terminating zero, holds more than that zero and fits the buffer with
// room to spare.
BOOL ReadFolderValue(HKEY hKey, LPCSTR lpszValue, char* szFolder, DWORD nSize);

// "<folder>\<file>", every doubled backslash reduced to one, so that a folder
// that already ends in a backslash still gives a single separator; the two
// that start a network folder ("\\server\share") stay.
CString FolderFilePath(LPCSTR lpszFolder, LPCSTR lpszFile);

// An attribute value as it may stand in an ODBC connection string: as it is
// when it is plain, else in braces with every '}' doubled, so that it can
// neither end the attribute nor add another one.
CString ConnectAttributeValue(const CString& strValue);

// The path as Windows' file calls take it: as it is, or, when it is too long
// for the ANSI calls (MAX_PATH characters or more), in its extended-length
// form ("\\?\C:\...", "\\?\UNC\server\share\...").
CString LongPathForm(const CString& strPath);

// The file's attributes, times and size, read through the wide call so that
// a path in its extended-length form is taken whole. FALSE when there is no
// such file or folder.
BOOL GetPathAttributes(const CString& strPath, WIN32_FILE_ATTRIBUTE_DATA& data);

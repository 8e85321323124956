// Where the Trekora program leaves its list, and how the list is named to ODBC.
#pragma once

#include <afx.h>

#include "ListWindowFacts.h"

// What the registry value that names the Trekora folder holds.
enum FolderValueState
{
    folderValueMissing,         // no such value (or no key)
    folderValueNotText,         // not a REG_SZ that ends in its terminating zero
    folderValueEmpty,           // no folder in it
    folderValueTooLong,         // a folder too long for the view's buffer
    folderValueRelative,        // no drive and no network share
    folderValueTaken,
};

struct FolderValue
{
    FolderValueState nState;
    CString strText;            // the value as stored, when it is a text
    CString strFolder;          // the folder meant, when taken
};

// Reads the value and the folder that the user meant by it: blanks and a
// pair of quotes around it dropped, and the file's name when it names the
// list file (lpszListFile) instead of its folder. A folder is taken when it
// is a full path that fits nFolderSize characters with its terminating zero
// and room to spare.
FolderValue ReadFolderValue(HKEY hKey, LPCSTR lpszValue, LPCSTR lpszListFile, DWORD nFolderSize);

// Why the list file is not at strListPath in a folder that was taken: no
// such drive, a folder that cannot be reached (the system's text), a file
// named instead of a folder, or a folder without the list.
CString MissingListReason(const CString& strFolder, LPCSTR lpszListFile);

// The message of a list window that found no list: the registry value, the
// list path built from it (empty when none was), and why nothing was loaded.
CString ListNotFoundText(const FolderValue& value, const CString& strListPath, LPCSTR lpszListFile);

// The driver's text with the list named as the user knows it, by strListPath:
// the driver names the file it opened by its own path (under Wine the Unix
// path of the prefix's drive), in quotes; a quoted path whose last part is
// lpszListFile is the list.
CString NameListAsGiven(const CString& strText, const CString& strListPath, LPCSTR lpszListFile);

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

#include "ListLocation.h"

#include <vector>

BOOL ReadFolderValue(HKEY hKey, LPCSTR lpszValue, char* szFolder, DWORD nSize)
{
    // Read into a buffer of our own first: a value that is refused must not
    // change the caller's. One that fills the buffer exactly is refused like a
    // longer one.
    char szValue[MAX_PATH];
    if (nSize > MAX_PATH)
        nSize = MAX_PATH;
    DWORD dwType = 0;
    DWORD cbData = nSize;
    if (RegQueryValueExA(hKey, lpszValue, NULL, &dwType, reinterpret_cast<BYTE*>(szValue), &cbData)
        != ERROR_SUCCESS)
        return FALSE;
    // A value of the terminating zero alone names no folder: the list would
    // be looked for at the root of the current drive.
    if (dwType != REG_SZ || cbData <= 1 || cbData >= nSize || szValue[cbData - 1] != '\0')
        return FALSE;
    memcpy(szFolder, szValue, cbData);
    return TRUE;
}

CString FolderFilePath(LPCSTR lpszFolder, LPCSTR lpszFile)
{
    CString strPath;
    strPath.Format("%s\\%s", lpszFolder, lpszFile);
    // A network folder ("\\server\share") keeps the two backslashes that start it.
    const int nKeep = strPath.Left(2) == "\\\\" ? 2 : 0;
    CString strRest = strPath.Mid(nKeep);
    strRest.Replace("\\\\", "\\");
    return strPath.Left(nKeep) + strRest;
}

CString ConnectAttributeValue(const CString& strValue)
{
    // ODBC ends a value at ';', reads '{' as the start of a braced value and
    // drops leading blanks.
    if (strValue.FindOneOf(";{}") < 0 && (strValue.IsEmpty() || strValue[0] != ' '))
        return strValue;
    CString strBraced = strValue;
    strBraced.Replace("}", "}}");
    return "{" + strBraced + "}";
}

CString LongPathForm(const CString& strPath)
{
    if (strPath.GetLength() < MAX_PATH)
        return strPath;
    if (strPath.Left(2) == "\\\\")
        return "\\\\?\\UNC\\" + strPath.Mid(2);
    return "\\\\?\\" + strPath;
}

BOOL GetPathAttributes(const CString& strPath, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    const CString strForm = LongPathForm(strPath);
    const int nChars = MultiByteToWideChar(CP_ACP, 0, strForm, -1, NULL, 0);
    if (nChars == 0)
        return FALSE;
    std::vector<wchar_t> wide(nChars);
    MultiByteToWideChar(CP_ACP, 0, strForm, -1, wide.data(), nChars);
    return GetFileAttributesExW(wide.data(), GetFileExInfoStandard, &data);
}

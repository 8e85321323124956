/*
 * Turns the text of a registry value into a folder, builds and rewrites paths for ODBC and the
 * Windows file calls, and words the message for a list that was not found. ReadFolderValue sorts
 * the value into one state, and ListNotFoundText later turns that state into a reason, asking the
 * disk only when the folder was taken. The functions keep nothing between calls; what they learn
 * travels in the FolderValue.
 */
#include "ListLocation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

const int kLongestValueShown = 300;        // characters of a value quoted in a message
// The three %s are filled in this order by ListNotFoundText: reason, value, list path.
const char kNoListFormat[] =
    "No Trekora list was loaded: %s\n\n"
    "The list is looked for in the folder that the registry value\n"
    "HKEY_CURRENT_USER\\" TREKORA_INSTALL_KEY "\\" TREKORA_APPPATH_VALUE " names.\n"
    "Value: %s\n"
    "List file: %s";

struct StateText { FolderValueState nState; const char* lpszReason; };
// folderValueTaken has no entry because its reason depends on the disk and comes from
// MissingListReason. The 258 in the text fits a buffer of 260 characters; ReadFolderValue itself
// goes by the size its caller passes.
const StateText kFolderValueReasons[] = {
    { folderValueMissing, "the registry value is not set." },
    { folderValueNotText, "the registry value is not a text (REG_SZ)." },
    { folderValueEmpty, "the registry value names no folder." },
    { folderValueTooLong, "the folder's name is too long (more than 258 characters)." },
    { folderValueRelative, "the folder is not a full path, such as C:\\Trekora or \\\\server\\share\\Trekora." },
};

BOOL IsFullPath(const CString& strPath)
{
    // The length is tested before the characters are indexed. "C:Trekora" fails on its third
    // character, since it depends on the drive's current folder. The cast keeps isalpha defined
    // for characters above 127.
    const BOOL bDrive = strPath.GetLength() >= 3 && isalpha((unsigned char)strPath[0]) && strPath[1] == ':' &&
                        (strPath[2] == '\\' || strPath[2] == '/');
    const BOOL bShare = strPath.GetLength() > 2 && strPath.Left(2) == "\\\\" && strPath[2] != '\\';
    return bDrive || bShare;
}

// The value's text as the user meant it.
CString FolderMeant(const CString& strText, LPCSTR lpszListFile)
{
    CString strFolder = strText;
    strFolder.TrimLeft();
    strFolder.TrimRight();
    // Two characters are the minimum, so that a lone quote is not taken for both ends of a pair.
    if (strFolder.GetLength() >= 2 && strFolder[0] == '"' && strFolder[strFolder.GetLength() - 1] == '"') {
        strFolder = strFolder.Mid(1, strFolder.GetLength() - 2);
        strFolder.TrimLeft();
        strFolder.TrimRight();
    }
    // The backslash belongs to the comparison, so a folder whose name merely ends in the file's
    // name is not cut.
    const CString strFile = CString("\\") + lpszListFile;
    if (strFolder.GetLength() > strFile.GetLength() &&
        strFolder.Right(strFile.GetLength()).CompareNoCase(strFile) == 0)
        strFolder = strFolder.Left(strFolder.GetLength() - strFile.GetLength());
    return strFolder;
}

CString SystemErrorText(DWORD dwError)
{
    // No arguments are passed for inserts, so they must be ignored. When the system has no text
    // for the code, the number stands in.
    char szText[512] = "";
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError, 0, szText,
                       sizeof szText, NULL) == 0)
        wsprintfA(szText, "error %lu", dwError);
    CString strText = szText;
    // System messages end in a line break, which would split the sentence they are put into.
    strText.TrimRight();
    return strText;
}

CString QuotedValue(const FolderValue& value)
{
    if (value.nState == folderValueMissing)
        return "(not set)";
    if (value.nState == folderValueNotText)
        return "(not a text)";
    if (value.strText.GetLength() <= kLongestValueShown)
        return "\"" + value.strText + "\"";
    // A value of 301 characters shows its first 300 and the count 301.
    CString strLength;
    strLength.Format("\"%s...\" (%d characters)", (LPCSTR)value.strText.Left(kLongestValueShown),
                     value.strText.GetLength());
    return strLength;
}

// Whether a path's last part, after a slash or a backslash, is the file.
BOOL NamesFile(const CString& strPath, LPCSTR lpszFile)
{
    // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
    // separator of either kind. A bare file name gives -1 and does not match.
    const int nSeparator = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    return nSeparator >= 0 && strPath.Mid(nSeparator + 1).CompareNoCase(lpszFile) == 0;
}

} // namespace

FolderValue ReadFolderValue(HKEY hKey, LPCSTR lpszValue, LPCSTR lpszListFile, DWORD nFolderSize)
{
    FolderValue value = { folderValueMissing, CString(), CString() };
    DWORD dwType = 0;
    DWORD cbData = 0;
    if (RegQueryValueExA(hKey, lpszValue, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS)
        return value;
    // One byte more, zero, so that a text stored without its zero is seen.
    std::vector<char> data(cbData + 1, '\0');
    // cbData goes in as the size found by the first call, not counting the spare byte. If the
    // value has grown since, this call fails and the state stays folderValueMissing.
    if (RegQueryValueExA(hKey, lpszValue, NULL, &dwType, reinterpret_cast<BYTE*>(data.data()), &cbData)
        != ERROR_SUCCESS)
        return value;
    value.nState = folderValueNotText;
    // The zero size is tested first, because cbData - 1 would wrap around in the index.
    if (dwType != REG_SZ || cbData == 0 || data[cbData - 1] != '\0')
        return value;
    value.strText = CString(data.data(), (int)cbData - 1);
    const CString strFolder = FolderMeant(value.strText, lpszListFile);
    // The first test that matches decides the state, and strFolder is filled only when none does.
    // With nFolderSize 260, 258 characters are taken and 259 are too long.
    if (strFolder.IsEmpty())
        value.nState = folderValueEmpty;
    else if (strFolder.GetLength() + 1 >= (int)nFolderSize)
        value.nState = folderValueTooLong;
    else if (!IsFullPath(strFolder))
        value.nState = folderValueRelative;
    else {
        value.nState = folderValueTaken;
        value.strFolder = strFolder;
    }
    return value;
}

CString MissingListReason(const CString& strFolder, LPCSTR lpszListFile)
{
    // Needs a folder that ReadFolderValue has taken: that has at least three characters, so index
    // 1 exists.
    if (strFolder[1] == ':') {
        const CString strRoot = strFolder.Left(2) + "\\";
        if (GetDriveTypeA(strRoot) == DRIVE_NO_ROOT_DIR)
            return "there is no drive " + strFolder.Left(2) + ".";
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The error code is the one the failed lookup left, so no other system call may come between
    // the two.
    if (!GetPathAttributes(strFolder, data))
        return "the folder cannot be reached: " + SystemErrorText(GetLastError());
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return "the registry value names a file, not a folder.";
    // Reached by elimination: the file itself is not looked up here, so the caller must already
    // know that it is absent.
    return CString("the folder holds no ") + lpszListFile + ".";
}

CString ListNotFoundText(const FolderValue& value, const CString& strListPath, LPCSTR lpszListFile)
{
    CString strReason;
    for (const StateText& reason : kFolderValueReasons)
        if (reason.nState == value.nState)
            strReason = reason.lpszReason;
    if (value.nState == folderValueTaken)
        strReason = MissingListReason(value.strFolder, lpszListFile);
    CString strText;
    strText.Format(kNoListFormat, (LPCSTR)strReason, (LPCSTR)QuotedValue(value),
                   strListPath.IsEmpty() ? "(none)" : (LPCSTR)strListPath);
    return strText;
}

CString NameListAsGiven(const CString& strText, const CString& strListPath, LPCSTR lpszListFile)
{
    CString strNamed;
    int nStart = 0;
    for (;;) {
        const int nOpen = strText.Find('\'', nStart);
        const int nClose = nOpen < 0 ? -1 : strText.Find('\'', nOpen + 1);
        // Without a complete pair of quotes the rest of the text is appended unchanged after the
        // loop.
        if (nClose < 0)
            break;
        const CString strQuoted = strText.Mid(nOpen + 1, nClose - nOpen - 1);
        strNamed += strText.Mid(nStart, nOpen + 1 - nStart);
        strNamed += NamesFile(strQuoted, lpszListFile) ? strListPath : strQuoted;
        strNamed += '\'';
        // The search resumes after the closing quote, so that it cannot open the next pair.
        nStart = nClose + 1;
    }
    return strNamed + strText.Mid(nStart);
}

CString FolderFilePath(LPCSTR lpszFolder, LPCSTR lpszFile)
{
    CString strPath;
    strPath.Format("%s\\%s", lpszFolder, lpszFile);
    // A network folder ("\\server\share") keeps the two backslashes that start it.
    const int nKeep = strPath.Left(2) == "\\\\" ? 2 : 0;
    // "\\server\share\" joined with a file gives "\\server\share\\file"; only the part after the
    // first two characters is reduced.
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
    // The inner braces are doubled before the outer pair is added: "a}b" becomes "{a}}b}".
    strBraced.Replace("}", "}}");
    return "{" + strBraced + "}";
}

CString LongPathForm(const CString& strPath)
{
    // MAX_PATH counts the terminating zero, so 259 characters still go through as they are.
    if (strPath.GetLength() < MAX_PATH)
        return strPath;
    if (strPath.Left(2) == "\\\\")
        return "\\\\?\\UNC\\" + strPath.Mid(2);
    return "\\\\?\\" + strPath;
}

BOOL GetPathAttributes(const CString& strPath, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    const CString strForm = LongPathForm(strPath);
    // The length -1 makes the count include the terminating zero, so the buffer needs no extra
    // room.
    const int nChars = MultiByteToWideChar(CP_ACP, 0, strForm, -1, NULL, 0);
    if (nChars == 0)
        return FALSE;
    std::vector<wchar_t> wide(nChars);
    MultiByteToWideChar(CP_ACP, 0, strForm, -1, wide.data(), nChars);
    return GetFileAttributesExW(wide.data(), GetFileExInfoStandard, &data);
}

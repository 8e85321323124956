/*
 * Gives the tests surroundings they can change freely, and undoes each change by scope: the
 * constructors read registry values, make folders, hook the thread, register a class object or
 * redirect an import, and the destructors put things back. Registry writes go through SetRaw, and
 * the long-path calls through ExtendedLengthPath. Message boxes are handled in a hook callback
 * that finds its answerer through one global pointer, so only one answerer may be alive at a time.
 */
#include "TestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

// A key that cannot be opened counts as one that did not exist, so the destructor leaves it
// deleted. Only the key's own values are copied, not its subkeys.
CSavedRegistryKey::CSavedRegistryKey(HKEY hRoot, const char* lpszKey)
    : m_hRoot(hRoot), m_strKey(lpszKey), m_bExisted(false)
{
    HKEY hKey;
    if (RegOpenKeyExA(m_hRoot, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    m_bExisted = true;
    for (DWORD i = 0;; ++i) {
        char szName[256];
        DWORD cchName = sizeof szName, dwType = 0, cbData = 0;
        // This first call passes no data buffer and only learns the type and the data size; the
        // second call below fetches the data into a buffer of that size.
        if (RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS)
            break;
        Value value{ szName, dwType, std::vector<BYTE>(cbData) };
        // The first call replaced cchName with the name's length without its terminator. For a
        // value named "Path" it now holds 4, too little for the 5 characters that the second call
        // writes, so it is set back to the full buffer.
        cchName = sizeof szName;
        RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, value.data.data(), &cbData);
        m_values.push_back(value);
    }
    RegCloseKey(hKey);
}

CSavedRegistryKey::~CSavedRegistryKey()
{
    // Deleting first removes the values a test added; writing the saved ones over the key would
    // leave those behind.
    DeleteKey();
    if (!m_bExisted)
        return;
    for (const Value& value : m_values)
        SetRaw(value.name.c_str(), value.type, value.data.data(), (DWORD)value.data.size());
    // SetRaw creates the key as it writes, but a key that existed without values never gets there,
    // so it is created empty here.
    if (m_values.empty()) {
        HKEY hKey;
        if (RegCreateKeyExA(m_hRoot, m_strKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL)
            == ERROR_SUCCESS)
            RegCloseKey(hKey);
    }
}

void CSavedRegistryKey::DeleteKey()
{
    RegDeleteKeyA(m_hRoot, m_strKey.c_str());
}

void CSavedRegistryKey::SetString(const char* lpszValue, const std::string& strData)
{
    // The size of a REG_SZ value includes the terminator: "abc" is stored as 4 bytes.
    SetRaw(lpszValue, REG_SZ, strData.c_str(), (DWORD)strData.size() + 1);
}

void CSavedRegistryKey::SetRaw(const char* lpszValue, DWORD dwType, const void* pData, DWORD cbData)
{
    HKEY hKey;
    // Opens the key or creates it, so values can be set right after DeleteKey. A failed ASSERT_EQ
    // leaves only this method; the calling test runs on, marked as failed.
    ASSERT_EQ(RegCreateKeyExA(m_hRoot, m_strKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL),
              ERROR_SUCCESS);
    RegSetValueExA(hKey, lpszValue, 0, dwType, static_cast<const BYTE*>(pData), cbData);
    RegCloseKey(hKey);
}

void CSavedRegistryKey::DeleteValue(const char* lpszValue)
{
    HKEY hKey;
    // Unlike SetRaw this does not create the key: where there is no key, there is no value to
    // delete.
    if (RegOpenKeyExA(m_hRoot, m_strKey.c_str(), 0, KEY_WRITE, &hKey) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(hKey, lpszValue);
    RegCloseKey(hKey);
}

bool CSavedRegistryKey::Exists() const
{
    HKEY hKey;
    if (RegOpenKeyExA(m_hRoot, m_strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

CTempFolder::CTempFolder()
{
    char szTemp[MAX_PATH], szName[MAX_PATH];
    GetTempPathA(sizeof szTemp, szTemp);
    // With 0 as its number the call picks an unused name and creates an empty file to reserve it.
    // That file must go before a folder can take the name.
    GetTempFileNameA(szTemp, "trk", 0, szName);
    DeleteFileA(szName);
    CreateDirectoryA(szName, NULL);
    m_strPath = szName;
}

CTempFolder::~CTempFolder()
{
    for (const std::string& strFile : m_files)
        DeleteFileA(strFile.c_str());
    // Removes only an empty folder, which is why the recorded files are deleted first. A file
    // written here by other code has to be announced through AddFile.
    RemoveDirectoryA(m_strPath.c_str());
}

// Only records the path and returns it; the caller creates the file. If it never does, the later
// delete simply fails without effect.
std::string CTempFolder::AddFile(const char* lpszName)
{
    std::string strFile = m_strPath + "\\" + lpszName;
    m_files.push_back(strFile);
    return strFile;
}

void CTempFolder::SetFileTime(const char* lpszName, const FILETIME& ftWrite)
{
    std::string strFile = m_strPath + "\\" + lpszName;
    // Asks for no more than the right to change attributes and shares reading and writing, so the
    // time can be set while another handle has the file open. A file that does not exist fails the
    // test.
    HANDLE hFile = CreateFileA(strFile.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE) << strFile;
    ::SetFileTime(hFile, NULL, NULL, &ftWrite);
    CloseHandle(hFile);
}

void CTempFolder::WriteFile(const char* lpszName, const FILETIME& ftWrite)
{
    std::string strFile = m_strPath + "\\" + lpszName;
    // An existing file is replaced. Its path is then recorded twice, and the second delete finds
    // nothing to do.
    HANDLE hFile = CreateFileA(strFile.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // The time is set after the write, because writing itself updates the modification time.
    DWORD cbWritten = 0;
    ::WriteFile(hFile, "list", 4, &cbWritten, NULL);
    ::SetFileTime(hFile, NULL, NULL, &ftWrite);
    CloseHandle(hFile);
    m_files.push_back(strFile);
}

FILETIME FileTimeFromUnix(time_t t)
{
    // A FILETIME counts 100-nanosecond steps from 1601, a time_t seconds from 1970; the constant
    // added is the distance between the two. For t = 1 the result is 116444736010000000, which is
    // then split into two 32-bit halves.
    ULONGLONG ticks = (ULONGLONG)t * 10000000ULL + 116444736000000000ULL;
    FILETIME ft = { (DWORD)ticks, (DWORD)(ticks >> 32) };
    return ft;
}

namespace {
CMessageBoxAnswerer* g_pAnswerer = NULL;
const int kMessageBoxTextId = 0xFFFF;       // the static that holds a message box's text

HWND FirstButton(HWND hWndBox)
{
    // Walks the box's children in their window order. The tab stop style tells a button from the
    // icon and the text; NULL comes back when no child has it.
    HWND hButton = ::GetWindow(hWndBox, GW_CHILD);
    while (hButton != NULL && !(::GetWindowLongA(hButton, GWL_STYLE) & WS_TABSTOP))
        hButton = ::GetWindow(hButton, GW_HWNDNEXT);
    return hButton;
}

std::string WindowText(HWND hWnd)
{
    char szText[1024] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

// The button that answers a box: nAnswer, or the first button when nAnswer
// is 0. A box without the button asked for fails the test and is closed
// with its first button, so that the test goes on instead of waiting on a
// click that nothing can take.
HWND AnswerButton(HWND hWndBox, int nAnswer)
{
    if (nAnswer == 0)
        return FirstButton(hWndBox);
    HWND hButton = ::GetDlgItem(hWndBox, nAnswer);
    if (hButton != NULL)
        return hButton;
    ADD_FAILURE() << "the box \"" << WindowText(hWndBox) << "\" (\""
                  << WindowText(::GetDlgItem(hWndBox, kMessageBoxTextId)) << "\") has no button " << nAnswer;
    return FirstButton(hWndBox);
}
} // namespace

CMessageBoxAnswerer::CMessageBoxAnswerer()
{
    g_pAnswerer = this;
    // Hooks this thread only; the procedure lies in this process, so no module handle is needed.
    m_hHook = SetWindowsHookExA(WH_CBT, CbtProc, NULL, GetCurrentThreadId());
}

CMessageBoxAnswerer::~CMessageBoxAnswerer()
{
    UnhookWindowsHookEx(m_hHook);
    g_pAnswerer = NULL;
}

LRESULT CALLBACK CMessageBoxAnswerer::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // At activation the box already has its text and buttons, so both can be read here, before the
    // user could act on it.
    if (nCode == HCBT_ACTIVATE && g_pAnswerer != NULL) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        char szClass[32] = "";
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        HWND hText = ::GetDlgItem(hWnd, kMessageBoxTextId);
        std::vector<HWND>& answered = g_pAnswerer->m_answered;
        // A box is activated again when a window it owned goes away. Only
        // boxes still open are remembered, so a long test's list stays short.
        answered.erase(std::remove_if(answered.begin(), answered.end(), [](HWND h) { return !::IsWindow(h); }),
                       answered.end());
        bool bNew = std::find(answered.begin(), answered.end(), hWnd) == answered.end();
        // Tests run side by side on one desktop: a box another program shows
        // meanwhile can be activated under this thread's hook, and is not
        // this test's to answer.
        const bool bOwn = ::GetWindowThreadProcessId(hWnd, NULL) == ::GetCurrentThreadId();
        // "#32770" is the class of every standard dialog, so the text control is what marks a
        // message box; other dialogs are left alone.
        if (strcmp(szClass, "#32770") == 0 && hText != NULL && bNew && bOwn) {
            // Remembered before m_whileOpen runs: if that activates the box again, the box is not
            // recorded and answered a second time.
            answered.push_back(hWnd);
            g_pAnswerer->m_boxes.push_back({ WindowText(hWnd), WindowText(hText) });
            if (g_pAnswerer->m_whileOpen)
                g_pAnswerer->m_whileOpen();
            // m_nAnswer is read after m_whileOpen, which may therefore still choose the answer.
            // The click is posted, not sent, so that the box handles it in its own message loop
            // once the activation is over.
            HWND hButton = AnswerButton(hWnd, g_pAnswerer->m_nAnswer);
            ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hButton), BN_CLICKED),
                           (LPARAM)hButton);
        }
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

STDMETHODIMP CHelperFactory::QueryInterface(REFIID riid, void** ppv)
{
    const bool bKnown = riid == IID_IUnknown || riid == IID_IClassFactory;
    *ppv = bKnown ? static_cast<IClassFactory*>(this) : NULL;
    return bKnown ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP CHelperFactory::CreateInstance(IUnknown*, REFIID riid, void** ppv)
{
    *ppv = NULL;
    // Nothing is created: each call asks the same object for the interface. Without an object the
    // caller gets an error and the NULL set above.
    return m_pObject != NULL ? m_pObject->QueryInterface(riid, ppv) : CLASS_E_CLASSNOTAVAILABLE;
}

CClassStandIn::CClassStandIn(REFCLSID clsid, CHelperFactory& factory) : m_dwCookie(0)
{
    // REGCLS_MULTIPLEUSE lets the one factory serve repeated requests. COM must be initialised on
    // the thread, and the factory has to outlive this object, since its reference counting does
    // not keep it alive.
    EXPECT_EQ(CoRegisterClassObject(clsid, static_cast<IClassFactory*>(&factory),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie), S_OK);
}

CClassStandIn::~CClassStandIn()
{
    CoRevokeClassObject(m_dwCookie);
}

namespace {

// The import address table entry through which hModule calls lpszFunction
// of lpszDll, found by the function's name in the module's import names.
FARPROC* ImportEntry(HMODULE hModule, const char* lpszDll, const char* lpszFunction)
{
    BYTE* pBase = reinterpret_cast<BYTE*>(hModule);
    const IMAGE_DOS_HEADER* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    const IMAGE_NT_HEADERS* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return NULL;
    // The addresses in these tables are offsets from the module's base. The list of DLLs ends with
    // a descriptor whose Name is 0.
    for (const IMAGE_IMPORT_DESCRIPTOR* pDll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress);
         pDll->Name != 0; ++pDll) {
        if (_stricmp(reinterpret_cast<const char*>(pBase + pDll->Name), lpszDll) != 0 ||
            pDll->OriginalFirstThunk == 0)
            continue;
        // Two parallel arrays: the first still holds the names, the second had its entries
        // overwritten with function addresses at load time. Stepping both together leads from a
        // name to its address.
        const IMAGE_THUNK_DATA* pName = reinterpret_cast<const IMAGE_THUNK_DATA*>(pBase + pDll->OriginalFirstThunk);
        IMAGE_THUNK_DATA* pEntry = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDll->FirstThunk);
        for (; pName->u1.AddressOfData != 0; ++pName, ++pEntry) {
            // An import by ordinal has no name, and its value must not be followed as an offset.
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* pByName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(pBase + pName->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(pByName->Name), lpszFunction) == 0)
                return reinterpret_cast<FARPROC*>(&pEntry->u1.Function);
        }
    }
    return NULL;
}

void WriteEntry(FARPROC* ppEntry, FARPROC pValue)
{
    DWORD dwProtect = 0;
    // The table may lie in read-only memory, so the page is made writable for the store and then
    // given its former protection.
    VirtualProtect(ppEntry, sizeof *ppEntry, PAGE_READWRITE, &dwProtect);
    *ppEntry = pValue;
    VirtualProtect(ppEntry, sizeof *ppEntry, dwProtect, &dwProtect);
}

} // namespace

CImportHook::CImportHook(HMODULE hModule, const char* lpszDll, const char* lpszFunction, FARPROC pReplacement)
    : m_ppEntry(hModule != NULL ? ImportEntry(hModule, lpszDll, lpszFunction) : NULL), m_pOriginal(NULL)
{
    // A missing module, DLL or function leaves the hook without effect; IsHooked tells the test
    // so.
    if (m_ppEntry == NULL)
        return;
    m_pOriginal = *m_ppEntry;
    WriteEntry(m_ppEntry, pReplacement);
}

CImportHook::~CImportHook()
{
    // Puts back what the constructor found, so hooks on the same entry must end in reverse order,
    // and the module must still be loaded.
    if (m_ppEntry != NULL)
        WriteEntry(m_ppEntry, m_pOriginal);
}

namespace {

std::wstring ExtendedLengthPath(const std::string& strPath)
{
    const std::string strForm = "\\\\?\\" + strPath;
    // One ANSI byte yields at most one wide character, so the byte count is room enough; the
    // string is then cut to the length really written.
    std::wstring wide(strForm.size(), L'\0');
    wide.resize((size_t)MultiByteToWideChar(CP_ACP, 0, strForm.data(), (int)strForm.size(), &wide[0],
                                            (int)wide.size()));
    return wide;
}

} // namespace

// strBase must be exactly nLength long, when no folder is made, or at least two characters
// shorter, to fit a separator and a name.
CLongFolder::CLongFolder(const std::string& strBase, size_t nLength) : m_strPath(strBase)
{
    const size_t nLongestName = 200;
    while (m_strPath.size() < nLength) {
        // A separator and a name; what a long name leaves must hold another.
        size_t nName = nLength - m_strPath.size() - 1;
        // From a base of 30 to a length of 300, 269 characters are wanted: 200 are used, and the
        // next round adds the last 68. For a length of 232 it is 201, and a name of 200 would
        // leave room for a lone separator, so two names of 100 are made.
        if (nName > nLongestName)
            nName = nName - nLongestName >= 2 ? nLongestName : nLongestName / 2;
        m_strPath += "\\" + std::string(nName, (char)('a' + m_folders.size()));
        EXPECT_TRUE(CreateDirectoryW(ExtendedLengthPath(m_strPath).c_str(), NULL)) << m_strPath;
        m_folders.push_back(m_strPath);
    }
    EXPECT_EQ(m_strPath.size(), nLength);
}

CLongFolder::~CLongFolder()
{
    for (const std::string& strFile : m_files)
        DeleteFileW(ExtendedLengthPath(strFile).c_str());
    // Innermost first, as only an empty folder can be removed. strBase is not in the list and
    // stays.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
        RemoveDirectoryW(ExtendedLengthPath(*it).c_str());
}

bool CLongFolder::MoveIn(const std::string& strFile, const char* lpszName)
{
    const std::string strTarget = m_strPath + "\\" + lpszName;
    // MOVEFILE_COPY_ALLOWED lets the file come from another volume. Only a file that arrived is
    // recorded for removal.
    if (!MoveFileExW(ExtendedLengthPath(strFile).c_str(), ExtendedLengthPath(strTarget).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return false;
    m_files.push_back(strTarget);
    return true;
}

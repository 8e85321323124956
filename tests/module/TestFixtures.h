// What the module's tests set up around the list window: registry keys put
// back afterwards, list folders with files of given times, and message boxes
// answered on the test's thread.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <functional>
#include <string>
#include <vector>

// Saves a registry key's values on construction and puts them back on
// destruction (the key is deleted again when it did not exist).
class CSavedRegistryKey
{
public:
    CSavedRegistryKey(HKEY hRoot, const char* lpszKey);
    ~CSavedRegistryKey();
    void DeleteKey();
    void SetString(const char* lpszValue, const std::string& strData);
    void SetRaw(const char* lpszValue, DWORD dwType, const void* pData, DWORD cbData);
    void DeleteValue(const char* lpszValue);
    bool Exists() const;

private:
    struct Value { std::string name; DWORD type; std::vector<BYTE> data; };
    HKEY m_hRoot;
    std::string m_strKey;
    bool m_bExisted;
    std::vector<Value> m_values;
};

// A folder of its own under the temporary folder, removed with its files.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_strPath; }
    // Writes a file of the folder and gives it a modification time.
    void WriteFile(const char* lpszName, const FILETIME& ftWrite);
    // A file of the folder, removed with it.
    std::string AddFile(const char* lpszName);
    // Gives a file of the folder a modification time.
    void SetFileTime(const char* lpszName, const FILETIME& ftWrite);

private:
    std::string m_strPath;
    std::vector<std::string> m_files;
};

FILETIME FileTimeFromUnix(time_t t);

// Answers every message box that opens on this thread, with the button
// m_nAnswer or else its first button, and keeps each box's caption and text.
// A box that lacks the button m_nAnswer fails the test and is closed at once.
// m_whileOpen, when set, runs as each box opens, before the answer is
// posted: what it does or posts happens while the box is open.
class CMessageBoxAnswerer
{
public:
    struct Box { std::string caption; std::string text; };
    CMessageBoxAnswerer();
    ~CMessageBoxAnswerer();
    std::vector<Box> m_boxes;
    int m_nAnswer = 0;
    std::function<void()> m_whileOpen;

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    HHOOK m_hHook;
    std::vector<HWND> m_answered;
};

// Objects of the tests live on the stack of the test: counting references
// is not needed.
#define NO_REFERENCE_COUNTING \
    STDMETHODIMP_(ULONG) AddRef() override { return 2; } \
    STDMETHODIMP_(ULONG) Release() override { return 1; }

// A class object for one of the helpers' classes that hands out the given
// object, or none at all, the way a broken installation would.
class CHelperFactory : public IClassFactory
{
public:
    explicit CHelperFactory(IUnknown* pObject) : m_pObject(pObject) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    NO_REFERENCE_COUNTING
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    IUnknown* m_pObject;
};

// While it lives, the factory stands for the class in this process.
class CClassStandIn
{
public:
    CClassStandIn(REFCLSID clsid, CHelperFactory& factory);
    ~CClassStandIn();

private:
    DWORD m_dwCookie;
};

// While it lives, a module's calls of a function that it imports by name
// from a DLL go to pReplacement instead, through the module's own import
// address table; the replacement reaches the function itself through
// Original(). Other modules' calls are not affected.
class CImportHook
{
public:
    CImportHook(HMODULE hModule, const char* lpszDll, const char* lpszFunction, FARPROC pReplacement);
    ~CImportHook();
    bool IsHooked() const { return m_ppEntry != NULL; }
    template <class TFunction> TFunction Original() const { return reinterpret_cast<TFunction>(m_pOriginal); }

private:
    FARPROC* m_ppEntry;     // the module's import address table entry
    FARPROC m_pOriginal;
};

// A folder whose path has exactly nLength characters, made of folders inside
// strBase: longer than the ANSI file calls take, so it is made and removed
// through the wide calls in the extended-length form ("\\?\C:\...").
class CLongFolder
{
public:
    CLongFolder(const std::string& strBase, size_t nLength);
    ~CLongFolder();
    const std::string& Path() const { return m_strPath; }
    // Moves a file into the folder under the name given.
    bool MoveIn(const std::string& strFile, const char* lpszName);

private:
    std::string m_strPath;
    std::vector<std::string> m_folders;     // made, innermost last
    std::vector<std::string> m_files;
};

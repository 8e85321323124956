// The grid's in-process server: registers the grid's window class while it
// is loaded, registers itself per user under its CLSID, and hands out
// windowless grid objects through its class factory.
#include "GridServer.h"

#include "GridDispatch.h"
#include "GridWnd.h"
#include "ctlsite.h"

#include <olectl.h>
#include <new>

// {7114683A-020D-4D16-80FD-6ACE384B66DF}
const CLSID CLSID_GridControl = { 0x7114683A, 0x020D, 0x4D16, { 0x80, 0xFD, 0x6A, 0xCE, 0x38, 0x4B, 0x66, 0xDF } };

namespace {

HINSTANCE s_hInstance = NULL;
// Factory references and LockServer locks share this one count. DllCanUnloadNow reads it beside
// the number of live grid objects, so a client that holds nothing but the factory still keeps the
// server loaded.
LONG s_nLocks = 0;

class CGridClassFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // A static object: its references only keep the server loaded.
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&s_nLocks); }
    STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&s_nLocks); }

    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (pOuter)
            return CLASS_E_NOAGGREGATION;
        CGridDispatch* pGrid = new (std::nothrow) CGridDispatch;
        if (!pGrid)
            return E_OUTOFMEMORY;
        // QueryInterface takes the caller's reference and the Release drops the one held since
        // creation. On success the caller is left as sole owner; when riid is refused, the Release
        // gives up the last reference and ppv reports no object.
        HRESULT hr = pGrid->QueryInterface(riid, ppv);
        pGrid->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL bLock) override
    {
        bLock ? InterlockedIncrement(&s_nLocks) : InterlockedDecrement(&s_nLocks);
        return S_OK;
    }
};

CGridClassFactory s_factory;

// "Software\Classes\CLSID\{...}", the per-user registration key.
const char* ClassKey()
{
    // Built on the first call and kept. The prefix has 23 characters and the braced CLSID 38, so
    // 62 bytes with the terminator fit in the 80.
    static char szKey[80];
    if (!szKey[0])
        snprintf(szKey, sizeof szKey, "Software\\Classes\\CLSID\\%s", GridClassName());
    return szKey;
}

LONG SetKeyValue(const char* pszKey, const char* pszName, const char* pszValue)
{
    HKEY hKey;
    LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, pszKey, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The size of a REG_SZ value counts its terminator: "Apartment" is stored as 10 bytes. A NULL
    // pszName sets the key's default value.
    rc = RegSetValueExA(hKey, pszName, 0, REG_SZ, (const BYTE*)pszValue, (DWORD)strlen(pszValue) + 1);
    RegCloseKey(hKey);
    return rc;
}

}  // namespace

const char* GridClassName()
{
    static char szName[40];
    if (!szName[0])
        CtlSiteClassName(CLSID_GridControl, szName, sizeof szName);
    return szName;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        s_hInstance = hInstance;
        DisableThreadLibraryCalls(hInstance);
        // A failed class registration returns FALSE here, which makes loading the DLL fail, so no
        // client gets a grid server without its window class.
        return CGridWnd::RegisterWindowClass(hInstance);
    }
    if (dwReason == DLL_PROCESS_DETACH)
        CGridWnd::UnregisterWindowClass(hInstance);
    return TRUE;
}

STDAPI DllRegisterServer()
{
    char szPath[MAX_PATH];
    DWORD nLength = GetModuleFileNameA(s_hInstance, szPath, sizeof szPath);
    // A path that does not fit is cut and reported with the full buffer size, so the second test
    // keeps a truncated path out of the registry.
    if (nLength == 0 || nLength >= sizeof szPath)
        return SELFREG_E_CLASS;
    char szServerKey[120];
    snprintf(szServerKey, sizeof szServerKey, "%s\\InprocServer32", ClassKey());
    if (SetKeyValue(ClassKey(), NULL, "Spreadsheet grid control") != ERROR_SUCCESS ||
        SetKeyValue(szServerKey, NULL, szPath) != ERROR_SUCCESS ||
        SetKeyValue(szServerKey, "ThreadingModel", "Apartment") != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    // Removes the key with its InprocServer32 subkey. A key that is already gone counts as
    // success, so unregistering twice does no harm.
    LONG rc = RegDeleteTreeA(HKEY_CURRENT_USER, ClassKey());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_GridControl))
        return CLASS_E_CLASSNOTAVAILABLE;
    return s_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return CGridDispatch::GetObjectCount() == 0 && s_nLocks == 0 ? S_OK : S_FALSE;
}

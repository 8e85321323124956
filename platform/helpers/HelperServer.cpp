// The in-process server: class factory, type library, error information and
// per-user registration of FrequencyHelper and SettingsHelper.
#include "HelperObject.h"
#include <stdio.h>

HINSTANCE g_hHelperInstance = NULL;
LONG g_nHelperObjects = 0;

namespace {

ITypeLib* g_pTypeLib = NULL;

struct HelperClass
{
    const CLSID* pClsid;
    LPCWSTR pszName;
    LPCWSTR pszProgId;
};

const HelperClass g_classes[] = {
    { &CLSID_FrequencyHelper, L"FrequencyHelper", L"Vorn.FrequencyHelper" },
    { &CLSID_SettingsHelper, L"SettingsHelper", L"Vorn.SettingsHelper" },
};

struct HelperInterface
{
    const IID* pIid;
    LPCWSTR pszName;
};

const HelperInterface g_interfaces[] = {
    { &IID_IFrequencyHelper, L"IFrequencyHelper" },
    { &IID_ISettingsHelper, L"ISettingsHelper" },
};

// Automation interfaces are marshalled by the type library marshaller.
const WCHAR g_szTypeLibMarshaller[] = L"{00020424-0000-0000-C000-000000000046}";

class CHelperClassFactory : public IClassFactory
{
public:
    explicit CHelperClassFactory(HelperCreateFunc pfnCreate) : m_pfnCreate(pfnCreate) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factories are static objects: their life is the DLL's.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        *ppv = NULL;
        if (pOuter != NULL)
            return CLASS_E_NOAGGREGATION;
        return m_pfnCreate(iid, ppv);
    }
    STDMETHODIMP LockServer(BOOL bLock) override
    {
        if (bLock)
            InterlockedIncrement(&g_nHelperObjects);
        else
            InterlockedDecrement(&g_nHelperObjects);
        return S_OK;
    }

private:
    HelperCreateFunc m_pfnCreate;
};

// One factory per entry of g_classes, in the same order.
CHelperClassFactory g_factories[] = {
    CHelperClassFactory(CreateFrequencyHelper),
    CHelperClassFactory(CreateSettingsHelper),
};

void GuidText(REFGUID guid, WCHAR (&szText)[40])
{
    StringFromGUID2(guid, szText, 40);
}

void ModulePath(WCHAR (&szPath)[MAX_PATH])
{
    GetModuleFileNameW(g_hHelperInstance, szPath, MAX_PATH);
}

// Where registration writes: the user's classes, or the merged classes root
// on systems whose classes root does not show the user's classes (Wine).
struct ClassesRoot
{
    HKEY hRoot;
    const WCHAR* pszPrefix;
};
const ClassesRoot g_userClasses = { HKEY_CURRENT_USER, L"Software\\Classes\\" };
const ClassesRoot g_mergedClasses = { HKEY_CLASSES_ROOT, L"" };
const ClassesRoot* g_pRegistrationRoot = &g_userClasses;

void ClassesKey(const WCHAR* pszSubKey, WCHAR (&szKey)[512])
{
    _snwprintf(szKey, 512, L"%ls%ls", g_pRegistrationRoot->pszPrefix, pszSubKey);
    szKey[511] = 0;
}

// Sets <classes>\<subkey>[<value>] to a text; a null value name sets the
// key's default value.
LONG SetClassesText(const WCHAR* pszSubKey, const WCHAR* pszValueName, const WCHAR* pszText)
{
    WCHAR szKey[512];
    ClassesKey(pszSubKey, szKey);
    HKEY hKey = NULL;
    LONG nResult = RegCreateKeyExW(g_pRegistrationRoot->hRoot, szKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL);
    if (nResult != ERROR_SUCCESS)
        return nResult;
    nResult = RegSetValueExW(hKey, pszValueName, 0, REG_SZ, (const BYTE*)pszText,
                             (DWORD)((wcslen(pszText) + 1) * sizeof(WCHAR)));
    RegCloseKey(hKey);
    return nResult;
}

LONG DeleteClassesTree(const WCHAR* pszSubKey)
{
    WCHAR szKey[512];
    ClassesKey(pszSubKey, szKey);
    LONG nResult = RegDeleteTreeW(g_pRegistrationRoot->hRoot, szKey);
    if (nResult == ERROR_SUCCESS)
        nResult = RegDeleteKeyW(g_pRegistrationRoot->hRoot, szKey);
    return nResult == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : nResult;
}

struct RegEntry
{
    const WCHAR* pszKeyFormat;  // %ls takes the GUID text
    const WCHAR* pszValueName;  // NULL for the key's default value
    const WCHAR* pszText;
};

template <size_t N>
LONG WriteEntries(const RegEntry (&entries)[N], const WCHAR* pszGuid)
{
    WCHAR szKey[256];
    for (const RegEntry& entry : entries)
    {
        _snwprintf(szKey, 256, entry.pszKeyFormat, pszGuid);
        szKey[255] = 0;
        LONG nResult = SetClassesText(szKey, entry.pszValueName, entry.pszText);
        if (nResult != ERROR_SUCCESS)
            return nResult;
    }
    return ERROR_SUCCESS;
}

LONG RegisterHelperClass(const HelperClass& cls, const WCHAR* pszPath, const WCHAR* pszLibId)
{
    WCHAR szClsid[40], szKey[256];
    GuidText(*cls.pClsid, szClsid);
    const RegEntry entries[] = {
        { L"CLSID\\%ls", NULL, cls.pszName },
        { L"CLSID\\%ls\\InprocServer32", NULL, pszPath },
        { L"CLSID\\%ls\\InprocServer32", L"ThreadingModel", L"Apartment" },
        { L"CLSID\\%ls\\ProgID", NULL, cls.pszProgId },
        { L"CLSID\\%ls\\TypeLib", NULL, pszLibId },
        { L"CLSID\\%ls\\Version", NULL, L"1.0" },
    };
    LONG nResult = WriteEntries(entries, szClsid);
    if (nResult == ERROR_SUCCESS)
        nResult = SetClassesText(cls.pszProgId, NULL, cls.pszName);
    _snwprintf(szKey, 256, L"%ls\\CLSID", cls.pszProgId);
    return nResult != ERROR_SUCCESS ? nResult : SetClassesText(szKey, NULL, szClsid);
}

LONG RegisterInterface(const HelperInterface& itf, const WCHAR* pszLibId)
{
    WCHAR szIid[40];
    GuidText(*itf.pIid, szIid);
    const RegEntry entries[] = {
        { L"Interface\\%ls", NULL, itf.pszName },
        { L"Interface\\%ls\\ProxyStubClsid32", NULL, g_szTypeLibMarshaller },
        { L"Interface\\%ls\\TypeLib", NULL, pszLibId },
        { L"Interface\\%ls\\TypeLib", L"Version", L"1.0" },
    };
    return WriteEntries(entries, szIid);
}

LONG RegisterTypeLibrary(const WCHAR* pszPath, const WCHAR* pszLibId)
{
    WCHAR szFolder[MAX_PATH];
    wcscpy(szFolder, pszPath);
    if (WCHAR* pSlash = wcsrchr(szFolder, L'\\'))
        *pSlash = 0;
    const RegEntry entries[] = {
        { L"TypeLib\\%ls\\1.0", NULL, L"Vorn helper components 1.0" },
        { L"TypeLib\\%ls\\1.0\\0\\win64", NULL, pszPath },
        { L"TypeLib\\%ls\\1.0\\FLAGS", NULL, L"0" },
        { L"TypeLib\\%ls\\1.0\\HELPDIR", NULL, szFolder },
    };
    return WriteEntries(entries, pszLibId);
}

} // namespace

HRESULT GetHelperTypeInfo(REFIID iid, ITypeInfo** ppTypeInfo)
{
    if (g_pTypeLib == NULL)
    {
        WCHAR szPath[MAX_PATH];
        ModulePath(szPath);
        ITypeLib* pTypeLib = NULL;
        HRESULT hr = LoadTypeLibEx(szPath, REGKIND_NONE, &pTypeLib);
        if (FAILED(hr))
            return hr;
        if (InterlockedCompareExchangePointer((void**)&g_pTypeLib, pTypeLib, NULL) != NULL)
            pTypeLib->Release();
    }
    return g_pTypeLib->GetTypeInfoOfGuid(iid, ppTypeInfo);
}

HRESULT ReportHelperError(HRESULT hr, REFIID iid, LPCWSTR pszSource, LPCWSTR pszDescription)
{
    ICreateErrorInfo* pCreate = NULL;
    if (SUCCEEDED(CreateErrorInfo(&pCreate)))
    {
        pCreate->SetGUID(iid);
        pCreate->SetSource((LPOLESTR)pszSource);
        pCreate->SetDescription((LPOLESTR)pszDescription);
        IErrorInfo* pInfo = NULL;
        if (SUCCEEDED(pCreate->QueryInterface(IID_IErrorInfo, (void**)&pInfo)))
        {
            SetErrorInfo(0, pInfo);
            pInfo->Release();
        }
        pCreate->Release();
    }
    return hr;
}

// Nothing that may call into other DLLs runs here, under the loader lock:
// the type library is let go in DllCanUnloadNow.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        g_hHelperInstance = hInstance;
        DisableThreadLibraryCalls(hInstance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    *ppv = NULL;
    for (size_t i = 0; i < sizeof(g_classes) / sizeof(g_classes[0]); ++i)
        if (clsid == *g_classes[i].pClsid)
            return g_factories[i].QueryInterface(iid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// COM asks before it unloads the DLL; with no object left the type library
// is not needed until the next one.
STDAPI DllCanUnloadNow()
{
    if (g_nHelperObjects != 0)
        return S_FALSE;
    if (ITypeLib* pTypeLib = (ITypeLib*)InterlockedExchangePointer((void**)&g_pTypeLib, NULL))
        pTypeLib->Release();
    return S_OK;
}

namespace {

LONG RegisterAll()
{
    WCHAR szPath[MAX_PATH], szLibId[40];
    ModulePath(szPath);
    GuidText(LIBID_VornHelpers, szLibId);
    LONG nResult = RegisterTypeLibrary(szPath, szLibId);
    for (const HelperInterface& itf : g_interfaces)
        if (nResult == ERROR_SUCCESS)
            nResult = RegisterInterface(itf, szLibId);
    for (const HelperClass& cls : g_classes)
        if (nResult == ERROR_SUCCESS)
            nResult = RegisterHelperClass(cls, szPath, szLibId);
    return nResult;
}

LONG UnregisterAll()
{
    WCHAR szKey[256], szGuid[40];
    LONG nResult = ERROR_SUCCESS;
    for (const HelperClass& cls : g_classes)
    {
        GuidText(*cls.pClsid, szGuid);
        _snwprintf(szKey, 256, L"CLSID\\%ls", szGuid);
        if (nResult == ERROR_SUCCESS)
            nResult = DeleteClassesTree(szKey);
        if (nResult == ERROR_SUCCESS)
            nResult = DeleteClassesTree(cls.pszProgId);
    }
    for (const HelperInterface& itf : g_interfaces)
    {
        GuidText(*itf.pIid, szGuid);
        _snwprintf(szKey, 256, L"Interface\\%ls", szGuid);
        if (nResult == ERROR_SUCCESS)
            nResult = DeleteClassesTree(szKey);
    }
    GuidText(LIBID_VornHelpers, szGuid);
    _snwprintf(szKey, 256, L"TypeLib\\%ls", szGuid);
    if (nResult == ERROR_SUCCESS)
        nResult = DeleteClassesTree(szKey);
    return nResult;
}

// Whether COM, which looks in HKEY_CLASSES_ROOT, finds this DLL there.
bool RegistrationVisible()
{
    WCHAR szClsid[40], szKey[256], szPath[MAX_PATH], szRegistered[MAX_PATH] = L"";
    GuidText(*g_classes[0].pClsid, szClsid);
    _snwprintf(szKey, 256, L"CLSID\\%ls\\InprocServer32", szClsid);
    ModulePath(szPath);
    LONG cbRegistered = sizeof(szRegistered);
    return RegQueryValueW(HKEY_CLASSES_ROOT, szKey, szRegistered, &cbRegistered) == ERROR_SUCCESS
        && _wcsicmp(szRegistered, szPath) == 0;
}

// Runs a registration step on the user's classes, then, where the classes
// root does not show them, on the classes root as well.
HRESULT ForEachClassesRoot(LONG (*pfnStep)(), bool (*pfnAlsoClassesRoot)())
{
    g_pRegistrationRoot = &g_userClasses;
    LONG nResult = pfnStep();
    if (nResult == ERROR_SUCCESS && pfnAlsoClassesRoot())
    {
        g_pRegistrationRoot = &g_mergedClasses;
        nResult = pfnStep();
    }
    g_pRegistrationRoot = &g_userClasses;
    return HRESULT_FROM_WIN32(nResult);
}

bool ClassesRootMissesUserRegistration()
{
    return !RegistrationVisible();
}

// Whether the classes root is a merged view that shows the user's classes
// (Windows), seen through a volatile key of this process.
bool ClassesRootShowsUserClasses()
{
    WCHAR szProbe[64];
    _snwprintf(szProbe, 64, L"Vorn.RegistrationProbe.%lu", GetCurrentProcessId());
    szProbe[63] = 0;
    WCHAR szUserKey[128];
    _snwprintf(szUserKey, 128, L"%ls%ls", g_userClasses.pszPrefix, szProbe);
    szUserKey[127] = 0;
    HKEY hKey = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, szUserKey, 0, NULL, REG_OPTION_VOLATILE, KEY_READ, NULL, &hKey, NULL)
        != ERROR_SUCCESS)
        return true;    // nothing known: keep away from the classes root
    RegCloseKey(hKey);
    bool bShown = RegOpenKeyExW(HKEY_CLASSES_ROOT, szProbe, 0, KEY_READ, &hKey) == ERROR_SUCCESS;
    if (bShown)
        RegCloseKey(hKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, szUserKey);
    return bShown;
}

// A merged classes root shows the machine's classes once the user's keys
// are gone, and those are never touched. A separate one holds the copy that
// registration made there, which goes while it still names this DLL.
bool ClassesRootHoldsOwnCopy()
{
    return !ClassesRootShowsUserClasses() && RegistrationVisible();
}

} // namespace

// Registers for the current user (HKCU\Software\Classes), so that no machine
// rights are needed.
STDAPI DllRegisterServer()
{
    return ForEachClassesRoot(RegisterAll, ClassesRootMissesUserRegistration);
}

STDAPI DllUnregisterServer()
{
    return ForEachClassesRoot(UnregisterAll, ClassesRootHoldsOwnCopy);
}

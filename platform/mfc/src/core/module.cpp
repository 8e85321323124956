// Extension modules, the library chain and the resource lookup along it.
#include "afximpl.h"

namespace {

// Made on first use and never freed, so library objects that are static in any module can lock it,
// whatever order their constructors and destructors run in.
CRITICAL_SECTION* ChainLock()
{
    static CRITICAL_SECTION* pLock = [] {
        CRITICAL_SECTION* p = new CRITICAL_SECTION;
        InitializeCriticalSection(p);
        return p;
    }();
    return pLock;
}

class ChainGuard
{
public:
    ChainGuard() { EnterCriticalSection(ChainLock()); }
    ~ChainGuard() { LeaveCriticalSection(ChainLock()); }
};

// Head of the chain, linked through m_pNextDLL and changed only under ChainGuard.
CDynLinkLibrary* g_pFirstLibrary = NULL;
HINSTANCE g_hInstApp = NULL;
// While this is NULL, AfxGetResourceHandle falls back to the instance handle.
HINSTANCE g_hResourceApp = NULL;

BOOL ModuleHasResource(HINSTANCE hInst, LPCTSTR lpszName, LPCTSTR lpszType)
{
    // FindResource takes a NULL module as the program's own file, so a NULL handle would seem to
    // hold the program's resources.
    return hInst != NULL && ::FindResource(hInst, lpszName, lpszType) != NULL;
}

} // namespace

HINSTANCE AfxGetLibraryHandle()
{
    // The reference count stays unchanged, so the handle needs no FreeLibrary and does not keep
    // the library loaded.
    static HINSTANCE hLibrary = [] {
        HMODULE hModule = NULL;
        // Any address inside this library names it; a data address needs no
        // cast between function and object pointers.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)&g_pFirstLibrary, &hModule);
        return (HINSTANCE)hModule;
    }();
    return hLibrary;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return g_hInstApp != NULL ? g_hInstApp : ::GetModuleHandle(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResourceApp != NULL ? g_hResourceApp : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResourceApp = hInstResource;
}

// Called by AfxWinInit.
void AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_hInstApp = hInstance;
}

// Lists the application, the extension libraries in chain order, then this library. nMax must be
// at least 2, as the first and last entries are stored without a check. The loop keeps one slot
// free: with nMax 4 and five extension libraries, two of them are listed and the result is 4.
int AfxGetChainModules(HMODULE* phModules, int nMax)
{
    int n = 0;
    phModules[n++] = AfxGetInstanceHandle();
    ChainGuard guard;
    for (CDynLinkLibrary* pLib = g_pFirstLibrary; pLib != NULL && n < nMax - 1; pLib = pLib->m_pNextDLL)
        phModules[n++] = pLib->m_hModule;
    phModules[n++] = AfxGetLibraryHandle();
    return n;
}

namespace {

// The first resource module, in lookup order (the application's resources,
// the extension libraries, this library), for which bHolds(hInst) is true;
// NULL when none is.
template<class Pred>
HINSTANCE FindInResourceChain(Pred bHolds)
{
    if (bHolds(AfxGetResourceHandle()))
        return AfxGetResourceHandle();
    {
        // Held while bHolds runs, so that no library is unlinked during the walk.
        ChainGuard guard;
        for (CDynLinkLibrary* pLib = g_pFirstLibrary; pLib != NULL; pLib = pLib->m_pNextDLL) {
            if (bHolds(pLib->m_hResource))
                return pLib->m_hResource;
        }
    }
    if (bHolds(AfxGetLibraryHandle()))
        return AfxGetLibraryHandle();
    return NULL;
}

} // namespace

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    HINSTANCE hInst = FindInResourceChain(
        [=](HINSTANCE h) { return ModuleHasResource(h, lpszName, lpszType); });
    // Falls back to the application's resources, so the handle alone does not prove that the
    // resource exists.
    return hInst != NULL ? hInst : AfxGetResourceHandle();
}

HINSTANCE AfxFindStringResourceHandle(UINT nID)
{
    CString str;
    // Loads the string to find out, since a block can exist while the wanted string in it is
    // absent.
    return FindInResourceChain([&](HINSTANCE h) { return AfxLoadStringFrom(h, nID, str); });
}

// A string table block holds 16 counted UTF-16 strings; an absent string
// has length 0.
BOOL AfxLoadStringFrom(HINSTANCE hInst, UINT nID, CString& rString)
{
    if (hInst == NULL)
        return FALSE;
    // Blocks are numbered from 1: string 100 is in block 100 / 16 + 1 = 7, at index 100 & 15 = 4.
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW((nID >> 4) + 1), (LPCWSTR)RT_STRING);
    if (hRes == NULL)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hInst, hRes);
    const WCHAR* p = hData ? (const WCHAR*)::LockResource(hData) : NULL;
    if (p == NULL)
        return FALSE;
    const WCHAR* pEnd = (const WCHAR*)((const BYTE*)p + ::SizeofResource(hInst, hRes));
    // Each string is one length unit followed by that many characters, hence the step of 1 + *p.
    for (UINT i = 0; i < (nID & 15) && p < pEnd; i++)
        p += 1 + *p;
    if (p >= pEnd || *p == 0)
        return FALSE;
    int nLen = *p++;
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, p, nLen, NULL, 0, NULL, NULL);
    LPTSTR lpsz = rString.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_ACP, 0, p, nLen, lpsz, nBytes, NULL, NULL);
    // The conversion got an explicit length and wrote no terminator; ReleaseBuffer adds it.
    rString.ReleaseBuffer(nBytes);
    return TRUE;
}

// Extension modules

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    char szPath[MAX_PATH];
    // The path itself is not used; the call checks that the handle names a loaded module.
    if (hModule == NULL || ::GetModuleFileNameA(hModule, szPath, MAX_PATH) == 0)
        return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    // Finds a class only if the module's static initialisers have registered theirs before this
    // call.
    state.pFirstSharedClass = AfxFirstClassOfModule(hModule);
    state.pFirstSharedFactory = NULL;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    CDynLinkLibrary* pDoomed = NULL;
    {
        ChainGuard guard;
        CDynLinkLibrary** ppLib = &g_pFirstLibrary;
        while (*ppLib != NULL) {
            CDynLinkLibrary* pLib = *ppLib;
            // ppLib points at the link itself, so the head needs no special case. After a removal
            // it stays put, as the link already leads to the next library.
            if (bAll || pLib->m_hModule == state.hModule) {
                *ppLib = pLib->m_pNextDLL;
                pLib->m_pNextDLL = pDoomed;
                pDoomed = pLib;
            } else {
                ppLib = &pLib->m_pNextDLL;
            }
        }
    }
    // Deleted after the guard is released. Each library is already off the chain, so its
    // destructor finds nothing to unlink.
    while (pDoomed != NULL) {
        CDynLinkLibrary* pNext = pDoomed->m_pNextDLL;
        pDoomed->m_pNextDLL = NULL;
        delete pDoomed;
        pDoomed = pNext;
    }
    state.bInitialized = FALSE;
}

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(NULL)
{
    ChainGuard guard;
    // System libraries go to the end, others to the front: adding A, B and then system library S
    // gives B, A, S, which is also the lookup order.
    if (bSystem) {
        CDynLinkLibrary** ppLib = &g_pFirstLibrary;
        while (*ppLib != NULL)
            ppLib = &(*ppLib)->m_pNextDLL;
        *ppLib = this;
    } else {
        m_pNextDLL = g_pFirstLibrary;
        g_pFirstLibrary = this;
    }
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    ChainGuard guard;
    for (CDynLinkLibrary** ppLib = &g_pFirstLibrary; *ppLib != NULL; ppLib = &(*ppLib)->m_pNextDLL) {
        if (*ppLib == this) {
            *ppLib = m_pNextDLL;
            break;
        }
    }
}

CDynLinkLibrary* PASCAL CDynLinkLibrary::GetFirstLibrary()
{
    return g_pFirstLibrary;
}

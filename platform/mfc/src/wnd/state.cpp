// The per-thread state and the handle maps that live in it.
#include "afximpl.h"

namespace {

// Temporary objects of one kind of handle: made on demand by FromHandle,
// their handle cleared before they are deleted so that their destructors
// leave the Windows object alone.
struct HandleKind
{
    CObject* (*pfnNew)(void* h);
    void (*pfnClear)(CObject* p);
};

CObject* NewTempWnd(void* h) { CWnd* p = new CWnd; p->m_hWnd = (HWND)h; return p; }
void ClearWnd(CObject* p) { ((CWnd*)p)->m_hWnd = NULL; }
CObject* NewTempDC(void* h) { CDC* p = new CDC; p->m_hDC = p->m_hAttribDC = (HDC)h; return p; }
void ClearDC(CObject* p) { ((CDC*)p)->m_hDC = ((CDC*)p)->m_hAttribDC = NULL; }
CObject* NewTempGdi(void* h) { CGdiObject* p = new CGdiObject; p->m_hObject = (HGDIOBJ)h; return p; }
void ClearGdi(CObject* p) { ((CGdiObject*)p)->m_hObject = NULL; }
CObject* NewTempMenu(void* h) { CMenu* p = new CMenu; p->m_hMenu = (HMENU)h; return p; }
void ClearMenu(CObject* p) { ((CMenu*)p)->m_hMenu = NULL; }

// Rows are indexed by the AFX_MAP constants, so their order must match: windows, device contexts,
// GDI objects, menus.
const HandleKind g_kinds[AFX_MAP_COUNT] = {
    { NewTempWnd, ClearWnd },
    { NewTempDC, ClearDC },
    { NewTempGdi, ClearGdi },
    { NewTempMenu, ClearMenu },
};

DWORD g_tlsIndex = TLS_OUT_OF_INDEXES;

} // namespace

// Each thread has its own maps, so an object attached on one thread is not found from another. The
// permanent maps don't own their objects; the thread state deletes only the temporary ones.
struct CHandleMaps
{
    CMapPtrToPtr permanent[AFX_MAP_COUNT];
    CMapPtrToPtr temporary[AFX_MAP_COUNT];

    void DeleteTemp(int nKind)
    {
        CMapPtrToPtr& map = temporary[nKind];
        POSITION pos = map.GetStartPosition();
        while (pos != NULL) {
            void* h;
            void* p;
            // Moves pos on before the object is deleted. The entries keep dead pointers until
            // RemoveAll.
            map.GetNextAssoc(pos, h, p);
            g_kinds[nKind].pfnClear((CObject*)p);
            delete (CObject*)p;
        }
        map.RemoveAll();
    }
};

_AFX_THREAD_STATE::_AFX_THREAD_STATE()
    : m_lastSentMsg(), m_pWndInit(NULL), m_hHookOldCbtFilter(NULL), m_hLockoutNotifyWindow(NULL),
      m_nMsgLast(0), m_nTempMapLock(0), m_pHandleMaps(new CHandleMaps), m_pCurrentWinThread(NULL)
{
}

_AFX_THREAD_STATE::~_AFX_THREAD_STATE()
{
    for (int i = 0; i < AFX_MAP_COUNT; i++)
        m_pHandleMaps->DeleteTemp(i);
    delete m_pHandleMaps;
}

_AFX_THREAD_STATE* AFXAPI AfxGetThreadState()
{
    // The index is allocated once for all threads; the copy in g_tlsIndex lets DllMain see whether
    // that has happened without allocating one.
    static const DWORD tlsIndex = g_tlsIndex = TlsAlloc();
    _AFX_THREAD_STATE* pState = (_AFX_THREAD_STATE*)TlsGetValue(tlsIndex);
    if (pState == NULL) {
        pState = new _AFX_THREAD_STATE;
        TlsSetValue(tlsIndex, pState);
    }
    return pState;
}

// Ends the state of a thread that leaves.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_THREAD_DETACH && g_tlsIndex != TLS_OUT_OF_INDEXES) {
        // A thread that never asked for its state has NULL here, and deleting that does nothing.
        delete (_AFX_THREAD_STATE*)TlsGetValue(g_tlsIndex);
        TlsSetValue(g_tlsIndex, NULL);
    }
    return TRUE;
}

CObject* AfxLookupPermanent(int nKind, void* h)
{
    void* p = NULL;
    if (h == NULL || !AfxGetThreadState()->m_pHandleMaps->permanent[nKind].Lookup(h, p))
        return NULL;
    return (CObject*)p;
}

void AfxSetPermanent(int nKind, void* h, CObject* pObject)
{
    AfxGetThreadState()->m_pHandleMaps->permanent[nKind].SetAt(h, pObject);
}

void AfxRemovePermanent(int nKind, void* h)
{
    AfxGetThreadState()->m_pHandleMaps->permanent[nKind].RemoveKey(h);
}

CObject* AfxFromHandle(int nKind, void* h)
{
    if (h == NULL)
        return NULL;
    // Permanent objects win, even if a temporary one was made for the handle earlier. Otherwise
    // the temporary object is reused, so repeated calls return the same pointer until the map is
    // emptied.
    if (CObject* pObject = AfxLookupPermanent(nKind, h))
        return pObject;
    CMapPtrToPtr& temp = AfxGetThreadState()->m_pHandleMaps->temporary[nKind];
    void* p = NULL;
    if (temp.Lookup(h, p))
        return (CObject*)p;
    CObject* pObject = g_kinds[nKind].pfnNew(h);
    temp.SetAt(h, pObject);
    return pObject;
}

void AFXAPI AfxLockTempMaps()
{
    AfxGetThreadState()->m_nTempMapLock++;
}

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    _AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Locks nest. With a count of 2, the first unlock leaves 1 and returns FALSE; the second
    // reaches 0 and empties the maps if bDeleteTemps is set. An unlock without a lock changes
    // nothing.
    if (pState->m_nTempMapLock > 0 && --pState->m_nTempMapLock == 0 && bDeleteTemps) {
        for (int i = 0; i < AFX_MAP_COUNT; i++)
            pState->m_pHandleMaps->DeleteTemp(i);
        return TRUE;
    }
    return FALSE;
}

void AfxDeleteTempMap(int nKind)
{
    // The lock count is not consulted: temporary objects of this kind go at once, even inside a
    // lock.
    AfxGetThreadState()->m_pHandleMaps->DeleteTemp(nKind);
}

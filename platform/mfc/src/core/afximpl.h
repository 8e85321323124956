// Internal declarations shared by the sources of the MFC layer.
#pragma once

#include "afxwin.h"
#include "afxdisp.h"
#include "afxpriv.h"

// Set by AfxWinInit: the application module.
void AfxSetInstanceHandle(HINSTANCE hInstance);

// This library's own module handle.
HINSTANCE AfxGetLibraryHandle();

// The modules whose runtime classes and resources are visible, in lookup
// order: the application, the extension libraries, this library.
int AfxGetChainModules(HMODULE* phModules, int nMax);

// Registration of runtime classes by the module that holds them.
void AfxRegisterClass(CRuntimeClass* pClass);
void AfxUnregisterClass(CRuntimeClass* pClass);
CRuntimeClass* AfxFirstClassOfModule(HMODULE hModule);

// The module that holds a string resource, or NULL.
HINSTANCE AfxFindStringResourceHandle(UINT nID);
// Loads a string resource of hInst into rString; FALSE when absent.
BOOL AfxLoadStringFrom(HINSTANCE hInst, UINT nID, CString& rString);

// GetErrorMessage of an exception that has its text: copies lpszText into the
// caller's buffer, cut to nMaxError, and hands back nHelpContext.
BOOL AfxCopyErrorMessage(LPCTSTR lpszText, UINT nHelpContext, LPTSTR lpszError, UINT nMaxError,
                         PUINT pnHelpContext);

// ::MessageBox with the box centred on its owner (CWnd::CenterWindow).
int AFXAPI AfxCenteredMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// Handle maps of the current thread, by kind of handle.
// Handle maps of other kinds; NULL when the handle has no object.
CObject* AfxLookupPermanent(int nKind, void* h);
void AfxSetPermanent(int nKind, void* h, CObject* pObject);
void AfxRemovePermanent(int nKind, void* h);
CObject* AfxFromHandle(int nKind, void* h);
void AfxDeleteTempMap(int nKind);
enum { AFX_MAP_HWND, AFX_MAP_HDC, AFX_MAP_HGDIOBJ, AFX_MAP_HMENU, AFX_MAP_COUNT };

// Attach and Detach of the handle wrappers: hMember, the object's handle,
// kept in step with the permanent map of nKind.
template<class H>
BOOL AfxAttachHandle(int nKind, H& hMember, H hNew, CObject* pObject)
{
    if (hNew == NULL)
        return FALSE;
    hMember = hNew;
    AfxSetPermanent(nKind, hNew, pObject);
    return TRUE;
}

// The map keeps the handle when another object has been attached to it since.
template<class H>
H AfxDetachHandle(int nKind, H& hMember, CObject* pObject)
{
    H h = hMember;
    if (h != NULL && AfxLookupPermanent(nKind, h) == pObject)
        AfxRemovePermanent(nKind, h);
    hMember = NULL;
    return h;
}

// The end of a message a handler took: its result goes to the caller when the
// caller asked for one.
inline BOOL AfxMessageHandled(LRESULT* pResult, LRESULT lResult)
{
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

// Launders a possibly null object pointer, so that the compiler keeps the
// null test of the GetSafe... members (MFC calls them on null pointers).
template<class T>
inline const T* AfxMaybeNull(const T* p)
{
    __asm__("" : "+r"(p));
    return p;
}

// Lets go of the interface that the site of pWnd's control holds, and of
// the site; nothing when it has none.
void AfxReleaseControlSite(CWnd* pWnd);

// OLE exceptions and OLE initialisation.
#include "afximpl.h"
#include <stdio.h>

// Carries OLE failures as exceptions and starts and ends OLE for a thread. A plain status code
// travels in a COleException, while an error with its own code, text and help context travels in a
// COleDispatchException; the throw functions here throw pointers to heap objects. AfxOleInit and
// AfxOleTerm work as a pair through the stored ID of the initialising thread.
IMPLEMENT_DYNAMIC(COleException, CException)

COleException::COleException() : m_sc(S_OK)
{
}

SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return ((const COleException*)pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    // COleDispatchException ends up here too: its runtime class derives from CException, not from
    // COleException, so its m_scError is not looked at.
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // System messages may contain inserts such as %1; no arguments are passed, so they must be
    // left unexpanded.
    DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, (DWORD)m_sc,
                                  0, lpszError, nMaxError, NULL);
    if (nLen == 0)
        snprintf(lpszError, nMaxError, "OLE error 0x%08lX.", (unsigned long)m_sc);
    return TRUE;
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    COleException* pException = new COleException;
    pException->m_sc = sc;
    throw pException;
}

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_scError(wCode != 0 ? S_OK : E_UNEXPECTED), m_strDescription(lpszDescription),
      m_dwHelpContext(nHelpID)
{
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return AfxCopyErrorMessage(m_strDescription, m_dwHelpContext, lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID)
{
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

namespace {
DWORD g_oleInitThread = 0;
} // namespace

BOOL AFXAPI AfxOleInit()
{
    // A repeated call on the same thread adds no second OleInitialize, so one AfxOleTerm balances
    // them all.
    if (g_oleInitThread == ::GetCurrentThreadId())
        return TRUE;
    if (FAILED(::OleInitialize(NULL)))
        return FALSE;
    g_oleInitThread = ::GetCurrentThreadId();
    return TRUE;
}

void AFXAPI AfxOleTerm(BOOL)
{
    // OleUninitialize must run on the thread that called OleInitialize; a call from another thread
    // does nothing.
    if (g_oleInitThread != 0 && g_oleInitThread == ::GetCurrentThreadId()) {
        ::OleUninitialize();
        g_oleInitThread = 0;
    }
}

// Containment needs no set-up here: control windows carry their own
// dispatch interface (ctlsite.h), so every window can hold controls.
void AFXAPI AfxEnableControlContainer()
{
}

// Exceptions.
#include "afximpl.h"

// Throws and reports exceptions that travel as pointers, so each object records whether it may
// delete itself. The AfxThrow functions throw either a new heap object or one shared static
// object, and a handler can end both kinds with Delete. For display, ReportError asks the virtual
// GetErrorMessage for a text; the simple classes answer through GetMessageText and
// AfxCopyErrorMessage, which cuts the text to the caller's buffer.
IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException() : m_bAutoDelete(TRUE)
{
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete)
{
}

CException::~CException()
{
}

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Stored whatever the result, because ReportError passes an uninitialised variable and uses it
    // even after FALSE.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (nMaxError != 0 && lpszError != NULL)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szErrorMessage[512];
    UINT nHelpContext;
    CString strMessage;
    // The text comes from the exception, else from string nMessageID, else from the fixed line
    // below, which also covers a string that fails to load.
    if (GetErrorMessage(szErrorMessage, sizeof szErrorMessage, &nHelpContext))
        strMessage = szErrorMessage;
    else if (nMessageID != 0)
        strMessage.LoadString(nMessageID);
    if (strMessage.IsEmpty())
        strMessage = "An unsupported operation was attempted.";
    return AfxMessageBox(strMessage, nType, nHelpContext);
}

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException()
{
}

CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete)
{
}

LPCTSTR CSimpleException::GetMessageText() const
{
    return "An unsupported operation was attempted.";
}

BOOL AfxCopyErrorMessage(LPCTSTR lpszText, UINT nHelpContext, LPTSTR lpszError, UINT nMaxError,
                         PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = nHelpContext;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // The count includes the terminator: "Out of memory." with nMaxError 8 becomes "Out of ",
    // seven characters and the zero.
    lstrcpynA(lpszError, lpszText, (int)nMaxError);
    return TRUE;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return AfxCopyErrorMessage(GetMessageText(), 0, lpszError, nMaxError, pnHelpContext);
}

#define SIMPLE_EXCEPTION(class_name, text) \
    IMPLEMENT_DYNAMIC(class_name, CSimpleException) \
    class_name::class_name() {} \
    class_name::class_name(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {} \
    LPCTSTR class_name::GetMessageText() const { return text; }

SIMPLE_EXCEPTION(CMemoryException, "Out of memory.")
SIMPLE_EXCEPTION(CNotSupportedException, "An unsupported operation was attempted.")
SIMPLE_EXCEPTION(CResourceException, "A required resource was unavailable.")
#undef SIMPLE_EXCEPTION

// A memory exception is thrown when memory has run out, so it is not
// allocated: one static object serves every throw.
void AFXAPI AfxThrowMemoryException()
{
    // FALSE makes Delete leave this object alone; a static object must not be passed to delete.
    static CMemoryException memoryException(FALSE);
    throw &memoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}

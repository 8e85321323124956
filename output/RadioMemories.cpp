/*
 * Opens a radio document and feeds its view memories by window messages. A CRadioMemoryWriter asks
 * for the capacity once, when built; the caller then checks IsFull and AcceptsFrequency before
 * each Store, which checks neither. The view must outlive the writer, whose destructor still sends
 * to it.
 */
#include "RadioMemories.h"
#include "HostMessages.h"

namespace {

// The wParam of the capacity and frequency messages, and the capacity's lParam.
const WPARAM kHostMessageParam = 1;
const LPARAM kCapacityParam = 1;

// One loop serves documents and views through the member pointers. The next function advances pos
// itself, and an empty list gives NULL.
template <class TList, class TItem>
TItem* LastOf(const TList* pList, POSITION (TList::*pfnFirst)() const,
              TItem* (TList::*pfnNext)(POSITION&) const)
{
    TItem* pLast = NULL;
    for (POSITION pos = (pList->*pfnFirst)(); pos != NULL;)
        pLast = (pList->*pfnNext)(pos);
    return pLast;
}

} // namespace

CView* OpenRadioDocument(CDocTemplate* pTemplate)
{
    // The result is not used: the template's list of documents is what
    // tells which document is the newest.
    pTemplate->OpenDocumentFile(NULL, TRUE);
    CDocument* pDocument = LastOf(pTemplate, &CDocTemplate::GetFirstDocPosition,
                                  &CDocTemplate::GetNextDoc);
    if (pDocument == NULL)
        return NULL;
    return LastOf(pDocument, &CDocument::GetFirstViewPosition, &CDocument::GetNextView);
}

CRadioMemoryWriter::CRadioMemoryWriter(CWnd* pRadioView)
    : m_pRadioView(pRadioView), m_nCapacity(0), m_nStored(0)
{
    m_pRadioView->SendMessage(WM_SETREDRAW, FALSE, 0);
    m_nCapacity = (int)m_pRadioView->SendMessage(WM_HOST_GETCAPACITY, kHostMessageParam,
                                                 kCapacityParam);
}

CRadioMemoryWriter::~CRadioMemoryWriter()
{
    m_pRadioView->SendMessage(WM_SETREDRAW, TRUE, 0);
    m_pRadioView->InvalidateRect(NULL, FALSE);
}

BOOL CRadioMemoryWriter::IsFull() const
{
    // With a capacity of 3 this turns true after the third Store.
    return m_nCapacity != HOST_CAPACITY_UNLIMITED && m_nStored >= m_nCapacity;
}

BOOL CRadioMemoryWriter::AcceptsFrequency(const StdMemory& memory)
{
    return m_pRadioView->SendMessage(WM_HOST_CHECKFREQUENCY, kHostMessageParam,
                                     (LPARAM)memory.RxFrequency) != 0;
}

void CRadioMemoryWriter::Store(StdMemory* pMemory)
{
    // Counted up before sending, so the first memory is number 1; the view's reply is not looked
    // at.
    ++m_nStored;
    m_pRadioView->SendMessage(WM_HOST_SETMEMORY, (WPARAM)m_nStored, (LPARAM)pMemory);
}

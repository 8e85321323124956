// The host's side of Create: a new radio document of the chosen module, and
// its view taking records as memories through the host messages.
#pragma once

#include <afxwin.h>

#include "StdMemory.h"

// Opens a new, visible document of the template and returns the last view of
// the template's last document, which is the one just opened; NULL when the
// template has no document or that document no view.
CView* OpenRadioDocument(CDocTemplate* pTemplate);

// Stores records into a radio document's view as memories 1, 2, 3 and so on,
// within the capacity the view states and the frequencies it accepts. The
// view does not redraw while the object lives and is repainted once after.
class CRadioMemoryWriter
{
public:
    explicit CRadioMemoryWriter(CWnd* pRadioView);
    ~CRadioMemoryWriter();

    // The capacity has been reached: no further record can be stored.
    BOOL IsFull() const;
    // The radio may store the record's receive frequency.
    BOOL AcceptsFrequency(const StdMemory& memory);
    // Hands the record over as the next memory; the host copies it.
    void Store(StdMemory* pMemory);

    int GetStoredCount() const { return m_nStored; }

private:
    CWnd* m_pRadioView;
    int m_nCapacity;    // HOST_CAPACITY_UNLIMITED or the memories allowed
    int m_nStored;
};

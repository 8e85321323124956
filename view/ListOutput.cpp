// The list view's two outputs: Create stores the output rows into a new radio
// document of the chosen module, Copy puts them on the host's row clipboard.
// Both take each row's record refreshed from the grid's source columns; a
// row without a record is left out.
#include "DBReaderView.h"
#include "OutputRows.h"
#include "RadioMemories.h"

#include <vector>

void CDBReaderView::OnSelChangeModules()
{
    m_createButton.EnableWindow(TRUE);
    m_moduleCombo.GetLBText(m_moduleCombo.GetCurSel(), m_strModule);
    m_bModuleChanged = true;
}

// The template of the chosen module; NULL while none is chosen (the list
// can be empty when no list was found), and then no item data is read.
CDocTemplate* CDBReaderView::GetChosenModule()
{
    int nItem = m_moduleCombo.GetCurSel();
    if (nItem == CB_ERR)
        return NULL;
    return static_cast<CDocTemplate*>(m_moduleCombo.GetItemDataPtr(nItem));
}

// With no module chosen there is nothing to open: Create does nothing. With
// no row to store it opens no document, which would be empty, and says why.
void CDBReaderView::OnCreateButton()
{
    CDocTemplate* pTemplate = GetChosenModule();
    if (pTemplate == NULL)
        return;
    const COutputRows rows = GetOutputRows(m_grid);
    if (rows.m_rows.empty()) {
        MessageBox(TREKORA_NOTHING_TO_CREATE_TEXT, NULL, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The host may run a message loop while it opens the document, and the
    // list may be closed then: the wait cursor is the application's.
    CWatchHold hold(m_pWatchHolds);
    CWinApp* pApp = AfxGetApp();
    pApp->BeginWaitCursor();
    CView* pRadioView = OpenRadioDocument(pTemplate);
    if (pRadioView != NULL && hold.IsViewAlive())
        StoreOutputRows(pRadioView, rows.m_rows);
    pApp->EndWaitCursor();
}

// A row the radio refuses, or one without a record, uses no memory number.
void CDBReaderView::StoreOutputRows(CWnd* pRadioView, const std::vector<long>& rows)
{
    CRadioMemoryWriter writer(pRadioView);
    for (long nRow : rows) {
        if (writer.IsFull())
            break;
        StdMemory* pMemory = GetRowRecord(nRow);
        if (pMemory == NULL || !writer.AcceptsFrequency(*pMemory))
            continue;
        NameCommentFromGrid(*pMemory, nRow);
        writer.Store(pMemory);
    }
}

// Without a clipboard object from the host there is nowhere to put the
// records: Copy then reads nothing and changes nothing. A selection of
// hidden rows only is still handed over (as no records); no selection and no
// shown row hands over nothing.
void CDBReaderView::OnEditCopy()
{
    if (m_pClipBoard == NULL)
        return;
    COutputRows rows = GetOutputRows(m_grid);
    if (!rows.m_bFromSelection && rows.m_rows.empty())
        return;
    std::vector<StdMemory> records;
    records.reserve(rows.m_rows.size());
    for (long nRow : rows.m_rows) {
        StdMemory* pMemory = GetRowRecord(nRow);
        if (pMemory == NULL)
            continue;
        NameCommentFromGrid(*pMemory, nRow);
        records.push_back(*pMemory);
    }
    m_pClipBoard->SaveRowClipData((int)records.size(), records.data());
}

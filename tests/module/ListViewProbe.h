// What the module's tests read of a list view that none of its windows
// shows: where it looks for the list, the watch's stamps, what a load leaves
// of the database, the record behind a grid row's value, whether it balances
// COM. Everything else a test reads from the view's windows, as a user or
// the host would.
#pragma once

#include "DBReaderView.h"

class CListViewProbe
{
public:
    explicit CListViewProbe(CDBReaderView* pView) : m_view(*pView) {}

    CString AppPath() const { return m_view.m_szAppPath; }
    const CString& ListPath() const { return m_view.m_strListPath; }
    const CString& SelectPath() const { return m_view.m_strSelectPath; }
    const CString& ConnectString() const { return m_view.m_strConnect; }
    bool IsListFound() const { return m_view.m_bListFound; }
    const ListStamps& StampsSeen() const { return m_view.m_stampsSeen; }
    bool IsComInitialized() const { return m_view.m_bComInitialized; }

    // The query of the last load's rows.
    const CString& RowQuery() const { return m_view.m_strSQL; }
    // A load leaves neither the connection nor a recordset open.
    bool IsDatabaseLeftOpen() const
    {
        return m_view.m_database.IsOpen() || m_view.m_pSet != NULL || m_view.m_pCountSet != NULL;
    }
    bool HasRecords() const { return m_view.m_pMemories != NULL; }
    // The record a grid row's value names; NULL for a value that names none.
    StdMemory* Record(long nRowValue) const
    {
        if (m_view.m_pMemories == NULL || nRowValue < 1 || nRowValue > m_view.m_nRows)
            return NULL;
        return &m_view.m_pMemories[nRowValue - 1];
    }
    // The host's clipboard object; a test takes it away to see Copy without one.
    CClipBoard*& ClipBoard() { return m_view.m_pClipBoard; }

private:
    CDBReaderView& m_view;
};

// The view's controls, as its form holds them.
inline CWnd* ViewControl(CDBReaderView* pView, UINT nID)
{
    return pView->GetDlgItem(nID);
}

inline CComboBox& ViewCombo(CDBReaderView* pView, UINT nID)
{
    return *static_cast<CComboBox*>(ViewControl(pView, nID));
}

// The text of a combo box's chosen item; empty while none is chosen.
inline std::string ChosenText(CComboBox& combo)
{
    const int nItem = combo.GetCurSel();
    if (nItem == CB_ERR)
        return std::string();
    CString strItem;
    combo.GetLBText(nItem, strItem);
    return (LPCSTR)strItem;
}

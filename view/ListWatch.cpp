// The list view's watch for a new list: Trekora writes its list database and
// the selection file beside it; a new modification time of either is offered
// to the user and, when accepted, loaded in place.
#include "DBReaderView.h"

namespace {

const UINT kWatchTimerId = 200;
const UINT kWatchPeriod = 3000;             // milliseconds
const char kChangedText[] = "The Trekora list has changed.\nDo you want to load the new list?";
const char kChangedTitle[] = "Trekora List";

} // namespace

// Called by every load before it reads a row: FALSE when the list file is
// missing, which ends that load and the watch with it.
BOOL CDBReaderView::WatchListFiles()
{
    m_bListFound = false;
    CFileStatus statusList;
    if (!CFile::GetStatus(m_strListPath, statusList))
        return FALSE;
    m_bListFound = true;
    m_timeList = statusList.m_mtime;
    CFileStatus statusSelect;
    if (CFile::GetStatus(m_strSelectPath, statusSelect))
        m_timeSelect = statusSelect.m_mtime;
    // Once per view: a timer that could not be had is tried again by the
    // next load.
    if (!m_bTimerStarted)
        m_bTimerStarted = SetTimer(kWatchTimerId, kWatchPeriod, NULL) != 0;
    return TRUE;
}

void CDBReaderView::StopWatch()
{
    KillTimer(kWatchTimerId);
}

void CDBReaderView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kWatchTimerId) {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // A tick that comes while the list is in use (loading, being offered,
    // handed out) waits for a later one: the times it would compare are
    // still the old ones then.
    if (!m_bListFound || m_nWatchHolds > 0)
        return;
    CFileStatus statusList, statusSelect;
    if (!CFile::GetStatus(m_strListPath, statusList) || !CFile::GetStatus(m_strSelectPath, statusSelect))
        return;
    if (IsListChanged(statusList.m_mtime, statusSelect.m_mtime))
        OfferNewList(statusList.m_mtime, statusSelect.m_mtime);
}

// Before a selection file has been seen, only the database counts.
BOOL CDBReaderView::IsListChanged(const CTime& timeList, const CTime& timeSelect) const
{
    return timeList != m_timeList || (m_timeSelect != CTime(0) && timeSelect != m_timeSelect);
}

// The times read by the tick are kept whatever the answer, so a file written
// again meanwhile is offered by the next tick.
void CDBReaderView::OfferNewList(const CTime& timeList, const CTime& timeSelect)
{
    HWND hWnd = m_hWnd;
    HoldWatch();
    int nAnswer = MessageBox(kChangedText, kChangedTitle, MB_YESNO);
    // The prompt's message loop may have closed the list: then this view
    // is gone with its window.
    if (!::IsWindow(hWnd))
        return;
    if (nAnswer == IDYES)
        ReloadList();
    m_timeList = timeList;
    m_timeSelect = timeSelect;
    ReleaseWatch();
}

void CDBReaderView::ReloadList()
{
    m_grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // The rows drop their row values before the records they name go.
    m_grid.ClearRange(1, 1, m_grid.GetColCount(), m_grid.GetRowCount(), TRUE);
    FreeMemories();
    SetupGrid();
    LoadRepeaters();
    m_grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_grid.InvalidateRect(NULL, TRUE);
}

void CDBReaderView::HoldWatch()
{
    ++m_nWatchHolds;
}

void CDBReaderView::ReleaseWatch()
{
    --m_nWatchHolds;
}

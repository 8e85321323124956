// The list view's watch for a new list: Trekora writes its list database and
// the selection file beside it; a new stamp (modification time and size) of
// either is offered to the user once the files have stopped changing and,
// when accepted, loaded in place.
#include "DBReaderView.h"
#include "ListLocation.h"
#include "ListWatch.h"

namespace {

const UINT kWatchTimerId = 200;
const UINT kWatchPeriod = 3000;             // milliseconds
const char kChangedText[] = "The Trekora list has changed.\nDo you want to load the new list?";
const char kChangedTitle[] = "Trekora List";
const char kUnreadListText[] = "The new Trekora list could not be read, so the list shown stays.\n";

} // namespace

bool operator==(const FileStamp& a, const FileStamp& b)
{
    if (a.bFound != b.bFound)
        return false;
    return !a.bFound || (CompareFileTime(&a.ftWrite, &b.ftWrite) == 0 && a.nSize == b.nSize);
}

bool operator==(const ListStamps& a, const ListStamps& b)
{
    return a.list == b.list && a.select == b.select;
}

FileStamp ReadFileStamp(const CString& strPath)
{
    FileStamp stamp = { false, { 0, 0 }, 0 };
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (strPath.IsEmpty() || !GetPathAttributes(strPath, data))
        return stamp;
    stamp.bFound = true;
    stamp.ftWrite = data.ftLastWriteTime;
    stamp.nSize = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    return stamp;
}

bool IsListChanged(const ListStamps& seen, const ListStamps& now)
{
    return now.list != seen.list || (seen.select.bFound && now.select.bFound && now.select != seen.select);
}

ListStamps SeenStamps(const ListStamps& seen, const ListStamps& now)
{
    ListStamps stamps = now;
    if (!now.select.bFound)
        stamps.select = seen.select;
    return stamps;
}

ListStamps CDBReaderView::ReadListStamps() const
{
    ListStamps stamps = { ReadFileStamp(m_strListPath), ReadFileStamp(m_strSelectPath) };
    return stamps;
}

// Called by every load before it counts the rows, so that a list written
// while it is read has a newer stamp than the one kept, and is offered.
void CDBReaderView::WatchListFiles()
{
    m_stampsSeen = SeenStamps(m_stampsSeen, ReadListStamps());
    m_bListFound = m_stampsSeen.list.bFound;
    // Once per view: a timer that could not be had is tried again by the
    // next load.
    if (!m_bTimerStarted)
        m_bTimerStarted = SetTimer(kWatchTimerId, kWatchPeriod, NULL) != 0;
}

void CDBReaderView::StopWatch()
{
    KillTimer(kWatchTimerId);
}

// A list that is not there, or is still being written, is a passing state:
// the watch goes on, and offers the list once a tick finds the files as the
// tick before left them. The timer runs only for a folder that was taken.
void CDBReaderView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kWatchTimerId) {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // A tick that comes while the list is in use (loading, being offered,
    // handed out) waits for a later one: the stamps it would compare are
    // still the old ones then.
    if (m_pWatchHolds->nHolds > 0)
        return;
    const ListStamps now = ReadListStamps();
    const ListStamps previous = m_stampsChanging;
    m_stampsChanging = now;
    if (!now.list.bFound || !IsListChanged(m_stampsSeen, now) || now != previous)
        return;
    OfferNewList(now);
}

// No keeps the stamps the tick read, so a file written again meanwhile is
// offered by a later tick; Yes keeps those of the list the load read.
void CDBReaderView::OfferNewList(const ListStamps& stamps)
{
    CWatchHold hold(m_pWatchHolds);
    const int nAnswer = MessageBox(kChangedText, kChangedTitle, MB_YESNO);
    // The prompt's message loop may have closed the list: then this view
    // is gone with its window.
    if (!hold.IsViewAlive())
        return;
    if (nAnswer == IDYES)
        ReloadList(hold);
    else
        m_stampsSeen = SeenStamps(m_stampsSeen, stamps);
}

// A new list that cannot be read leaves the list shown (grid, records, band
// choices) and is told in one message; its stamps are kept, so it is offered
// again once it has changed again. Without a list shown, the grid's place
// says why there is still none.
void CDBReaderView::ReloadList(const CWatchHold& hold)
{
    const bool bListShown = IsListShown();
    LoadMessages messages;
    BOOL bLoaded;
    {
        CLoadingGrid loading(*this, m_grid);
        bLoaded = LoadList(messages);
    }
    if (!bLoaded && bListShown)
        messages = { { kUnreadListText + JoinedTexts(messages), NULL } };
    else if (!bLoaded)
        ShowNoList(NoListLoadedText(messages));
    ShowMessages(messages, hold);
}

// The row clipboard: records in the registered format "Vorn Radio Memories"
// (a count, the record size, then the records) and the same rows as
// tab-separated text with a caption line.
#include "ClipBoard.h"
#include "MemoryText.h"

#include <string.h>

namespace {

// Registering the same name gives the same format number in every process of the session, so
// another program that registers this name can read the rows.
const char g_szRowFormat[] = "Vorn Radio Memories";

// Sits at the very start of the block, with the records following directly after its 8 bytes.
// SaveRowClipData and LoadRowClipData must agree on this layout.
struct ClipRowHeader
{
    INT32 nCount;
    INT32 nRecordSize;
};

struct ClipColumn
{
    const char* pszCaption;
    ClipColumnField field;
};

// The order here is the column order of the text copy. The constructor copies captions and fields
// into two member arrays that RowsText reads by the same index, so a caption and its field must
// stay on one line.
const ClipColumn g_columns[CLIPBOARD_COLUMNS] = {
    { "Channel", CLIP_FIELD_NUMBER },
    { "Name", CLIP_FIELD_NAME },
    { "Receive", CLIP_FIELD_RX },
    { "Transmit", CLIP_FIELD_TX },
    { "Duplex", CLIP_FIELD_DUPLEX },
    { "Offset", CLIP_FIELD_OFFSET },
    { "Tone", CLIP_FIELD_TONE },
    { "DCS", CLIP_FIELD_DCS },
    { "Mode", CLIP_FIELD_MODE },
    { "Comment", CLIP_FIELD_COMMENT },
};

CString FieldText(ClipColumnField field, int nNumber, const StdMemory& memory)
{
    CString strText;
    switch (field)
    {
    case CLIP_FIELD_NUMBER: strText.Format("%d", nNumber); break;
    case CLIP_FIELD_NAME: strText = MemoryNameText(memory); break;
    case CLIP_FIELD_RX: strText = MemoryFrequencyText(memory.RxFrequency); break;
    case CLIP_FIELD_TX: strText = MemoryFrequencyText(memory.TxFrequency); break;
    case CLIP_FIELD_DUPLEX: strText = MemoryDuplexText(memory); break;
    case CLIP_FIELD_OFFSET: strText = MemoryFrequencyText(memory.Offset); break;
    // The index is set even when the tone is not in use, so the mode decides whether it is shown.
    // A record in DCS mode with ToneIndex 12 leaves Tone blank and fills only DCS. The mask drops
    // the upper three bits of ToneMode before the comparison.
    case CLIP_FIELD_TONE:
        if ((memory.ToneMode & 0x1F) == STD_TONE_CTCSS)
            strText = MemoryToneText(memory.ToneIndex);
        break;
    case CLIP_FIELD_DCS:
        if ((memory.ToneMode & 0x1F) == STD_TONE_DCS)
            strText = MemoryDcsText(memory.DcsIndex);
        break;
    case CLIP_FIELD_MODE: strText = MemoryModeText(memory); break;
    case CLIP_FIELD_COMMENT: strText = MemoryCommentText(memory); break;
    }
    return strText;
}

// Returns a movable block, the kind SetClipboardData requires, or NULL when memory runs out. The
// caller owns the block until PutOnClipboard takes it.
HGLOBAL CopyToGlobal(const void* pData, size_t nBytes)
{
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hData == NULL)
        return NULL;
    void* pCopy = GlobalLock(hData);
    if (pCopy == NULL)
    {
        GlobalFree(hData);
        return NULL;
    }
    memcpy(pCopy, pData, nBytes);
    GlobalUnlock(hData);
    return hData;
}

// Hands the data to the open clipboard, which then owns it.
bool PutOnClipboard(UINT nFormat, HGLOBAL hData)
{
    if (hData != NULL && SetClipboardData(nFormat, hData) != NULL)
        return true;
    if (hData != NULL)
        GlobalFree(hData);
    return false;
}

} // namespace

CClipBoard::CClipBoard()
    : m_strFormatName(g_szRowFormat),
      m_nFormat((int)RegisterClipboardFormatA(g_szRowFormat)),
      m_nRecordSize((int)sizeof(StdMemory)),
      m_bRowData(false),
      m_bRowDataEx(false),
      m_nRowsSaved(0),
      m_nRowsLoaded(0)
{
    for (int i = 0; i < CLIPBOARD_COLUMNS; ++i)
    {
        m_strColumns[i] = g_columns[i].pszCaption;
        m_nColumnFields[i] = g_columns[i].field;
    }
}

CClipBoard* CClipBoard::CreateInstance()
{
    return new CClipBoard;
}

bool CClipBoard::CanDelete()
{
    return true;
}

// Puts the rows on the clipboard in both formats and returns TRUE only if both were accepted.
// Invalid arguments are refused before any member or the clipboard is touched.
BOOL CClipBoard::SaveRowClipData(int nCount, StdMemory* pRecords)
{
    if (nCount < 0 || (nCount > 0 && pRecords == NULL))
        return FALSE;
    m_nRowsSaved = 0;
    if (nCount == 0)
        return TRUE;    // nothing to copy: the clipboard keeps what it holds

    size_t nRecordBytes = (size_t)nCount * sizeof(StdMemory);
    char* pRows = new char[sizeof(ClipRowHeader) + nRecordBytes];
    ClipRowHeader header = { nCount, (INT32)sizeof(StdMemory) };
    memcpy(pRows, &header, sizeof(header));
    memcpy(pRows + sizeof(header), pRecords, nRecordBytes);
    // Both blocks are built before the clipboard is opened, so other programs are locked out only
    // for the short hand-over. A failed allocation gives NULL here, which PutOnClipboard reports
    // as a failure.
    HGLOBAL hRows = CopyToGlobal(pRows, sizeof(header) + nRecordBytes);
    delete[] pRows;

    CString strText = RowsText(nCount, pRecords);
    // CF_TEXT carries no length, so the terminating zero has to be copied too.
    HGLOBAL hText = CopyToGlobal((LPCTSTR)strText, (size_t)strText.GetLength() + 1);

    if (!OpenClipboard(NULL))
    {
        // Ownership passes only through SetClipboardData, so at this point both blocks still have
        // to be freed here.
        GlobalFree(hRows);
        GlobalFree(hText);
        return FALSE;
    }
    EmptyClipboard();
    bool bRows = PutOnClipboard((UINT)m_nFormat, hRows);
    bool bText = PutOnClipboard(CF_TEXT, hText);
    CloseClipboard();
    if (bRows)
        m_nRowsSaved = nCount;
    UpdateAvailability();
    return bRows && bText;
}

// Returns the number of rows the clipboard holds, not the number copied, which goes to
// m_nRowsLoaded. With pRecords NULL it only counts, so a caller can size its buffer first. With
// three rows held and nMax 2 it copies two and returns 3.
int CClipBoard::LoadRowClipData(StdMemory* pRecords, int nMax)
{
    m_nRowsLoaded = 0;
    if (!OpenClipboard(NULL))
        return 0;
    int nCount = 0;
    HGLOBAL hRows = GetClipboardData((UINT)m_nFormat);
    const char* pRows = hRows != NULL ? (const char*)GlobalLock(hRows) : NULL;
    if (pRows != NULL)
    {
        // Trust nothing in the block beyond what its size covers.
        size_t nSize = GlobalSize(hRows);
        ClipRowHeader header = { 0, 0 };
        if (nSize >= sizeof(header))
            memcpy(&header, pRows, sizeof(header));
        // A block too short for the header leaves nCount at 0, and that test comes first, so the
        // subtraction cannot wrap below zero. Dividing the size avoids the overflow that
        // multiplying a huge count could cause. A differing record size means another layout and
        // gives no rows.
        if (header.nCount > 0 && header.nRecordSize == (INT32)sizeof(StdMemory)
            && (nSize - sizeof(header)) / sizeof(StdMemory) >= (size_t)header.nCount)
            nCount = header.nCount;
        int nCopy = pRecords != NULL ? (nMax < nCount ? nMax : nCount) : 0;
        if (nCopy > 0)
            memcpy(pRecords, pRows + sizeof(header), (size_t)nCopy * sizeof(StdMemory));
        m_nRowsLoaded = nCopy;
        GlobalUnlock(hRows);
    }
    CloseClipboard();
    return nCount;
}

// The flags are a snapshot: a later change by another program stays unseen until the next call.
// The query does not need the clipboard to be open.
void CClipBoard::UpdateAvailability()
{
    m_bRowData = IsClipboardFormatAvailable((UINT)m_nFormat) != FALSE;
    m_bRowDataEx = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

CString CClipBoard::RowsText(int nCount, const StdMemory* pRecords) const
{
    CString strText;
    for (int i = 0; i < CLIPBOARD_COLUMNS; ++i)
    {
        strText += m_strColumns[i];
        strText += i + 1 < CLIPBOARD_COLUMNS ? "\t" : "\r\n";
    }
    for (int nRow = 0; nRow < nCount; ++nRow)
        for (int i = 0; i < CLIPBOARD_COLUMNS; ++i)
        {
            // The channel number is the row's position in this copy, counted from 1, not a number
            // stored in the record.
            strText += FieldText((ClipColumnField)m_nColumnFields[i], nRow + 1, pRecords[nRow]);
            strText += i + 1 < CLIPBOARD_COLUMNS ? "\t" : "\r\n";
        }
    return strText;
}

#include "RadioView.h"
#include "ClipBoard.h"
#include "HostMessages.h"
#include "MemoryText.h"

#include <algorithm>
#include <commctrl.h>
#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CRadioView, CView)

BEGIN_MESSAGE_MAP(CRadioView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_GETCAPACITY, OnGetCapacity)
    ON_MESSAGE(WM_HOST_CHECKFREQUENCY, OnCheckFrequency)
    ON_MESSAGE(WM_HOST_SETMEMORY, OnSetMemory)
    ON_MESSAGE(WM_SETREDRAW, OnSetRedraw)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
END_MESSAGE_MAP()

namespace {

struct ListColumn
{
    const char* pszCaption;
    int nWidth;
};

const ListColumn g_columns[] = {
    { "No.", 40 }, { "Name", 120 }, { "Receive", 90 }, { "Transmit", 90 }, { "Duplex", 50 },
    { "Offset", 70 }, { "Tone/DCS", 70 }, { "Comment", 260 },
};

CString ToneOrDcsText(const StdMemory& memory)
{
    switch (memory.ToneMode & 0x1F)
    {
    case STD_TONE_CTCSS: return MemoryToneText(memory.ToneIndex) + " Hz";
    case STD_TONE_DCS: return "D" + MemoryDcsText(memory.DcsIndex);
    default: return "";
    }
}

void SetItemText(HWND hWndList, int nItem, int nColumn, const CString& strText)
{
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = const_cast<LPSTR>((LPCSTR)strText);
    ::SendMessage(hWndList, LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

// A column is never narrower than its caption in the list's font, with the
// margins the header keeps on either side: a fixed width cuts the caption
// where fonts are wider.
int CaptionFittingWidth(HWND hWndList, const ListColumn& column)
{
    HWND hWndHeader = (HWND)::SendMessage(hWndList, LVM_GETHEADER, 0, 0);
    int nMargin = (int)::SendMessage(hWndHeader, HDM_GETBITMAPMARGIN, 0, 0);
    int nCaption = (int)::SendMessage(hWndList, LVM_GETSTRINGWIDTHA, 0, (LPARAM)column.pszCaption);
    return std::max(nCaption + 2 * nMargin, column.nWidth);
}

} // namespace

CRadioView::CRadioView() : m_hWndList(NULL), m_pClipBoard(CClipBoard::CreateInstance())
{
}

CRadioView::~CRadioView()
{
    if (m_pClipBoard != NULL && m_pClipBoard->CanDelete())
        delete m_pClipBoard;
}

int CRadioView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hWndList = ::CreateWindowExA(0, WC_LISTVIEWA, "",
                                   WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
                                   0, 0, 0, 0, m_hWnd, (HMENU)1, AfxGetInstanceHandle(), NULL);
    if (m_hWndList == NULL)
        return -1;
    ::SendMessage(m_hWndList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < (int)(sizeof(g_columns) / sizeof(g_columns[0])); ++i)
    {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<LPSTR>(g_columns[i].pszCaption);
        column.iSubItem = i;
        column.cx = CaptionFittingWidth(m_hWndList, g_columns[i]);
        ::SendMessage(m_hWndList, LVM_INSERTCOLUMNA, (WPARAM)i, (LPARAM)&column);
    }
    return 0;
}

void CRadioView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_hWndList != NULL)
        ::MoveWindow(m_hWndList, 0, 0, cx, cy, TRUE);
}

void CRadioView::OnDraw(CDC*)
{
    // The list paints the whole client area.
}

void CRadioView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    FillList();
}

void CRadioView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    const CRadioDoc::MemoryMap& memories = GetDocument()->GetMemories();
    auto it = memories.find((int)lHint);
    if (lHint != RADIO_HINT_ALL && it != memories.end())
        ShowMemory(it->first, it->second);
    else
        FillList();
}

void CRadioView::FillList()
{
    if (m_hWndList == NULL)
        return;
    ::SendMessage(m_hWndList, LVM_DELETEALLITEMS, 0, 0);
    int nItem = 0;
    for (const auto& entry : GetDocument()->GetMemories())
        ShowMemoryInRow(InsertRow(nItem++, entry.first), entry.first, entry.second);
}

// Updates the row of a memory, or inserts it in number order. The list's
// rows are the document's memories in number order, so the memory's place in
// the map is its row, and a list one row short of the map has yet to show it.
// The place of the last memory is found at once: filling a radio memory by
// memory stays linear.
void CRadioView::ShowMemory(int nNumber, const StdMemory& memory)
{
    if (m_hWndList == NULL)
        return;
    const CRadioDoc::MemoryMap& memories = GetDocument()->GetMemories();
    auto it = memories.find(nNumber);
    if (it == memories.end())
        return;
    int nItem = std::next(it) == memories.end() ? (int)memories.size() - 1
                                                : (int)std::distance(memories.begin(), it);
    if ((int)::SendMessage(m_hWndList, LVM_GETITEMCOUNT, 0, 0) < (int)memories.size())
        nItem = InsertRow(nItem, nNumber);
    ShowMemoryInRow(nItem, nNumber, memory);
}

int CRadioView::InsertRow(int nItem, int nNumber)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM | LVIF_TEXT;
    item.iItem = nItem;
    item.lParam = nNumber;
    item.pszText = const_cast<LPSTR>("");
    return (int)::SendMessage(m_hWndList, LVM_INSERTITEMA, 0, (LPARAM)&item);
}

void CRadioView::ShowMemoryInRow(int nItem, int nNumber, const StdMemory& memory)
{
    CString strNumber;
    strNumber.Format("%d", nNumber);
    const CString texts[] = {
        strNumber, MemoryNameText(memory), MemoryFrequencyText(memory.RxFrequency, 4),
        MemoryFrequencyText(memory.TxFrequency, 4), MemoryDuplexText(memory),
        MemoryFrequencyText(memory.Offset, 4), ToneOrDcsText(memory), MemoryCommentText(memory),
    };
    for (int i = 0; i < (int)(sizeof(texts) / sizeof(texts[0])); ++i)
        SetItemText(m_hWndList, nItem, i, texts[i]);
}

LRESULT CRadioView::OnGetCapacity(WPARAM, LPARAM)
{
    return GetDocument()->GetCapacity();
}

LRESULT CRadioView::OnCheckFrequency(WPARAM, LPARAM lParam)
{
    return GetDocument()->AcceptsFrequency((uint32_t)lParam) ? 1 : 0;
}

// The record stays the sender's: it is copied during the call. Its address
// means something only to a sender on this thread (the plug-in runs on the
// host's user-interface thread); one sent from elsewhere is refused.
LRESULT CRadioView::OnSetMemory(WPARAM wParam, LPARAM lParam)
{
    const StdMemory* pMemory = reinterpret_cast<const StdMemory*>(lParam);
    if (pMemory == NULL || ::InSendMessage())
        return FALSE;
    return GetDocument()->SetMemory((int)wParam, *pMemory);
}

// Redrawing switched off for a fill applies to the list, which does the
// painting. The view's own state goes first: a list inside a view that does
// not draw takes no invalidation.
LRESULT CRadioView::OnSetRedraw(WPARAM wParam, LPARAM)
{
    LRESULT nResult = Default();
    if (m_hWndList != NULL)
    {
        ::SendMessage(m_hWndList, WM_SETREDRAW, wParam, 0);
        if (wParam)
            ::RedrawWindow(m_hWndList, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return nResult;
}

int CRadioView::CopyChannels()
{
    if (m_pClipBoard == NULL || m_hWndList == NULL)
        return 0;
    const CRadioDoc::MemoryMap& memories = GetDocument()->GetMemories();
    bool bSelectedOnly = ::SendMessage(m_hWndList, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    std::vector<StdMemory> records;
    int nItem = 0;
    for (auto it = memories.begin(); it != memories.end(); ++it, ++nItem)
        if (!bSelectedOnly || ::SendMessage(m_hWndList, LVM_GETITEMSTATE, (WPARAM)nItem, LVIS_SELECTED) != 0)
            records.push_back(it->second);
    if (records.empty())
        return 0;
    return m_pClipBoard->SaveRowClipData((int)records.size(), records.data()) ? (int)records.size() : 0;
}

int CRadioView::PasteChannels()
{
    if (m_pClipBoard == NULL)
        return 0;
    int nCount = m_pClipBoard->LoadRowClipData(NULL, 0);
    if (nCount <= 0)
        return 0;
    std::vector<StdMemory> records((size_t)nCount);
    nCount = m_pClipBoard->LoadRowClipData(records.data(), nCount);
    return GetDocument()->AppendMemories(records.data(), nCount < (int)records.size() ? nCount : (int)records.size());
}

void CRadioView::OnEditCopy()
{
    CopyChannels();
}

void CRadioView::OnEditPaste()
{
    PasteChannels();
}

#include "RadioView.h"
#include "ClipBoard.h"
#include "HostMessages.h"
#include "MainFrame.h"
#include "MemoryText.h"

#include <algorithm>
#include <commctrl.h>
#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CRadioView, CView)

namespace {
const int kListId = 1;  // the list's control id
}

BEGIN_MESSAGE_MAP(CRadioView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_GETCAPACITY, OnGetCapacity)
    ON_MESSAGE(WM_HOST_CHECKFREQUENCY, OnCheckFrequency)
    ON_MESSAGE(WM_HOST_SETMEMORY, OnSetMemory)
    ON_MESSAGE(WM_SETREDRAW, OnSetRedraw)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_NOTIFY(LVN_GETDISPINFOA, kListId, OnGetRowText)
END_MESSAGE_MAP()

namespace {

CString ToneOrDcsText(const StdMemory& memory)
{
    switch (memory.ToneMode & 0x1F)
    {
    case STD_TONE_CTCSS: return MemoryToneText(memory.ToneIndex) + " Hz";
    case STD_TONE_DCS: return "D" + MemoryDcsText(memory.DcsIndex);
    default: return "";
    }
}

CString NumberText(int nNumber, const StdMemory&)
{
    CString strNumber;
    strNumber.Format("%d", nNumber);
    return strNumber;
}
CString NameText(int, const StdMemory& memory) { return MemoryNameText(memory); }
CString ReceiveText(int, const StdMemory& memory) { return MemoryFrequencyText(memory.RxFrequency, 4); }
CString TransmitText(int, const StdMemory& memory) { return MemoryFrequencyText(memory.TxFrequency, 4); }
CString DuplexText(int, const StdMemory& memory) { return MemoryDuplexText(memory); }
CString OffsetText(int, const StdMemory& memory)
{
    return MemoryHasOffset(memory) ? MemoryFrequencyText(memory.Offset, 4) : CString();
}
CString ToneText(int, const StdMemory& memory) { return ToneOrDcsText(memory); }
CString CommentText(int, const StdMemory& memory) { return MemoryCommentText(memory); }

struct ListColumn
{
    const char* pszCaption;
    int nWidth;
    CString (*pfnText)(int nNumber, const StdMemory& memory);
};

const ListColumn g_columns[] = {
    { "No.", 40, NumberText }, { "Name", 120, NameText }, { "Receive", 90, ReceiveText },
    { "Transmit", 90, TransmitText }, { "Duplex", 50, DuplexText }, { "Offset", 70, OffsetText },
    { "Tone/DCS", 70, ToneText }, { "Comment", 260, CommentText },
};
const int kColumns = (int)(sizeof(g_columns) / sizeof(g_columns[0]));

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

// The host's main frame, which reports fills in its status bar; NULL when
// the view lives in another frame.
CMainFrame* HostMainFrame()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != NULL && pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(pMainWnd)
                                                                               : NULL;
}

} // namespace

CRadioView::CRadioView()
    : m_hWndList(NULL), m_pClipBoard(CClipBoard::CreateInstance()), m_bFilling(FALSE), m_fill()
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
    // The list asks for the texts of the rows it shows: a radio of many
    // thousand channels fills at once.
    m_hWndList = ::CreateWindowExA(0, WC_LISTVIEWA, "",
                                   WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                   0, 0, 0, 0, m_hWnd, (HMENU)(INT_PTR)kListId, AfxGetInstanceHandle(), NULL);
    if (m_hWndList == NULL)
        return -1;
    ::SendMessage(m_hWndList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < kColumns; ++i)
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
    if (lHint != RADIO_HINT_ALL && memories.count((int)lHint) != 0)
        ShowMemory((int)lHint);
    else
        FillList();
}

// The list's rows are the document's memories in number order.
void CRadioView::FillList()
{
    if (m_hWndList == NULL)
        return;
    m_rowNumbers.clear();
    for (const auto& entry : GetDocument()->GetMemories())
        m_rowNumbers.push_back(entry.first);
    ::SendMessage(m_hWndList, LVM_SETITEMCOUNT, m_rowNumbers.size(), 0);
    ::InvalidateRect(m_hWndList, NULL, TRUE);
}

// Shows a memory that was stored or changed. A new last memory is one more
// row, found at once: filling a radio memory by memory stays linear.
void CRadioView::ShowMemory(int nNumber)
{
    if (m_hWndList == NULL)
        return;
    auto it = std::lower_bound(m_rowNumbers.begin(), m_rowNumbers.end(), nNumber);
    const int nItem = (int)(it - m_rowNumbers.begin());
    if (it != m_rowNumbers.end() && *it == nNumber)
    {
        ::SendMessage(m_hWndList, LVM_REDRAWITEMS, nItem, nItem);
        return;
    }
    const bool bLast = it == m_rowNumbers.end();
    m_rowNumbers.insert(it, nNumber);
    ::SendMessage(m_hWndList, LVM_SETITEMCOUNT, m_rowNumbers.size(),
                  bLast ? LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL : 0);
}

void CRadioView::OnGetRowText(NMHDR* pNMHDR, LRESULT* pResult)
{
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    *pResult = 0;
    if (!(item.mask & LVIF_TEXT) || item.pszText == NULL || item.cchTextMax <= 0)
        return;
    item.pszText[0] = '\0';
    if (item.iItem < 0 || item.iItem >= (int)m_rowNumbers.size() || item.iSubItem < 0 || item.iSubItem >= kColumns)
        return;
    const CRadioDoc::MemoryMap& memories = GetDocument()->GetMemories();
    auto it = memories.find(m_rowNumbers[item.iItem]);
    if (it != memories.end())
        lstrcpynA(item.pszText, g_columns[item.iSubItem].pfnText(it->first, it->second), item.cchTextMax);
}

// Create asks for the capacity before it offers the first row.
LRESULT CRadioView::OnGetCapacity(WPARAM, LPARAM)
{
    m_bFilling = TRUE;
    m_fill = CFillCounts();
    return GetDocument()->GetCapacity();
}

LRESULT CRadioView::OnCheckFrequency(WPARAM, LPARAM lParam)
{
    BOOL bAccepted = GetDocument()->AcceptsFrequency((uint32_t)lParam);
    if (!bAccepted && m_bFilling)
        ++m_fill.nFrequencyRefused;
    return bAccepted ? 1 : 0;
}

// The record stays the sender's: it is copied during the call. Its address
// means something only to a sender on this thread (the plug-in runs on the
// host's user-interface thread); one sent from elsewhere is refused.
LRESULT CRadioView::OnSetMemory(WPARAM wParam, LPARAM lParam)
{
    const StdMemory* pMemory = reinterpret_cast<const StdMemory*>(lParam);
    if (pMemory == NULL || ::InSendMessage())
        return FALSE;
    BOOL bStored = GetDocument()->SetMemory((int)wParam, *pMemory);
    if (bStored && m_bFilling)
        ++m_fill.nStored;
    return bStored;
}

// Redrawing switched off for a fill applies to the list, which does the
// painting. The view's own state goes first: a list inside a view that does
// not draw takes no invalidation. Redrawing switched on again ends a fill,
// which the main frame then reports.
LRESULT CRadioView::OnSetRedraw(WPARAM wParam, LPARAM)
{
    LRESULT nResult = Default();
    if (m_hWndList != NULL)
    {
        ::SendMessage(m_hWndList, WM_SETREDRAW, wParam, 0);
        if (wParam)
            ::RedrawWindow(m_hWndList, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (wParam && m_bFilling)
    {
        m_bFilling = FALSE;
        if (CMainFrame* pMainFrame = HostMainFrame())
            pMainFrame->ReportFill(GetDocument(), m_fill);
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
    std::vector<StdMemory> records;
    int nCount = m_pClipBoard != NULL ? m_pClipBoard->LoadRowClipData(NULL, 0) : 0;
    if (nCount > 0)
    {
        records.resize((size_t)nCount);
        nCount = std::min(m_pClipBoard->LoadRowClipData(records.data(), nCount), nCount);
    }
    nCount = std::max(nCount, 0);
    const CFillCounts fill = nCount > 0 ? GetDocument()->AppendMemories(records.data(), nCount) : CFillCounts();
    if (CMainFrame* pMainFrame = HostMainFrame())
        pMainFrame->ReportPaste(GetDocument(), nCount, fill);
    return fill.nStored;
}

void CRadioView::OnEditCopy()
{
    CopyChannels();
}

void CRadioView::OnEditPaste()
{
    PasteChannels();
}

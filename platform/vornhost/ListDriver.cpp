/*
 * Works the list window from outside, with window messages for its controls and dispatch calls for
 * its grid. Controls are found by id; a choice is set in the control and then announced to its
 * parent, after which PumpMessages lets posted work finish. Success is judged by what changed,
 * such as a new document or an item's data, and failure goes back as NULL, FALSE or 0 for the
 * caller to word. CBoxAnswerer stands apart: while one exists, it reports and answers the dialogs
 * that this thread activates.
 */
#include "ListDriver.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"

#include <afxdisp.h>

namespace {

// A combo box sends no notification when its selection is set by message, so the parent is told
// here as the control would tell it after a user's action.
void SendCommand(HWND hWndControl, WORD nCode)
{
    ::SendMessage(::GetParent(hWndControl), WM_COMMAND,
                  MAKEWPARAM(::GetDlgCtrlID(hWndControl), nCode), (LPARAM)hWndControl);
}

BOOL IsRowShown(CWnd* pGrid, long nRow)
{
    // The hidden property speaks of the grid's current row, so the row is set first; the grid is
    // left on it.
    pGrid->SetProperty(GRID_DISPID_ROW, VT_I4, nRow);
    BOOL bHidden = FALSE;
    pGrid->GetProperty(GRID_DISPID_ROWHIDDEN, VT_BOOL, &bHidden);
    return !bHidden;
}

// A row value of 0 names no record: the list window could not convert the
// row, and Create passes it over.
void CountOutputRow(CWnd* pGrid, long nRow, CListRowCounts& counts)
{
    static const BYTE kParams[] = VTS_I4;
    long nValue = 0;
    pGrid->InvokeHelper(GRID_DISPID_GETROWDATA, DISPATCH_METHOD, VT_I4, &nValue, kParams, nRow);
    ++(nValue != 0 ? counts.nOutput : counts.nUnconverted);
}

// Each row found is where the next search starts, beginning at 0, before the first row. With 2, 5
// and 7 selected and 5 hidden, rows 2 and 7 are counted.
void CountShownSelected(CWnd* pGrid, CListRowCounts& counts)
{
    static const BYTE kParams[] = VTS_I4;
    long nRow = 0;
    for (;;)
    {
        pGrid->InvokeHelper(GRID_DISPID_GETNEXTSELECTEDROW, DISPATCH_METHOD, VT_I4, &nRow, kParams, nRow);
        if (nRow == GRID_NO_MORE_SELECTED)
            return;
        if (IsRowShown(pGrid, nRow))
            CountOutputRow(pGrid, nRow, counts);
    }
}

} // namespace

// Sent messages are done on return, but posted ones wait in the queue; this handles them until it
// is empty.
void PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Searches all levels below the parent, where GetDlgItem sees only direct children. The first
// match ends the search; NULL means there is none.
HWND FindDescendant(HWND hWndParent, int nId)
{
    struct Search { int nId; HWND hWnd; } search = { nId, NULL };
    ::EnumChildWindows(hWndParent, [](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        if (::GetDlgCtrlID(hWnd) != pSearch->nId)
            return TRUE;
        pSearch->hWnd = hWnd;
        return FALSE;
    }, (LPARAM)&search);
    return search.hWnd;
}

// CreateFromList looks for this same text in Modules, so the two have to agree.
CString ModelName(CDocTemplate* pTemplate)
{
    CString strModel;
    pTemplate->GetDocString(strModel, CDocTemplate::fileNewName);
    return strModel;
}

CString ItemText(HWND hWndCombo, int nItem)
{
    CString strText;
    int nLength = (int)::SendMessage(hWndCombo, CB_GETLBTEXTLEN, (WPARAM)nItem, 0);
    // An empty item and an error (CB_ERR, which is negative) both give an empty text.
    if (nLength > 0)
    {
        ::SendMessageA(hWndCombo, CB_GETLBTEXT, (WPARAM)nItem, (LPARAM)strText.GetBuffer(nLength));
        strText.ReleaseBuffer(nLength);
    }
    return strText;
}

// Relies on a template adding new documents at the end of its list; NULL when it has none.
CRadioDoc* LastDocument(CDocTemplate* pTemplate)
{
    CDocument* pLast = NULL;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != NULL)
        pLast = pTemplate->GetNextDoc(pos);
    return static_cast<CRadioDoc*>(pLast);
}

LRESULT ListState(HWND hWndList)
{
    HWND hWndView = ::GetDlgItem(hWndList, AFX_IDW_PANE_FIRST);
    return hWndView != NULL ? ::SendMessage(hWndView, WM_TREKORA_GETLISTSTATE, 0, 0) : 0;
}

CRadioDoc* CreateFromList(HWND hWndList, CRadioTemplate* pTemplate)
{
    HWND hWndModules = FindDescendant(hWndList, IDC_MODULES);
    HWND hWndCreate = FindDescendant(hWndList, IDC_CREATE);
    if (hWndModules == NULL || hWndCreate == NULL)
        return NULL;
    LRESULT nItem = ::SendMessageA(hWndModules, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                   (LPARAM)(LPCTSTR)ModelName(pTemplate));
    if (nItem == CB_ERR)
        return NULL;
    ::SendMessage(hWndModules, CB_SETCURSEL, (WPARAM)nItem, 0);
    SendCommand(hWndModules, CBN_SELCHANGE);
    // The click returns no result, so the last document is compared before and after: A then B
    // gives B, A then A gives NULL.
    CRadioDoc* pBefore = LastDocument(pTemplate);
    SendCommand(hWndCreate, BN_CLICKED);
    PumpMessages();
    CRadioDoc* pAfter = LastDocument(pTemplate);
    return pAfter != pBefore ? pAfter : NULL;
}

HWND OpenBandList(HWND hWndBands)
{
    ::SendMessage(hWndBands, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    COMBOBOXINFO info = { sizeof(info) };
    if (!::GetComboBoxInfo(hWndBands, &info) || !::IsWindowVisible(info.hwndList))
        return NULL;
    return info.hwndList;
}

void ClickListItem(HWND hWndDropList, int nItem)
{
    RECT rect = {}, rectClient = {};
    ::GetClientRect(hWndDropList, &rectClient);
    ::SendMessage(hWndDropList, LB_GETITEMRECT, (WPARAM)nItem, (LPARAM)&rect);
    // An item outside the visible part cannot be clicked. Scrolling moves it, so its rectangle is
    // read again.
    if (rect.top < rectClient.top || rect.bottom > rectClient.bottom)
    {
        ::SendMessage(hWndDropList, LB_SETTOPINDEX, (WPARAM)nItem, 0);
        ::SendMessage(hWndDropList, LB_GETITEMRECT, (WPARAM)nItem, (LPARAM)&rect);
    }
    // The middle of the item: a rectangle from 0,26 to 120,39 is clicked at 60,32.
    LPARAM lPoint = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessage(hWndDropList, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessage(hWndDropList, WM_LBUTTONUP, 0, lPoint);
    PumpMessages();
}

// The drop-down list must be open. Only a change between zero and nonzero item data counts as a
// toggle.
BOOL ToggleBand(HWND hWndBands, HWND hWndDropList, int nItem)
{
    LRESULT nBefore = ::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)nItem, 0);
    ClickListItem(hWndDropList, nItem);
    return (::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)nItem, 0) != 0) != (nBefore != 0);
}

BOOL ChooseSource(HWND hWndList, int nComboId, const CString& strCaption)
{
    HWND hWndCombo = FindDescendant(hWndList, nComboId);
    // A missing combo box is treated like a missing caption, and FALSE is returned with nothing
    // changed.
    LRESULT nItem = hWndCombo != NULL ? ::SendMessageA(hWndCombo, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                                       (LPARAM)(LPCTSTR)strCaption)
                                      : CB_ERR;
    // The caption is found as the list tells its items apart: letter case aside.
    if (nItem == CB_ERR)
        return FALSE;
    ::SendMessage(hWndCombo, CB_SETCURSEL, (WPARAM)nItem, 0);
    SendCommand(hWndCombo, CBN_SELCHANGE);
    SendCommand(hWndCombo, CBN_CLOSEUP);
    return TRUE;
}

BOOL CountListRows(HWND hWndList, CListRowCounts& counts)
{
    HWND hWndGrid = FindDescendant(hWndList, IDC_GRID);
    // The grid calls need the CWnd that hosts the control; a temporary wrapper would have no
    // control behind it. Without a grid the counts stay as they were.
    CWnd* pGrid = hWndGrid != NULL ? CWnd::FromHandlePermanent(hWndGrid) : NULL;
    if (pGrid == NULL)
        return FALSE;
    long nSelected = 0;
    counts = CListRowCounts();
    pGrid->GetProperty(GRID_DISPID_ROWCOUNT, VT_I4, &counts.nRows);
    pGrid->GetProperty(GRID_DISPID_SELECTEDCOUNT, VT_I4, &nSelected);
    // Rows count from 1. Of five rows with 3 hidden, nShown is 4; with nothing selected those four
    // are sorted into output and unconverted, but with 3 and 4 selected only row 4 is.
    for (long nRow = 1; nRow <= counts.nRows; ++nRow)
    {
        if (!IsRowShown(pGrid, nRow))
            continue;
        ++counts.nShown;
        if (nSelected == 0)
            CountOutputRow(pGrid, nRow, counts);
    }
    if (nSelected != 0)
        CountShownSelected(pGrid, counts);
    return TRUE;
}

// The hook procedure is static and gets no object, so it finds its listener here; one answerer at
// a time may exist.
CBoxAnswerer* CBoxAnswerer::s_pActive = NULL;

CBoxAnswerer::CBoxAnswerer(const Listener& listener)
    : m_listener(listener), m_hHook(::SetWindowsHookExA(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId()))
{
    s_pActive = this;
}

CBoxAnswerer::~CBoxAnswerer()
{
    ::UnhookWindowsHookEx(m_hHook);
    s_pActive = NULL;
}

LRESULT CALLBACK CBoxAnswerer::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_ACTIVATE && s_pActive != NULL)
    {
        HWND hWnd = (HWND)wParam;
        char szClass[16] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // The window class of system dialogs, message boxes among them; 0xFFFF is the id of a
        // message box's text. Longer texts are cut to the buffers.
        if (strcmp(szClass, "#32770") == 0)
        {
            char szCaption[128] = "", szText[512] = "";
            ::GetWindowTextA(hWnd, szCaption, sizeof(szCaption));
            ::GetDlgItemTextA(hWnd, 0xFFFF, szText, sizeof(szText));
            s_pActive->m_listener(szCaption, szText);
            AnswerWithDefaultButton(hWnd);
        }
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

// Posted, because at activation the dialog is not yet reading messages; its own loop then turns
// Enter into the default button.
void AnswerWithDefaultButton(HWND hWndDialog)
{
    ::PostMessage(hWndDialog, WM_KEYDOWN, VK_RETURN, 0);
}

// A stand-in plug-in module for the host's tests: an extension DLL that
// exports a frame class named CTrekoraFrame with the plug-in's Create1, its
// two notifications to the host (closing, and its menu id on activation) and
// a Modules list with a Create button that store a fixed set of
// channels in a new radio document the way the plug-in does, a band list
// whose open list clears or sets a band's check on a click, and Edit
// Copy, which puts the channels of the checked bands on the row clipboard.
#include <afxwin.h>
#include <commctrl.h>
#include <string.h>
#include <vector>
#include "ClipBoard.h"
#include "HostMessages.h"
#include "ListWindowFacts.h"
#include "StdMemory.h"

namespace {

const UINT_PTR kBandListSubclass = 1;

struct TestChannel
{
    const char* pszName;
    uint32_t nRx;
};

// 2 m, 70 cm, 1.25 m, HF and broadcast channels: every model refuses some.
const TestChannel g_channels[] = {
    { "2M-1", 146940000 }, { "2M-2", 147000000 }, { "70CM-1", 442125000 }, { "HF-1", 29620000 },
    { "2M-3", 146520000 }, { "125-1", 224940000 }, { "70CM-2", 444000000 }, { "AM-1", 1010000 },
    { "2M-4", 145230000 }, { "2M-5", 145490000 }, { "70CM-3", 449500000 }, { "2M-6", 146610000 },
    { "70CM-4", 441000000 }, { "6M-1", 53090000 }, { "2M-7", 147330000 },
};

// A channel's band is its name up to the dash.
CString BandOf(const TestChannel& channel)
{
    return CString(channel.pszName, (int)(strchr(channel.pszName, '-') - channel.pszName));
}

// A click on an item of the open band list toggles that band's check and
// leaves the list open.
LRESULT CALLBACK BandListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwCombo)
{
    if (message != WM_LBUTTONDOWN)
        return ::DefSubclassProc(hWnd, message, wParam, lParam);
    LRESULT nHit = ::SendMessage(hWnd, LB_ITEMFROMPOINT, 0, lParam);
    if (HIWORD(nHit) == 0)
    {
        HWND hWndCombo = (HWND)dwCombo;
        LRESULT nCheck = ::SendMessage(hWndCombo, CB_GETITEMDATA, LOWORD(nHit), 0);
        ::SendMessage(hWndCombo, CB_SETITEMDATA, LOWORD(nHit), nCheck == 0);
    }
    return 0;
}

StdMemory MakeChannel(const TestChannel& channel)
{
    StdMemory memory;
    memset(&memory, 0, sizeof(memory));
    memory.Flags = STD_FLAG_VALID | STD_FLAG_NAMED;
    memory.RxFrequency = memory.TxFrequency = channel.nRx;
    memory.Mode = channel.nRx < STD_MODE_AM_BELOW ? 1 : 0;
    memcpy(memory.Name, channel.pszName, strlen(channel.pszName));  // all shorter than the field
    memory.ToneIndex = memory.SecondToneIndex = STD_DEFAULT_TONE_INDEX;
    memory.Flags2 = STD_FLAGS2_DEFAULT;
    return memory;
}

} // namespace

class AFX_EXT_CLASS CTrekoraFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CTrekoraFrame)
public:
    BOOL Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                 CMDIFrameWnd* pParentWnd);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void CreateBandList();
    void CreateChannels();
    std::vector<StdMemory> CheckedChannels() const;
    afx_msg void OnEditCopy();

    HWND m_hWndMain = NULL;
    HWND m_hWndModules = NULL;
    HWND m_hWndBands = NULL;

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTrekoraFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTrekoraFrame, CMDIChildWnd)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
END_MESSAGE_MAP()

BOOL CTrekoraFrame::Create1(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                            CMDIFrameWnd* pParentWnd)
{
    m_hWndMain = pParentWnd->GetSafeHwnd();
    if (!CMDIChildWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, NULL))
        return FALSE;
    CreateControls();
    return TRUE;
}

void CTrekoraFrame::CreateControls()
{
    m_hWndModules = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT,
                                      8, 8, 300, 200, m_hWnd, (HMENU)IDC_MODULES, NULL, NULL);
    ::CreateWindowExA(0, "BUTTON", "Create", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                      316, 8, 60, 24, m_hWnd, (HMENU)IDC_CREATE, NULL, NULL);
    POSITION pos = AfxGetApp()->GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = AfxGetApp()->GetNextDocTemplate(pos);
        CString strName;
        if (!pTemplate->GetDocString(strName, CDocTemplate::fileNewName) || strName.IsEmpty())
            continue;
        int nItem = (int)::SendMessageA(m_hWndModules, CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)strName);
        ::SendMessage(m_hWndModules, CB_SETITEMDATA, (WPARAM)nItem, (LPARAM)pTemplate);
    }
    CreateBandList();
}

void CTrekoraFrame::CreateBandList()
{
    m_hWndBands = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS,
                                    8, 40, 300, 200, m_hWnd, (HMENU)IDC_BANDS, NULL, NULL);
    for (const TestChannel& channel : g_channels)
    {
        CString strBand = BandOf(channel);
        if (::SendMessageA(m_hWndBands, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)strBand) != CB_ERR)
            continue;
        int nItem = (int)::SendMessageA(m_hWndBands, CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)strBand);
        ::SendMessage(m_hWndBands, CB_SETITEMDATA, (WPARAM)nItem, 1);
    }
    COMBOBOXINFO info = { sizeof(info) };
    if (::GetComboBoxInfo(m_hWndBands, &info))
        ::SetWindowSubclass(info.hwndList, BandListProc, kBandListSubclass, (DWORD_PTR)m_hWndBands);
}

std::vector<StdMemory> CTrekoraFrame::CheckedChannels() const
{
    std::vector<StdMemory> channels;
    for (const TestChannel& channel : g_channels)
    {
        LRESULT nItem = ::SendMessageA(m_hWndBands, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)BandOf(channel));
        if (::SendMessage(m_hWndBands, CB_GETITEMDATA, (WPARAM)nItem, 0) != 0)
            channels.push_back(MakeChannel(channel));
    }
    return channels;
}

void CTrekoraFrame::OnEditCopy()
{
    std::vector<StdMemory> channels = CheckedChannels();
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    if (!channels.empty())
        pClipBoard->SaveRowClipData((int)channels.size(), channels.data());
    if (pClipBoard->CanDelete())
        delete pClipBoard;
}

// The plug-in's Create: a new document of the chosen template, its last
// view asked for the capacity and each channel's frequency, memories 1, 2, 3...
void CTrekoraFrame::CreateChannels()
{
    LRESULT nItem = ::SendMessage(m_hWndModules, CB_GETCURSEL, 0, 0);
    if (nItem == CB_ERR)
        return;
    CDocTemplate* pTemplate = (CDocTemplate*)::SendMessage(m_hWndModules, CB_GETITEMDATA, (WPARAM)nItem, 0);
    pTemplate->OpenDocumentFile(NULL, TRUE);
    CDocument* pDoc = NULL;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL;)
        pDoc = pTemplate->GetNextDoc(pos);
    CView* pView = NULL;
    for (POSITION pos = pDoc != NULL ? pDoc->GetFirstViewPosition() : NULL; pos != NULL;)
        pView = pDoc->GetNextView(pos);
    if (pView == NULL)
        return;
    HWND hWndView = pView->m_hWnd;
    ::SendMessage(hWndView, WM_SETREDRAW, FALSE, 0);
    int nCapacity = (int)::SendMessage(hWndView, WM_HOST_GETCAPACITY, 1, 1);
    int nStored = 0;
    for (StdMemory& memory : CheckedChannels())
    {
        if ((nCapacity != -1 && nStored >= nCapacity)
            || !::SendMessage(hWndView, WM_HOST_CHECKFREQUENCY, 1, (LPARAM)memory.RxFrequency))
            continue;
        ::SendMessage(hWndView, WM_HOST_SETMEMORY, (WPARAM)++nStored, (LPARAM)&memory);
    }
    ::SendMessage(hWndView, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hWndView, NULL, FALSE);
}

LRESULT CTrekoraFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        ::SendMessage(m_hWndMain, WM_HOST_CLOSING, 0, 0);
    else if (message == WM_MDIACTIVATE && (HWND)lParam == m_hWnd)
        ::SendMessage(m_hWndMain, WM_MDISETMENU, HOST_PLUGIN_MENU_ID, 0);
    else if (message == WM_COMMAND && LOWORD(wParam) == IDC_CREATE && HIWORD(wParam) == BN_CLICKED)
    {
        CreateChannels();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

static AFX_EXTENSION_MODULE g_testFrameModule = { 0 };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        if (!AfxInitExtensionModule(g_testFrameModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_testFrameModule);
    }
    else if (dwReason == DLL_PROCESS_DETACH)
        AfxTermExtensionModule(g_testFrameModule);
    return TRUE;
}

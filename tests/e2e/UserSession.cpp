#include "UserSession.h"

#include <string.h>
#include <algorithm>

namespace {

const char kHostExe[] = "VornHost.exe";
const char kMainCaption[] = "Vorn Radio Programmer";
const char kDialogClass[] = "#32770";
const char kDropListClass[] = "ComboLBox";
const DWORD kPollMs = 20;
const DWORD kStartTimeoutMs = 30000;
const DWORD kEndTimeoutMs = 20000;
// Time for input to travel through the window server to the host's queue
// before the host is asked whether it is idle.
const DWORD kInputTravelMs = 60;
// What SendInput's absolute coordinates span.
const int kAbsoluteRange = 65535;

std::string ExeFolder()
{
    char szPath[MAX_PATH];
    ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    *strrchr(szPath, '\\') = 0;
    return szPath;
}

std::string ClassOf(HWND hWnd)
{
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return szClass;
}

struct WindowSearch
{
    DWORD dwProcessId;
    const char* pszClass;
    const char* pszCaption;
    HWND hWnd;
};

bool Matches(HWND hWnd, const WindowSearch& search)
{
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    return dwProcessId == search.dwProcessId && ::IsWindowVisible(hWnd) && ClassOf(hWnd) == search.pszClass
        && (search.pszCaption == NULL || WindowText(hWnd) == search.pszCaption);
}

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* pSearch = (WindowSearch*)lParam;
    if (!Matches(hWnd, *pSearch))
        return TRUE;
    pSearch->hWnd = hWnd;
    return FALSE;
}

INPUT KeyInput(WORD nKey, bool bUp)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = nKey;
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT MouseInput(POINT point, DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, kAbsoluteRange, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, kAbsoluteRange, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

// Holds the modifier keys down around the inputs.
void SendWithModifiers(const std::vector<INPUT>& inputs, const std::vector<WORD>& modifiers)
{
    std::vector<INPUT> all;
    for (WORD nKey : modifiers)
        all.push_back(KeyInput(nKey, false));
    all.insert(all.end(), inputs.begin(), inputs.end());
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        all.push_back(KeyInput(*it, true));
    ::SendInput((UINT)all.size(), all.data(), sizeof(INPUT));
    ::Sleep(kInputTravelMs);
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    while (!condition())
    {
        if (::GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        ::Sleep(kPollMs);
    }
    return true;
}

CHostProcess::~CHostProcess()
{
    if (m_process.hProcess == NULL)
        return;
    if (!HasEnded())
        ::TerminateProcess(m_process.hProcess, 1);
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

bool CHostProcess::Start()
{
    std::string strCommand = "\"" + ExeFolder() + "\\" + kHostExe + "\"";
    STARTUPINFOA si = { sizeof(si) };
    if (!::CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &m_process))
        return false;
    ::WaitForInputIdle(m_process.hProcess, kStartTimeoutMs);
    WaitUntil([this] { return (m_hWndMain = FindMainByCaption()) != NULL; }, kStartTimeoutMs);
    if (m_hWndMain == NULL)
        return false;
    ::SetForegroundWindow(m_hWndMain);
    Settle();
    return true;
}

HWND CHostProcess::FindMainByCaption() const
{
    struct Search { DWORD dwProcessId; HWND hWnd; } search = { m_process.dwProcessId, NULL };
    ::EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        DWORD dwProcessId = 0;
        ::GetWindowThreadProcessId(hWnd, &dwProcessId);
        if (dwProcessId != pSearch->dwProcessId || !::IsWindowVisible(hWnd)
            || WindowText(hWnd).find(kMainCaption) != 0)
            return TRUE;
        pSearch->hWnd = hWnd;
        return FALSE;
    }, (LPARAM)&search);
    return search.hWnd;
}

bool CHostProcess::HasEnded() const
{
    return m_process.hProcess == NULL || ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
}

bool CHostProcess::CloseMainWindow()
{
    ::SetForegroundWindow(m_hWndMain);
    UserInput::PressKey(VK_F4, { VK_MENU });
    return WaitUntil([this] {
        if (HasEnded())
            return true;
        // "Save changes?" and the like: the documents are not kept.
        if (HWND hWndBox = FindShown(kDialogClass))
            if (HWND hWndNo = ::GetDlgItem(hWndBox, IDNO))
                UserInput::ClickWindow(hWndNo);
        return false;
    }, kEndTimeoutMs);
}

HWND CHostProcess::FindShown(const char* pszClass, const char* pszCaption) const
{
    WindowSearch search = { m_process.dwProcessId, pszClass, pszCaption, NULL };
    ::EnumWindows(MatchWindow, (LPARAM)&search);
    if (search.hWnd == NULL && m_hWndMain != NULL)
        ::EnumChildWindows(m_hWndMain, MatchWindow, (LPARAM)&search);
    return search.hWnd;
}

HWND CHostProcess::WaitForDialog(const char* pszCaption, DWORD dwTimeoutMs) const
{
    HWND hWndDialog = NULL;
    WaitUntil([&] { return (hWndDialog = FindShown(kDialogClass, pszCaption)) != NULL; }, dwTimeoutMs);
    Settle();
    return hWndDialog;
}

void CHostProcess::Settle() const
{
    ::WaitForInputIdle(m_process.hProcess, kEndTimeoutMs);
}

void UserInput::Click(POINT point, const std::vector<WORD>& modifiers)
{
    SendWithModifiers({ MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                        MouseInput(point, MOUSEEVENTF_LEFTUP) }, modifiers);
}

void UserInput::ClickWindow(HWND hWnd)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    Click({ (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 });
}

void UserInput::PressKey(WORD nKey, const std::vector<WORD>& modifiers)
{
    SendWithModifiers({ KeyInput(nKey, false), KeyInput(nKey, true) }, modifiers);
}

POINT Screen::ClientPoint(HWND hWnd, int x, int y)
{
    POINT point = { x, y };
    ::ClientToScreen(hWnd, &point);
    return point;
}

std::vector<std::pair<int, int>> Screen::HighlightedRuns(HWND hWnd)
{
    RECT client;
    ::GetClientRect(hWnd, &client);
    int cx = client.right, cy = client.bottom;
    POINT origin = ClientPoint(hWnd, 0, 0);
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, origin.x, origin.y, SRCCOPY);
    ::SelectObject(hMem, hOld);
    BITMAPINFOHEADER info = { sizeof(info), cx, -cy, 1, 32, BI_RGB };
    std::vector<DWORD> pixels((size_t)cx * cy);
    ::GetDIBits(hMem, hBitmap, 0, (UINT)cy, pixels.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);

    // DIB pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
    COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    DWORD dwHighlight = RGB(GetBValue(highlight), GetGValue(highlight), GetRValue(highlight));
    std::vector<std::pair<int, int>> runs;
    bool bInRun = false;
    for (int y = 0; y < cy; ++y)
    {
        // Text in the highlight colour's partner covers parts of a row, never all of it.
        const DWORD* pRow = &pixels[(size_t)y * cx];
        bool bHighlighted = std::find(pRow, pRow + cx, dwHighlight) != pRow + cx;
        if (bHighlighted && !bInRun)
            runs.push_back({ y, y + 1 });
        else if (bHighlighted)
            runs.back().second = y + 1;
        bInRun = bHighlighted;
    }
    return runs;
}

std::string WindowText(HWND hWnd)
{
    char szText[512] = "";
    ::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(szText), (LPARAM)szText, SMTO_ABORTIFHUNG, 5000, NULL);
    return szText;
}

std::string ComboItemText(HWND hWndCombo, int nItem)
{
    char szText[256] = "";
    LRESULT nLength = ::SendMessageA(hWndCombo, CB_GETLBTEXTLEN, (WPARAM)nItem, 0);
    if (nLength < 0 || nLength >= (LRESULT)sizeof(szText))
        return "";
    ::SendMessageA(hWndCombo, CB_GETLBTEXT, (WPARAM)nItem, (LPARAM)szText);
    return szText;
}

int ComboItemIndex(HWND hWndCombo, const std::string& strText)
{
    return (int)::SendMessageA(hWndCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)strText.c_str());
}

HWND OpenDropList(const CHostProcess& host)
{
    HWND hWndList = NULL;
    WaitUntil([&] { return (hWndList = host.FindShown(kDropListClass)) != NULL; });
    host.Settle();
    return hWndList;
}

POINT DropListItemPoint(HWND hWndDropList, int nItem)
{
    int nHeight = (int)::SendMessage(hWndDropList, LB_GETITEMHEIGHT, 0, 0);
    int nTop = (int)::SendMessage(hWndDropList, LB_GETTOPINDEX, 0, 0);
    RECT client;
    ::GetClientRect(hWndDropList, &client);
    return Screen::ClientPoint(hWndDropList, client.right / 2, (nItem - nTop) * nHeight + nHeight / 2);
}

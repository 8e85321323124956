/*
 * Drives the host program from outside, as a user would: it starts the process, sends mouse and
 * keyboard input to the desktop, and reads windows and screen pixels back. Input goes through
 * SendWithModifiers and SendAndSettle, which wait until the active program has taken it, so a test
 * can look at the result right after the call. Windows are found by process, class and caption,
 * and conditions are polled through WaitUntil. Points and rectangles are in screen coordinates
 * unless a function takes a client position.
 */
#include "UserSession.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <string.h>
#include <algorithm>

namespace {

const char kHostExe[] = "VornHost.exe";
const char kMainCaption[] = "Vorn Radio Programmer";
const char kDialogClass[] = "#32770";
// The system's class for the dropped list of a combo box. That list is a top-level window, so it
// turns up among those and not below the main window.
const char kDropListClass[] = "ComboLBox";
const DWORD kPollMs = 20;
const DWORD kStartTimeoutMs = 30000;
const DWORD kEndTimeoutMs = 20000;
const DWORD kSettleTimeoutMs = 20000;
// Time for input to travel through the window server to the host's queue
// before the host is asked to settle.
const DWORD kInputTravelMs = 60;
// What SendInput's absolute coordinates span.
const int kAbsoluteRange = 65535;
const int kDragSteps = 8;
// The list form's font: "MS Sans Serif" 8 points.
const char kDialogFace[] = "MS Sans Serif";
const int kDialogPoints = 8;
const int kPointsPerInch = 72;
// Part of the window where its caption, buttons and menu bar are, and the
// spacing of the points asked there (pixels).
const int kNonClientScanHeight = 60;
const int kNonClientScanStep = 2;
// GDI+'s built-in PNG encoder.
const CLSID kPngEncoder = { 0x557CF406, 0x1A04, 0x11D3, { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };

// DIB pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
DWORD DibPixel(COLORREF color)
{
    // RGB puts its first argument into the lowest byte, so handing it blue first swaps the ends:
    // red, 0x000000FF, becomes 0x00FF0000.
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

// The pixels of a bitmap, top row first.
std::vector<DWORD> BitmapPixels(HDC hDC, HBITMAP hBitmap, int cx, int cy)
{
    // The negative height asks for the top row first. At 32 bits a row needs no padding, so pixel
    // (x, y) is at y * cx + x. Callers take the bitmap out of its DC beforehand, as GetDIBits
    // requires.
    BITMAPINFOHEADER info = { sizeof(info), cx, -cy, 1, 32, BI_RGB };
    std::vector<DWORD> pixels((size_t)cx * cy);
    ::GetDIBits(hDC, hBitmap, 0, (UINT)cy, pixels.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    return pixels;
}

// What the measure finds with the font selected into a memory DC.
int MeasureInFont(HFONT hFont, const std::function<int(HDC)>& measure)
{
    HDC hDC = ::CreateCompatibleDC(NULL);
    // The old font is put back before the DC goes; the measured font stays the caller's to delete.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    const int nResult = measure(hDC);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return nResult;
}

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

// Handed through the enumeration's LPARAM: the first three members say what to look for, hWnd
// brings back the find and stays NULL without one. A NULL caption fits any window.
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
    // The caption comes last because reading it sends a message to the window, which is worth
    // doing only once process, visibility and class fit.
    return dwProcessId == search.dwProcessId && ::IsWindowVisible(hWnd) && ClassOf(hWnd) == search.pszClass
        && (search.pszCaption == NULL || WindowText(hWnd) == search.pszCaption);
}

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* pSearch = (WindowSearch*)lParam;
    if (!Matches(hWnd, *pSearch))
        return TRUE;
    pSearch->hWnd = hWnd;
    // Returning FALSE ends the enumeration, so the first match is the one kept.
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
    // Scales pixels so that the last column of the primary screen gives the full range: at 1024
    // pixels wide, 1023 becomes 65535. The same holds for the rows below.
    input.mi.dx = MulDiv(point.x, kAbsoluteRange, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, kAbsoluteRange, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    // Every mouse input carries its position, so a button goes down or up at the given point,
    // wherever the pointer was.
    input.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

// Waits for the window's thread to take what was queued for it. Idleness
// alone does not tell: a thread that has not yet woken for input that has
// just arrived still counts as idle. A message sent to the window is answered
// only once the thread has woken, and it is idle again only after it has
// worked off its queue.
void SettleThreadOf(HWND hWnd, HANDLE hProcess)
{
    DWORD_PTR nAnswer = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, kSettleTimeoutMs, &nAnswer);
    ::WaitForInputIdle(hProcess, kSettleTimeoutMs);
}

// The input just sent, taken by the program of the active window (which
// gets the keys, and the clicks on its windows).
void SettleActiveProgram()
{
    HWND hWnd = ::GetForegroundWindow();
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    // Without an active window, or with one of the test's own process, there is no other program
    // to wait for.
    if (hWnd == NULL || dwProcessId == ::GetCurrentProcessId())
        return;
    HANDLE hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwProcessId);
    if (hProcess == NULL)
        return;
    SettleThreadOf(hWnd, hProcess);
    ::CloseHandle(hProcess);
}

// Sends the inputs and lets the active program take them.
void SendAndSettle(const std::vector<INPUT>& inputs)
{
    // Callers pass empty lists, for instance the key releases of a click without modifiers; these
    // return without the pause.
    if (inputs.empty())
        return;
    ::SendInput((UINT)inputs.size(), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
    ::Sleep(kInputTravelMs);
    SettleActiveProgram();
}

// Presses the modifier keys and sees them held on the desktop. The X11
// driver sets the desktop's key state from the X server's on focus and
// crossing events, and the X server never saw these keys: one that went up
// that way is pressed again.
void HoldModifiers(const std::vector<WORD>& modifiers)
{
    // A pass that had to press a key reports false, so the state is read again after a pause; only
    // a pass that finds all keys down ends the wait. Without modifiers that is the first pass. A
    // timeout is not reported, and the input is sent all the same.
    WaitUntil([&] {
        bool bHeld = true;
        for (WORD nKey : modifiers)
            if (::GetAsyncKeyState(nKey) >= 0)
            {
                SendAndSettle({ KeyInput(nKey, false) });
                bHeld = false;
            }
        return bHeld;
    });
}

// Holds the modifier keys down until the program has taken the inputs, as a
// hand does. Sent in one batch with its keys, a click on a loaded machine
// sometimes reached the program without its Shift.
void SendWithModifiers(const std::vector<INPUT>& inputs, const std::vector<WORD>& modifiers)
{
    HoldModifiers(modifiers);
    SendAndSettle(inputs);
    std::vector<INPUT> ups;
    // Released in reverse order: Ctrl and Shift pressed in that order come up as Shift, then Ctrl.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        ups.push_back(KeyInput(*it, true));
    SendAndSettle(ups);
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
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
    // Nothing to do for a host that was not started. One that is still running is terminated, so
    // that a failed test does not leave it on the desktop for the next one.
    if (m_process.hProcess == NULL)
        return;
    if (!HasEnded())
        ::TerminateProcess(m_process.hProcess, 1);
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

::testing::AssertionResult CHostProcess::Start()
{
    // The quotes keep a folder name with blanks together, since CreateProcess gets no separate
    // program name and would otherwise split the line at a blank.
    std::string strCommand = "\"" + ExeFolder() + "\\" + kHostExe + "\"";
    STARTUPINFOA si = { sizeof(si) };
    if (!::CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &m_process))
        return ::testing::AssertionFailure() << kHostExe << " could not be started: error " << ::GetLastError();
    ::WaitForInputIdle(m_process.hProcess, kStartTimeoutMs);
    // Also stops when the process has ended, so a host that dies at once is reported with its exit
    // code instead of after the full timeout.
    WaitUntil([this] { return (m_hWndMain = FindMainByCaption()) != NULL || HasEnded(); }, kStartTimeoutMs);
    if (m_hWndMain == NULL)
    {
        DWORD dwExitCode = 0;
        ::GetExitCodeProcess(m_process.hProcess, &dwExitCode);
        return ::testing::AssertionFailure() << kHostExe << " showed no main window"
            << (HasEnded() ? "; it ended with code " + std::to_string(dwExitCode) : std::string());
    }
    ::SetForegroundWindow(m_hWndMain);
    Settle();
    return ::testing::AssertionSuccess();
}

HWND CHostProcess::FindMainByCaption() const
{
    struct Search { DWORD dwProcessId; HWND hWnd; } search = { m_process.dwProcessId, NULL };
    ::EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        DWORD dwProcessId = 0;
        ::GetWindowThreadProcessId(hWnd, &dwProcessId);
        // The caption only has to begin with the program's name, so a document title behind it
        // does no harm.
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
    // A process that was not started counts as ended. The wait of 0 ms only asks for the state.
    return m_process.hProcess == NULL || ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
}

::testing::AssertionResult CHostProcess::CloseMainWindow()
{
    ::SetForegroundWindow(m_hWndMain);
    // VK_MENU is the Alt key, so this is Alt+F4 to the window just brought to the front.
    UserInput::PressKey(VK_F4, { VK_MENU });
    std::string strAnswered;
    // Each poll answers one box at most, and several documents may bring up several. A dialog
    // without a No button is left alone and shows up in the failure text after the timeout.
    const bool bEnded = WaitUntil([&] {
        if (HasEnded())
            return true;
        // "Save changes?" and the like: the documents are not kept.
        if (HWND hWndBox = FindShown(kDialogClass))
            if (HWND hWndNo = ::GetDlgItem(hWndBox, IDNO))
            {
                // Noted before the click, because the box and its text are gone afterwards.
                strAnswered += " \"" + WindowText(::GetDlgItem(hWndBox, kBoxTextId)) + "\"";
                UserInput::ClickWindow(hWndNo);
            }
        return false;
    }, kEndTimeoutMs);
    if (bEnded)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the host did not end; it shows " << DescribeWindows()
                                         << "; boxes answered No:" << (strAnswered.empty() ? " none" : strAnswered);
}

std::string CHostProcess::DescribeWindows() const
{
    struct Search { DWORD dwProcessId; std::string strShown; } search = { m_process.dwProcessId, "" };
    ::EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        DWORD dwProcessId = 0;
        ::GetWindowThreadProcessId(hWnd, &dwProcessId);
        // Only top-level windows are listed; the focus added at the end may be in a control inside
        // one of them.
        if (dwProcessId == pSearch->dwProcessId && ::IsWindowVisible(hWnd))
            pSearch->strShown += ClassOf(hWnd) + " \"" + WindowText(hWnd) + "\", ";
        return TRUE;
    }, (LPARAM)&search);
    HWND hWndFocus = FocusInThreadOf(m_hWndMain);
    return search.strShown + "the focus in "
        + (hWndFocus != NULL ? ClassOf(hWndFocus) + " " + std::to_string(::GetDlgCtrlID(hWndFocus)) : "no window");
}

HWND CHostProcess::FindShown(const char* pszClass, const char* pszCaption) const
{
    WindowSearch search = { m_process.dwProcessId, pszClass, pszCaption, NULL };
    ::EnumWindows(MatchWindow, (LPARAM)&search);
    // Dialogs can also be children of the main window, such as forms in a view, so its descendants
    // are searched when no top-level window fits.
    if (search.hWnd == NULL && m_hWndMain != NULL)
        ::EnumChildWindows(m_hWndMain, MatchWindow, (LPARAM)&search);
    return search.hWnd;
}

HWND CHostProcess::WaitForDialog(const char* pszCaption, DWORD dwTimeoutMs) const
{
    HWND hWndDialog = NULL;
    // The handle stays NULL when the time runs out, so callers have to check it. The settling
    // afterwards lets the host finish what it began on opening the dialog.
    WaitUntil([&] { return (hWndDialog = FindShown(kDialogClass, pszCaption)) != NULL; }, dwTimeoutMs);
    Settle();
    return hWndDialog;
}

void CHostProcess::Settle() const
{
    SettleThreadOf(m_hWndMain, m_process.hProcess);
}

void UserInput::Click(POINT point, const std::vector<WORD>& modifiers)
{
    SendWithModifiers({ MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                        MouseInput(point, MOUSEEVENTF_LEFTUP) }, modifiers);
}

void UserInput::DoubleClick(POINT point)
{
    // Both clicks go out in one batch, so no settling pause between them can exceed the
    // double-click time.
    SendWithModifiers({ MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                        MouseInput(point, MOUSEEVENTF_LEFTUP), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                        MouseInput(point, MOUSEEVENTF_LEFTUP) }, {});
}

void UserInput::ClickWindow(HWND hWnd)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    ClickRect(rect);
}

void UserInput::ClickRect(const RECT& rect)
{
    Click({ (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 });
}

// Step by step, as a hand moves: the window's sizing loop starts on the
// button-down and then follows the moves.
void UserInput::Drag(POINT from, POINT to)
{
    SendWithModifiers({ MouseInput(from, 0), MouseInput(from, MOUSEEVENTF_LEFTDOWN) }, {});
    // Multiplying before dividing keeps the steps even and makes the last one land on the target:
    // from 100 to 110 in 8 steps gives 101 first, 105 at step 4 and 110 at step 8. Each move is
    // settled before the next.
    for (int nStep = 1; nStep <= kDragSteps; ++nStep)
        SendWithModifiers({ MouseInput({ from.x + (to.x - from.x) * nStep / kDragSteps,
                                         from.y + (to.y - from.y) * nStep / kDragSteps }, 0) }, {});
    SendWithModifiers({ MouseInput(to, MOUSEEVENTF_LEFTUP) }, {});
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

// Returns pairs of first row and the row after the last: rows 40 to 52 highlighted give {40, 53}.
// Highlighted items that touch come out as one run.
std::vector<std::pair<int, int>> Screen::HighlightedRuns(HWND hWnd)
{
    const CPicture picture = CPicture::OfClient(hWnd);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    std::vector<std::pair<int, int>> runs;
    bool bInRun = false;
    for (int y = 0; y < picture.Height(); ++y)
    {
        // Text in the highlight colour's partner covers parts of a row, never all of it.
        bool bHighlighted = false;
        // One pixel of the highlight colour is enough for the row, so the scan stops at the first.
        for (int x = 0; x < picture.Width() && !bHighlighted; ++x)
            bHighlighted = picture.At(x, y) == highlight;
        if (bHighlighted && !bInRun)
            runs.push_back({ y, y + 1 });
        else if (bHighlighted)
            runs.back().second = y + 1;
        // Remembers the row just read, so that the next highlighted row either extends the run or,
        // after a gap, starts a new one.
        bInRun = bHighlighted;
    }
    return runs;
}

// Copies from the screen, so whatever lies over the rectangle is in the picture too. A reversed
// rectangle gives size 0.
Screen::CPicture::CPicture(const RECT& rectScreen)
    : m_cx(std::max(0L, rectScreen.right - rectScreen.left)), m_cy(std::max(0L, rectScreen.bottom - rectScreen.top))
{
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // At least one pixel each way, because a bitmap of size 0 would not be a usable one to select
    // into the DC.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, std::max(m_cx, 1), std::max(m_cy, 1));
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, m_cx, m_cy, hScreen, rectScreen.left, rectScreen.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    m_pixels = BitmapPixels(hMem, hBitmap, m_cx, m_cy);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
}

Screen::CPicture Screen::CPicture::OfWindow(HWND hWnd)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    return CPicture(rect);
}

Screen::CPicture Screen::CPicture::OfClient(HWND hWnd)
{
    RECT client;
    ::GetClientRect(hWnd, &client);
    // The client rectangle starts at 0, 0, so only its origin has to be turned into screen
    // coordinates; right and bottom then serve as width and height.
    POINT origin = ClientPoint(hWnd, 0, 0);
    return CPicture({ origin.x, origin.y, origin.x + client.right, origin.y + client.bottom });
}

COLORREF Screen::CPicture::At(int x, int y) const
{
    // The caller keeps x and y within Width() and Height(). The shifts take red from the third
    // byte and blue from the lowest, the reverse of a COLORREF.
    const DWORD dwPixel = m_pixels[(size_t)y * m_cx + x];
    return RGB((dwPixel >> 16) & 0xFF, (dwPixel >> 8) & 0xFF, dwPixel & 0xFF);
}

int Screen::CPicture::CountOtherThan(COLORREF color) const
{
    // Converted once to the stored layout, so the pixels can be compared as whole numbers.
    const DWORD dwPixel = DibPixel(color);
    return (int)std::count_if(m_pixels.begin(), m_pixels.end(), [&](DWORD d) { return d != dwPixel; });
}

bool Screen::CPicture::operator==(const CPicture& other) const
{
    return m_cx == other.m_cx && m_cy == other.m_cy && m_pixels == other.m_pixels;
}

bool Screen::CPicture::SavePng(const std::string& strPath) const
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR nToken = 0;
    if (Gdiplus::GdiplusStartup(&nToken, &input, NULL) != Gdiplus::Ok)
        return false;
    bool bSaved = false;
    {
        // The bitmap uses this buffer without copying it, so the buffer is declared first and
        // outlives it.
        std::vector<DWORD> pixels(m_pixels);
        Gdiplus::Bitmap picture(m_cx, m_cy, m_cx * 4, PixelFormat32bppRGB, (BYTE*)pixels.data());
        // Widens byte by byte, which gives the right path for ASCII names.
        std::wstring strWidePath(strPath.begin(), strPath.end());
        bSaved = picture.Save(strWidePath.c_str(), &kPngEncoder, NULL) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(nToken);
    return bSaved;
}

RECT NonClientArea(HWND hWnd, LRESULT nHit)
{
    RECT window;
    ::GetWindowRect(hWnd, &window);
    RECT area = {};
    // Asks the window itself, point by point, which part lies there, and returns the box around
    // the points that answer nHit. With steps of 2 pixels the edges are exact to about a pixel;
    // without a hit the rectangle stays empty.
    for (int y = window.top; y < std::min(window.bottom, window.top + kNonClientScanHeight); y += kNonClientScanStep)
    {
        for (int x = window.left; x < window.right; x += kNonClientScanStep)
        {
            DWORD_PTR nAnswer = HTNOWHERE;
            ::SendMessageTimeoutA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &nAnswer);
            if ((LRESULT)nAnswer != nHit)
                continue;
            // An empty rectangle means that this is the first hit. Rows are scanned downwards, so
            // its top is final and only the other three sides grow.
            if (::IsRectEmpty(&area))
                area = { x, y, x + 1, y + 1 };
            area.left = std::min(area.left, (LONG)x);
            area.right = std::max(area.right, (LONG)x + 1);
            area.bottom = y + 1;
        }
    }
    return area;
}

HFONT TextPicture::DialogFont()
{
    HDC hScreen = ::GetDC(NULL);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch, 8 points give 8 * 96 / 72, rounded to 11, so -11. The caller owns the font returned.
    const int nHeight = -MulDiv(kDialogPoints, ::GetDeviceCaps(hScreen, LOGPIXELSY), kPointsPerInch);
    ::ReleaseDC(NULL, hScreen);
    return ::CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                         PROOF_QUALITY, FF_DONTCARE, kDialogFace);
}

int TextPicture::TextWidth(HFONT hFont, const std::string& strText)
{
    return MeasureInFont(hFont, [&](HDC hDC) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, strText.c_str(), (int)strText.size(), &size);
        return (int)size.cx;
    });
}

int TextPicture::AverageCharWidth(HFONT hFont)
{
    return MeasureInFont(hFont, [](HDC hDC) {
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(hDC, &metrics);
        return (int)metrics.tmAveCharWidth;
    });
}

// Measures the pixels that drawing really blackens, whereas TextWidth gives the advance width,
// which includes the space around the letters.
int TextPicture::InkWidth(HFONT hFont, const std::string& strText)
{
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    RECT rect = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, strText.c_str(), (int)strText.size(), &rect, DT_CALCRECT | DT_NOPREFIX);
    // Two spare pixels and centred drawing leave room for strokes that reach beyond the computed
    // width.
    const int cx = rect.right + 2, cy = rect.bottom + 2;
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    RECT all = { 0, 0, cx, cy };
    ::FillRect(hDC, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkMode(hDC, TRANSPARENT);
    ::DrawTextA(hDC, strText.c_str(), (int)strText.size(), &all, DT_CENTER | DT_NOPREFIX);
    ::SelectObject(hDC, hOldBitmap);
    const std::vector<DWORD> pixels = BitmapPixels(hDC, hBitmap, cx, cy);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(NULL, hScreen);

    // Start values that any black pixel replaces; nLast stays -1 for text without ink, which gives
    // width 0. Ink in columns 3 to 12 gives 10.
    int nFirst = cx, nLast = -1;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (pixels[(size_t)y * cx + x] == 0)
            {
                nFirst = std::min(nFirst, x);
                nLast = std::max(nLast, x);
            }
    return nLast < 0 ? 0 : nLast - nFirst + 1;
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
    // CB_GETLBTEXT is not told the buffer's size, so the length is checked first. A missing item
    // answers CB_ERR, which is negative; up to 255 characters fit with the terminator.
    if (nLength < 0 || nLength >= (LRESULT)sizeof(szText))
        return "";
    ::SendMessageA(hWndCombo, CB_GETLBTEXT, (WPARAM)nItem, (LPARAM)szText);
    return szText;
}

HWND FocusInThreadOf(HWND hWnd)
{
    // GetFocus only knows the caller's own thread; this asks for the thread that owns the window.
    GUITHREADINFO info = { sizeof(info) };
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, NULL), &info) ? info.hwndFocus : NULL;
}

int ComboItemIndex(HWND hWndCombo, const std::string& strText)
{
    // Starting at -1 searches the whole list. The comparison ignores case, and CB_ERR, -1, comes
    // back when nothing matches.
    return (int)::SendMessageA(hWndCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)strText.c_str());
}

std::string ListViewItemText(HWND hWndList, int nItem, int nSubItem)
{
    const int kTextMax = 256;
    // Item and text buffer share one block in the host's memory, because list view messages carry
    // plain pointers that Windows does not translate between processes. Both programs need the
    // same pointer size for the layout to agree.
    struct Request { LVITEMA item; char szText[kTextMax]; };
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWndList, &dwProcessId);
    HANDLE hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwProcessId);
    if (hProcess == NULL)
        return "";
    Request* pRemote = (Request*)::VirtualAllocEx(hProcess, NULL, sizeof(Request), MEM_COMMIT, PAGE_READWRITE);
    Request request = {};
    request.item.iSubItem = nSubItem;
    // An address in the host's process: it may be handed to the list and to ReadProcessMemory but
    // not followed here.
    request.item.pszText = pRemote != NULL ? pRemote->szText : NULL;
    request.item.cchTextMax = kTextMax;
    if (pRemote != NULL && ::WriteProcessMemory(hProcess, pRemote, &request, sizeof(request), NULL))
    {
        ::SendMessageTimeoutA(hWndList, LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&pRemote->item, SMTO_ABORTIFHUNG,
                              5000, NULL);
        ::ReadProcessMemory(hProcess, pRemote, &request, sizeof(request), NULL);
        // The list may point the item at a text of its own instead.
        if (request.item.pszText != NULL && request.item.pszText != pRemote->szText)
            ::ReadProcessMemory(hProcess, request.item.pszText, request.szText, kTextMax, NULL);
    }
    // Ends the text even if the copied bytes fill the buffer. When the block could not be had or
    // written, the zeroed request gives an empty text.
    request.szText[kTextMax - 1] = '\0';
    if (pRemote != NULL)
        ::VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    ::CloseHandle(hProcess);
    return request.szText;
}

HWND OpenDropList(const CHostProcess& host)
{
    HWND hWndList = NULL;
    // Waits for the list to appear after the click that opens it; the result is NULL if it does
    // not.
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
    // The middle of the item's row, counted from the first one shown: item 5 with top item 2 and
    // height 16 is at 3 * 16 + 8 = 56. The item has to be scrolled into view, and the rows are
    // taken to be equally high.
    return Screen::ClientPoint(hWndDropList, client.right / 2, (nItem - nTop) * nHeight + nHeight / 2);
}

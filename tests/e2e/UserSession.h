// What a person at the screen does with the host, done from another process:
// the host runs as VornHost.exe, its windows are found by their classes,
// captions and control ids, and it gets only synthesised mouse and keyboard
// input (SendInput). What it shows is read back as a person would see it:
// window texts, check states of list items, the clipboard and the pixels on
// the screen.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

// The control of a message box that shows its text.
const int kBoxTextId = 0xFFFF;

// Polls until the condition holds or the time is up (the host answers input
// on its own thread, in its own time); returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs = 10000);

class CHostProcess
{
public:
    CHostProcess() = default;
    ~CHostProcess();

    // Starts VornHost.exe (beside the test) and waits for its main window;
    // or else why there is none.
    ::testing::AssertionResult Start();
    // Ends the host by closing its main window, answering "No" to any
    // question on the way; whether it ended by itself, or else what it
    // shows.
    ::testing::AssertionResult CloseMainWindow();
    bool HasEnded() const;

    HWND MainWindow() const { return m_hWndMain; }
    // A visible window of the host with this class (and caption when given):
    // top-level windows first, then children of the main window.
    HWND FindShown(const char* pszClass, const char* pszCaption = NULL) const;
    // The host's dialog box with this caption, once it is up.
    HWND WaitForDialog(const char* pszCaption, DWORD dwTimeoutMs = 10000) const;
    // Lets the host work off the input it has been given.
    void Settle() const;
    // The host's shown top-level windows and where its keyboard focus is.
    std::string DescribeWindows() const;

private:
    HWND FindMainByCaption() const;

    PROCESS_INFORMATION m_process = {};
    HWND m_hWndMain = NULL;
};

// Synthesised input, in screen pixels.
namespace UserInput {

void Click(POINT point, const std::vector<WORD>& modifiers = {});
void DoubleClick(POINT point);  // both clicks at once, well within the double-click time
void ClickWindow(HWND hWnd);    // the middle of the window
void ClickRect(const RECT& rect);
// Button down at one point, moved in steps, up at the other.
void Drag(POINT from, POINT to);
void PressKey(WORD nKey, const std::vector<WORD>& modifiers = {});

}

// The screen as a person sees it.
namespace Screen {

POINT ClientPoint(HWND hWnd, int x, int y);
// The rows of pixels of a window's client area that show the highlight
// colour anywhere, as runs [top, bottom) in client y.
std::vector<std::pair<int, int>> HighlightedRuns(HWND hWnd);

// What the screen shows in a rectangle, read through the screen's own DC.
class CPicture
{
public:
    explicit CPicture(const RECT& rectScreen);
    static CPicture OfWindow(HWND hWnd);
    static CPicture OfClient(HWND hWnd);

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    COLORREF At(int x, int y) const;
    // Pixels that are not of the colour.
    int CountOtherThan(COLORREF color) const;
    bool operator==(const CPicture& other) const;
    bool SavePng(const std::string& strPath) const;

private:
    int m_cx, m_cy;
    std::vector<DWORD> m_pixels;    // 0x00RRGGBB, top row first
};

}

// Where the window answers WM_NCHITTEST with nHit (a frame's buttons,
// edges, menu bar), as a rectangle on the screen; empty when nowhere.
RECT NonClientArea(HWND hWnd, LRESULT nHit);

namespace TextPicture {

// The dialog font of the list form, as the test's own font.
HFONT DialogFont();
// How wide the text is drawn in the font, pixels.
int TextWidth(HFONT hFont, const std::string& strText);
// The font's average character width, the unit of the grid's column widths.
int AverageCharWidth(HFONT hFont);
// From the leftmost to the rightmost pixel column that the text inks when
// drawn line by line, centred, as the grid draws its captions.
int InkWidth(HFONT hFont, const std::string& strText);

}

// Texts and states of another process's controls.
std::string WindowText(HWND hWnd);
// The window with the keyboard focus in the thread of hWnd.
HWND FocusInThreadOf(HWND hWnd);
std::string ComboItemText(HWND hWndCombo, int nItem);
int ComboItemIndex(HWND hWndCombo, const std::string& strText);
// The text of an item's column in another process's report list: the list
// is handed a buffer inside that process, as it writes into its caller's
// memory.
std::string ListViewItemText(HWND hWndList, int nItem, int nSubItem);

// The visible drop-down list of the host's combo box that is open now.
HWND OpenDropList(const CHostProcess& host);
// The middle of an item of an open drop-down list, on the screen.
POINT DropListItemPoint(HWND hWndDropList, int nItem);

// Mouse and keyboard input as a user gives it, through the system's input
// queue, for tests on this thread's windows. Input arrives asynchronously:
// the messages it causes are dispatched as they come, until the queue
// stays empty for a moment.
#pragma once

#include <windows.h>

#include <vector>

namespace user_input {

const int kRounds = 40;
const DWORD kQuietMs = 50;

inline void DispatchPending()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// FALSE when the system took not all of them.
inline BOOL Send(std::vector<INPUT> inputs)
{
    if (SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT)) != inputs.size())
        return FALSE;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        DispatchPending();
        if (MsgWaitForMultipleObjects(0, NULL, FALSE, kQuietMs, QS_ALLINPUT) == WAIT_TIMEOUT)
            break;
    }
    DispatchPending();
    return TRUE;
}

// Left-button clicks at one place, all sent at once: two of them come well
// within the double-click time.
inline BOOL ClicksAt(POINT ptScreen, int nClicks)
{
    if (!SetCursorPos(ptScreen.x, ptScreen.y))
        return FALSE;
    INPUT down = { INPUT_MOUSE };
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = { INPUT_MOUSE };
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    std::vector<INPUT> inputs;
    for (int i = 0; i < nClicks; ++i) {
        inputs.push_back(down);
        inputs.push_back(up);
    }
    return Send(inputs);
}

inline BOOL ClickAt(POINT ptScreen)
{
    return ClicksAt(ptScreen, 1);
}

inline BOOL DoubleClickAt(POINT ptScreen)
{
    return ClicksAt(ptScreen, 2);
}

inline BOOL PressKey(WORD nVirtKey)
{
    INPUT down = { INPUT_KEYBOARD };
    down.ki.wVk = nVirtKey;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    return Send({ down, up });
}

// The middle of a list box item, nQuarter quarters of its width from the
// left, on the screen.
inline POINT ListItemPoint(HWND hWndList, int nIndex, int nQuarter = 2)
{
    RECT rect = {};
    SendMessageA(hWndList, LB_GETITEMRECT, nIndex, (LPARAM)&rect);
    POINT point = { rect.left + (rect.right - rect.left) * nQuarter / 4, (rect.top + rect.bottom) / 2 };
    ClientToScreen(hWndList, &point);
    return point;
}

}  // namespace user_input

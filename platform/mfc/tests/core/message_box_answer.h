// A message box answered by the test that opens it.
#pragma once

#include <windows.h>
#include <string>
#include <string.h>

// Answers the next message box of this thread with nButton and records it.
// The box may be activated before it has its text, so the text is read when
// the box takes the answer from its queue.
struct MessageBoxAnswer
{
    static inline MessageBoxAnswer* s_pCurrent = NULL;
    HHOOK hCbtHook, hMessageHook;
    int nButton;
    std::string strCaption, strText;
    HWND hWndOwner = NULL;
    RECT rcBox = {};

    explicit MessageBoxAnswer(int nAnswer) : nButton(nAnswer)
    {
        s_pCurrent = this;
        hCbtHook = SetWindowsHookExA(WH_CBT, CbtHook, NULL, GetCurrentThreadId());
        hMessageHook = SetWindowsHookExA(WH_GETMESSAGE, MessageHook, NULL, GetCurrentThreadId());
    }
    ~MessageBoxAnswer()
    {
        UnhookWindowsHookEx(hCbtHook);
        UnhookWindowsHookEx(hMessageHook);
        s_pCurrent = NULL;
    }
    static bool IsMessageBox(HWND hWnd)
    {
        char sz[16];
        return GetClassNameA(hWnd, sz, sizeof sz) && strcmp(sz, "#32770") == 0;
    }
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
    {
        MessageBoxAnswer* p = s_pCurrent;
        if (code == HCBT_ACTIVATE && p != NULL && IsMessageBox((HWND)wParam))
            PostMessageA((HWND)wParam, WM_COMMAND, MAKEWPARAM(p->nButton, BN_CLICKED),
                         (LPARAM)GetDlgItem((HWND)wParam, p->nButton));
        return CallNextHookEx(NULL, code, wParam, lParam);
    }
    static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam)
    {
        MessageBoxAnswer* p = s_pCurrent;
        const MSG* pMsg = (const MSG*)lParam;
        if (code == HC_ACTION && wParam == PM_REMOVE && p != NULL && pMsg->message == WM_COMMAND
            && IsMessageBox(pMsg->hwnd)) {
            char sz[1024];
            GetWindowTextA(pMsg->hwnd, sz, sizeof sz);
            p->strCaption = sz;
            GetDlgItemTextA(pMsg->hwnd, 0xFFFF, sz, sizeof sz);
            p->strText = sz;
            p->hWndOwner = GetWindow(pMsg->hwnd, GW_OWNER);
            GetWindowRect(pMsg->hwnd, &p->rcBox);
        }
        return CallNextHookEx(NULL, code, wParam, lParam);
    }
};

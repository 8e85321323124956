// A windowed control in a DLL of its own, loaded through its registry entry
// only: loading registers its window class. A mouse button's release fires
// the stock mouse-up event (button, shift, x, y) to the container.
#include <windows.h>
#include <olectl.h>
#include "ctlsite.h"

#define TEST_CONTROL_CLASS "{5B2D9C1E-7F43-4E1A-9A6B-3C8D0E2F4A17}"

static void FireMouseUp(HWND hWnd, short nButton, LPARAM lParam)
{
    VARIANT args[4];    // reverse order, as Invoke takes them
    args[3].vt = VT_I2;
    args[3].iVal = nButton;
    args[2].vt = VT_I2;
    args[2].iVal = 0;
    args[1].vt = VT_I4;
    args[1].lVal = (short)LOWORD(lParam);
    args[0].vt = VT_I4;
    args[0].lVal = (short)HIWORD(lParam);
    DISPPARAMS params = { args, NULL, 4, 0 };
    CtlSiteEvent event = { DISPID_MOUSEUP, &params };
    SendMessageA(GetParent(hWnd), CtlSiteFireEventMessage(), (WPARAM)hWnd, (LPARAM)&event);
}

static LRESULT CALLBACK ControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONUP:
        FireMouseUp(hWnd, 1, lParam);
        return 0;
    case WM_RBUTTONUP:
        FireMouseUp(hWnd, 2, lParam);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        WNDCLASSA wc = { 0 };
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = ControlProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = TEST_CONTROL_CLASS;
        RegisterClassA(&wc);
    }
    return TRUE;
}

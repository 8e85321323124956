// Containment protocol between a windowed automation control and its
// container (the MFC layer's control containment).
//
// - A control is a window whose window class is named by its CLSID in registry
//   form, "{7114683A-020D-4D16-80FD-6ACE384B66DF}". Its in-process server
//   registers that class (CS_GLOBALCLASS) when it is loaded, and is found under
//   CLSID\{...}\InprocServer32 in the registry (per user, then machine).
// - The container asks the control window for its default automation
//   interface with the message CTLSITE_GETDISPATCH; the control answers TRUE
//   and stores an AddRef'd IDispatch pointer at lParam.
// - The control fires an event by sending CTLSITE_FIREEVENT to its parent
//   window, wParam its own window handle, lParam a CtlSiteEvent. The parent
//   answers TRUE when a handler took the event.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <stdio.h>

#define CTLSITE_GETDISPATCH_NAME "CtlSite.GetDispatch"
#define CTLSITE_FIREEVENT_NAME "CtlSite.FireEvent"

struct CtlSiteEvent {
    DISPID dispid;          // the event's DISPID (the stock mouse-up is -607)
    DISPPARAMS* params;     // arguments in reverse order, as IDispatch::Invoke takes them
};

inline UINT CtlSiteGetDispatchMessage()
{
    static const UINT msg = RegisterWindowMessageA(CTLSITE_GETDISPATCH_NAME);
    return msg;
}

inline UINT CtlSiteFireEventMessage()
{
    static const UINT msg = RegisterWindowMessageA(CTLSITE_FIREEVENT_NAME);
    return msg;
}

// The AddRef'd default interface of a control window, or NULL.
inline IDispatch* CtlSiteGetDispatch(HWND hwndControl)
{
    IDispatch* pDispatch = NULL;
    if (!SendMessageA(hwndControl, CtlSiteGetDispatchMessage(), 0, (LPARAM)&pDispatch))
        return NULL;
    return pDispatch;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into a buffer of at least 39 characters.
inline void CtlSiteClassName(REFCLSID clsid, char* out, size_t size)
{
    snprintf(out, size, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             (unsigned long)clsid.Data1, clsid.Data2, clsid.Data3,
             clsid.Data4[0], clsid.Data4[1], clsid.Data4[2], clsid.Data4[3],
             clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
}

// Loads the in-process server registered for a control's class name (its
// CLSID in braces), so that its window class exists. TRUE when the class is
// registered afterwards.
inline BOOL CtlSiteLoadServer(const char* className)
{
    WNDCLASSA wc;
    if (GetClassInfoA(NULL, className, &wc))
        return TRUE;
    char key[96];
    snprintf(key, sizeof key, "Software\\Classes\\CLSID\\%s\\InprocServer32", className);
    char path[MAX_PATH];
    static const HKEY roots[] = { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };
    for (HKEY root : roots) {
        DWORD size = sizeof path - 1, type = 0;
        HKEY hKey;
        if (RegOpenKeyExA(root, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            continue;
        LONG rc = RegQueryValueExA(hKey, NULL, NULL, &type, (BYTE*)path, &size);
        RegCloseKey(hKey);
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            continue;
        path[size] = '\0';
        if (LoadLibraryA(path) && GetClassInfoA(NULL, className, &wc))
            return TRUE;
    }
    return FALSE;
}

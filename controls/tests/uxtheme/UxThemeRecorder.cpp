// A UxTheme.dll for tests: themes are active as the test says, theme data
// opens for any class list, and every call is written to a log that the test
// reads, so that a test sees what a themed drawing asked of the library.
#include <windows.h>
#include <uxtheme.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#define RECORDER_API extern "C" __declspec(dllexport)

namespace {

struct Settings {
    BOOL bActive = TRUE;
    DWORD dwAppProperties = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    BOOL bOpenFails = FALSE;
};

Settings s_settings;
std::string s_strLog;
// Theme-data handles are numbered from here, so that a log names which one a call used.
const INT_PTR kFirstTheme = 0x100;
INT_PTR s_nNextTheme = kFirstTheme;

void Log(const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof sz, pszFormat, args);
    va_end(args);
    if (!s_strLog.empty())
        s_strLog += ' ';
    s_strLog += sz;
}

std::string RectText(const RECT* pRect)
{
    if (pRect == NULL)
        return "null";
    char sz[64];
    snprintf(sz, sizeof sz, "%ld,%ld,%ld,%ld", pRect->left, pRect->top, pRect->right, pRect->bottom);
    return sz;
}

int ThemeNumber(HTHEME hTheme)
{
    return (int)((INT_PTR)hTheme - kFirstTheme + 1);
}

}  // namespace

RECORDER_API void WINAPI RecorderReset(BOOL bActive, DWORD dwAppProperties, BOOL bOpenFails)
{
    s_settings.bActive = bActive;
    s_settings.dwAppProperties = dwAppProperties;
    s_settings.bOpenFails = bOpenFails;
    s_strLog.clear();
    s_nNextTheme = kFirstTheme;
}

RECORDER_API const char* WINAPI RecorderLog()
{
    return s_strLog.c_str();
}

RECORDER_API BOOL WINAPI IsThemeActive()
{
    return s_settings.bActive;
}

RECORDER_API DWORD WINAPI GetThemeAppProperties()
{
    return s_settings.dwAppProperties;
}

RECORDER_API HTHEME WINAPI OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    char szClassList[256] = "";
    WideCharToMultiByte(CP_ACP, 0, pszClassList, -1, szClassList, sizeof szClassList, NULL, NULL);
    Log("open(%s%s)", szClassList, IsWindow(hWnd) ? "" : ",no-window");
    if (s_settings.bOpenFails)
        return NULL;
    return (HTHEME)s_nNextTheme++;
}

RECORDER_API HRESULT WINAPI CloseThemeData(HTHEME hTheme)
{
    Log("close(#%d)", ThemeNumber(hTheme));
    return S_OK;
}

RECORDER_API HRESULT WINAPI DrawThemeBackground(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                                const RECT* pClip)
{
    Log("background(#%d,part=%d,state=%d,%s,clip=%s%s)", ThemeNumber(hTheme), nPart, nState, RectText(pRect).c_str(),
        RectText(pClip).c_str(), GetObjectType(hDC) ? "" : ",no-dc");
    return S_OK;
}

RECORDER_API HRESULT WINAPI DrawThemeParentBackground(HWND hWnd, HDC hDC, RECT* pRect)
{
    Log("parent(%s%s%s)", RectText(pRect).c_str(), IsWindow(hWnd) ? "" : ",no-window",
        GetObjectType(hDC) ? "" : ",no-dc");
    return S_OK;
}

// Frame controls drawn with the running system's visual styles when they are
// active, and with DrawFrameControl otherwise. UxTheme.dll is loaded at run
// time, so that the module also runs where the library is missing; each of
// its functions is looked up when it is needed.
#pragma once

#include <afxwin.h>
#include <uxtheme.h>

// One open theme-data handle and the calls made with it. Every call answers
// FALSE when the library, the function or the theme data is missing.
class CThemePainter
{
public:
    CThemePainter(CWnd* pWnd = NULL, LPCTSTR pszClass = NULL);
    virtual ~CThemePainter();

    // Opens the theme data of the class list pszClass, or of the window's
    // own class when pszClass is empty.
    BOOL Open(CWnd* pWnd, LPCTSTR pszClass);
    // TRUE when no theme data is open afterwards.
    BOOL Close();
    // Themes are active and the application allows one of dwFlags (STAP_*).
    BOOL IsThemingAllowed(DWORD dwFlags);
    BOOL DrawBackground(CDC* pDC, int nPart, int nState, LPCRECT pRect, LPCRECT pClip);
    BOOL DrawParentBackground(CWnd* pWnd, CDC* pDC, LPRECT pRect);

protected:
    HTHEME m_hTheme;
    HWND m_hWnd;
};

// Draws a frame control themed when the system and the application allow
// themed controls and non-client areas, else with DrawFrameControl. Themed,
// a control without a theme part draws nothing and answers FALSE.
BOOL DrawThemedFrameControl(CWnd* pWnd, CDC* pDC, LPRECT pRect, UINT nType, UINT nState, LPRECT pClip = NULL);

// The theme class, part and state that stand for a frame control's type and
// state (DFC_*, DFCS_*); FALSE when the control has none.
BOOL MapFrameControlToTheme(UINT nType, UINT nState, CString& strClass, int& nPart, int& nThemeState);

/*
 * Paints frame controls such as push buttons, check boxes, drop-down arrows and size grips in the
 * active visual style. DrawThemedFrameControl leads: it asks a CThemePainter whether theming is
 * allowed, lets MapFrameControlToTheme translate the control, opens the theme data of the class
 * found and paints the parent's background, then the part. The painters share one library handle,
 * which the constructor fills, so a painter must exist before a theme function can be found. The
 * destructor closes the theme data.
 */
#include "ThemePainter.h"

#include <vsstyle.h>

namespace {

const char kUxThemeDll[] = "UxTheme.dll";
// The library handle before the first load attempt.
const HMODULE kNotTried = (HMODULE)(LONG_PTR)-1;
// GetClassNameA gives at most this many characters of a window's class.
const int kMaxClassName = 128;

const char kComboBoxClass[] = "COMBOBOX";
const char kScrollBarClass[] = "SCROLLBAR";
const char kButtonClass[] = "BUTTON";
// DFCS_SCROLLDOWN, DFCS_SCROLLRIGHT and DFCS_SCROLLCOMBOBOX, the arrows that
// a combo box's drop-down button shows.
const UINT kDropDownArrows = 0x5;
// The size grip's bit that puts it into the left corner.
const UINT kLeftCornerGrip = 0x2;

typedef BOOL(WINAPI* PFNISTHEMEACTIVE)();
typedef DWORD(WINAPI* PFNGETTHEMEAPPPROPERTIES)();
typedef HTHEME(WINAPI* PFNOPENTHEMEDATA)(HWND, LPCWSTR);
typedef HRESULT(WINAPI* PFNCLOSETHEMEDATA)(HTHEME);
typedef HRESULT(WINAPI* PFNDRAWTHEMEBACKGROUND)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT(WINAPI* PFNDRAWTHEMEPARENTBACKGROUND)(HWND, HDC, RECT*);

// One per process, never freed: NULL once the library was found missing.
HMODULE s_hUxTheme = kNotTried;

// A failed load stores NULL, which differs from kNotTried, so later painters do not search for the
// library again here; the next attempt is made in Open.
void LoadUxThemeOnce()
{
    if (s_hUxTheme == kNotTried)
        s_hUxTheme = ::LoadLibraryA(kUxThemeDll);
}

// A function of the library, or NULL when the library or the function is missing.
template <typename PFN>
PFN ThemeFunction(const char* pszName)
{
    // Neither value is a module handle, so neither may reach GetProcAddress.
    if (s_hUxTheme == NULL || s_hUxTheme == kNotTried)
        return NULL;
    // The cast is unchecked: PFN must match the signature and calling convention of the exported
    // function.
    return (PFN)::GetProcAddress(s_hUxTheme, pszName);
}

// Push buttons and drop-down buttons share their states.
int ButtonState(BOOL bPressed, BOOL bInactive, BOOL bHot)
{
    // The order settles mixed flags: pressed and inactive together give PBS_PRESSED, and hot
    // counts only when neither is set.
    if (bPressed)
        return PBS_PRESSED;
    if (bInactive)
        return PBS_DISABLED;
    return bHot ? PBS_HOT : PBS_NORMAL;
}

int CheckBoxState(BOOL bChecked, BOOL bInactive, BOOL bHot)
{
    if (bChecked)
        return bInactive ? CBS_CHECKEDDISABLED : bHot ? CBS_CHECKEDHOT : CBS_CHECKEDNORMAL;
    return bInactive ? CBS_UNCHECKEDDISABLED : bHot ? CBS_UNCHECKEDHOT : CBS_UNCHECKEDNORMAL;
}

}  // namespace

// The library is loaded even without a window, because IsThemingAllowed needs its functions but no
// theme data; DrawThemedFrameControl starts with such a painter.
CThemePainter::CThemePainter(CWnd* pWnd, LPCTSTR pszClass) : m_hTheme(NULL), m_hWnd(NULL)
{
    LoadUxThemeOnce();
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL)
        Open(pWnd, pszClass);
}

CThemePainter::~CThemePainter()
{
    Close();
}

BOOL CThemePainter::Open(CWnd* pWnd, LPCTSTR pszClass)
{
    HWND hWnd = pWnd != NULL ? pWnd->GetSafeHwnd() : NULL;
    if (hWnd == NULL)
        return FALSE;
    // A library found missing may have been installed since.
    if (s_hUxTheme == NULL && (s_hUxTheme = ::LoadLibraryA(kUxThemeDll)) == NULL)
        return FALSE;
    // A painter holds one handle, so the old one is closed before m_hTheme is overwritten. The
    // early returns above leave open theme data as it was.
    Close();

    CString strClassList = pszClass;
    if (strClassList.IsEmpty()) {
        // One extra place for the terminator; the empty start keeps the class empty when the call
        // fails.
        char szClass[kMaxClassName + 1] = "";
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        strClassList = szClass;
    }
    PFNOPENTHEMEDATA pfnOpen = ThemeFunction<PFNOPENTHEMEDATA>("OpenThemeData");
    if (pfnOpen != NULL) {
        // OpenThemeData takes a wide string. The BSTR is a converted copy owned by this function,
        // freed as soon as the call is over.
        BSTR bstrClassList = strClassList.AllocSysString();
        m_hTheme = pfnOpen(hWnd, bstrClassList);
        ::SysFreeString(bstrClassList);
    }
    m_hWnd = hWnd;
    return m_hTheme != NULL;
}

BOOL CThemePainter::Close()
{
    PFNCLOSETHEMEDATA pfnClose = ThemeFunction<PFNCLOSETHEMEDATA>("CloseThemeData");
    // The handle is forgotten only after a successful close. With nothing open the call is skipped
    // and the answer is TRUE.
    if (m_hTheme != NULL && pfnClose != NULL && SUCCEEDED(pfnClose(m_hTheme))) {
        m_hTheme = NULL;
        m_hWnd = NULL;
    }
    return m_hTheme == NULL;
}

BOOL CThemePainter::IsThemingAllowed(DWORD dwFlags)
{
    PFNISTHEMEACTIVE pfnIsActive = ThemeFunction<PFNISTHEMEACTIVE>("IsThemeActive");
    PFNGETTHEMEAPPPROPERTIES pfnGetProperties = ThemeFunction<PFNGETTHEMEAPPPROPERTIES>("GetThemeAppProperties");
    if (pfnIsActive == NULL || pfnGetProperties == NULL)
        return FALSE;
    // One common bit is enough, so flags passed together mean "any of these".
    return pfnIsActive() && (pfnGetProperties() & dwFlags) != 0;
}

BOOL CThemePainter::DrawBackground(CDC* pDC, int nPart, int nState, LPCRECT pRect, LPCRECT pClip)
{
    PFNDRAWTHEMEBACKGROUND pfnDraw = ThemeFunction<PFNDRAWTHEMEBACKGROUND>("DrawThemeBackground");
    if (pfnDraw == NULL || m_hTheme == NULL)
        return FALSE;
    return SUCCEEDED(pfnDraw(m_hTheme, pDC->GetSafeHdc(), nPart, nState, pRect, pClip));
}

BOOL CThemePainter::DrawParentBackground(CWnd* pWnd, CDC* pDC, LPRECT pRect)
{
    PFNDRAWTHEMEPARENTBACKGROUND pfnDraw =
        ThemeFunction<PFNDRAWTHEMEPARENTBACKGROUND>("DrawThemeParentBackground");
    if (pfnDraw == NULL || m_hTheme == NULL)
        return FALSE;
    return SUCCEEDED(pfnDraw(pWnd->GetSafeHwnd(), pDC->GetSafeHdc(), pRect));
}

BOOL DrawThemedFrameControl(CWnd* pWnd, CDC* pDC, LPRECT pRect, UINT nType, UINT nState, LPRECT pClip)
{
    CThemePainter painter;
    // Two calls, since a single one with both flags would be content with either. A missing
    // library also answers FALSE and so ends in DrawFrameControl.
    if (!painter.IsThemingAllowed(STAP_ALLOW_CONTROLS) || !painter.IsThemingAllowed(STAP_ALLOW_NONCLIENT))
        return ::DrawFrameControl(pDC->GetSafeHdc(), pRect, nType, nState);

    CString strClass;
    int nPart = 0, nThemeState = 0;
    if (!MapFrameControlToTheme(nType, nState, strClass, nPart, nThemeState))
        return FALSE;
    if (!painter.Open(pWnd, strClass))
        return FALSE;
    // Theme parts can be partly transparent, so the parent's background has to be in place before
    // the part is drawn.
    painter.DrawParentBackground(pWnd, pDC, pClip != NULL ? pClip : pRect);
    CRect rect(pRect);
    painter.DrawBackground(pDC, nPart, nThemeState, &rect, pClip);
    return TRUE;
}

BOOL MapFrameControlToTheme(UINT nType, UINT nState, CString& strClass, int& nPart, int& nThemeState)
{
    // Cleared first because the closing test recognises a mapped control by these values;
    // DFC_CAPTION, for instance, sets none of them and gets FALSE.
    strClass.Empty();
    nPart = 0;
    nThemeState = 0;
    BOOL bPressed = (nState & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    BOOL bInactive = (nState & DFCS_INACTIVE) != 0;
    BOOL bHot = (nState & DFCS_HOT) != 0;

    if (nType == DFC_SCROLL) {
        // Tests for a common bit, not equality: DFCS_SCROLLRIGHT is 3 and 3 & 5 = 1, a drop-down
        // button; DFCS_SCROLLLEFT is 2 and 2 & 5 = 0, which ends without a part.
        if (nState & kDropDownArrows) {
            strClass = kComboBoxClass;
            nPart = CP_DROPDOWNBUTTON;
            nThemeState = ButtonState(bPressed, bInactive, bHot);
        } else if (nState & DFCS_SCROLLSIZEGRIP) {
            strClass = kScrollBarClass;
            nPart = SBP_SIZEBOX;
            nThemeState = (nState & kLeftCornerGrip) ? SZB_LEFTALIGN : SZB_RIGHTALIGN;
        }
    } else if (nType == DFC_BUTTON) {
        strClass = kButtonClass;
        if (nState & DFCS_BUTTONPUSH) {
            nPart = BP_PUSHBUTTON;
            nThemeState = ButtonState(bPressed, bInactive, bHot);
        } else {
            nPart = BP_CHECKBOX;
            nThemeState = CheckBoxState(bPressed, bInactive, bHot);
        }
    }
    return !strClass.IsEmpty() && nPart != 0 && nThemeState != 0;
}

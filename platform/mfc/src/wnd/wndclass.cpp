// Window classes of the library.
#include "afximpl.h"
#include <set>
#include <string>

// Registers window classes on demand, so that asking for the same name twice does no harm.
// AfxDeferRegisterClass turns a mask of flags into calls of RegisterStandardClass for the fixed
// names, while AfxRegisterWndClass makes up a name from the attributes it is given. Both ways end
// in AfxRegisterClass.
const TCHAR _afxWnd[] = "AfxWnd42";
const TCHAR _afxWndMDIFrame[] = "AfxMDIFrame42";
const TCHAR _afxWndFrameOrView[] = "AfxFrameOrView42";
const TCHAR _afxWndControlBar[] = "AfxControlBar42";

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS wndcls;
    // A name already registered counts as success; its attributes are not compared with those
    // asked for here.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls))
        return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The names handed out stay valid for the life of the process.
    static std::set<std::string> names;
    HINSTANCE hInst = AfxGetInstanceHandle();
    char szName[128];
    // The attributes form the name, so equal requests meet in one class and a different cursor or
    // brush gives another.
    snprintf(szName, sizeof szName, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
             (void*)hbrBackground, (void*)hIcon);
    WNDCLASS wndcls = {};
    wndcls.style = nClassStyle;
    wndcls.lpfnWndProc = ::DefWindowProc;
    wndcls.hInstance = hInst;
    wndcls.hIcon = hIcon;
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = szName;
    if (!AfxRegisterClass(&wndcls))
        AfxThrowResourceException();
    // szName ends with this call, so the set's copy is returned. Its nodes stay put as others are
    // added, and a repeated name yields the pointer given out before.
    return names.insert(szName).first->c_str();
}

namespace {

BOOL RegisterStandardClass(LPCTSTR lpszClassName, UINT nStyle, HBRUSH hbrBackground, UINT nIDIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASS wndcls = {};
    wndcls.style = nStyle;
    wndcls.lpfnWndProc = ::DefWindowProc;
    wndcls.hInstance = hInst;
    wndcls.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = lpszClassName;
    if (nIDIcon != 0) {
        HINSTANCE hIconInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDIcon), RT_GROUP_ICON);
        wndcls.hIcon = ::LoadIcon(hIconInst, MAKEINTRESOURCE(nIDIcon));
        // A missing icon does not fail the registration.
        if (wndcls.hIcon == NULL)
            wndcls.hIcon = ::LoadIcon(NULL, IDI_APPLICATION);
    }
    return AfxRegisterClass(&wndcls);
}

} // namespace

BOOL AFXAPI AfxDeferRegisterClass(LONG fToRegister)
{
    // With &= a failed class does not stop the later ones, but makes the result FALSE.
    BOOL bResult = TRUE;
    const UINT nStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    if (fToRegister & AFX_WND_REG)
        bResult &= RegisterStandardClass(_afxWnd, nStyle, NULL, 0);
    if (fToRegister & AFX_WNDCONTROLBAR_REG)
        bResult &= RegisterStandardClass(_afxWndControlBar, 0, (HBRUSH)(COLOR_BTNFACE + 1), 0);
    if (fToRegister & AFX_WNDMDIFRAME_REG)
        bResult &= RegisterStandardClass(_afxWndMDIFrame, CS_DBLCLKS, NULL, AFX_IDI_STD_MDIFRAME);
    if (fToRegister & AFX_WNDFRAMEORVIEW_REG)
        bResult &= RegisterStandardClass(_afxWndFrameOrView, nStyle, (HBRUSH)(COLOR_WINDOW + 1), AFX_IDI_STD_FRAME);
    return bResult;
}

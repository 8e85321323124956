// Menus.
#include "afximpl.h"

// Wraps a Windows menu handle in an object that destroys the menu when it goes. The create and
// load calls all end in Attach, and DestroyMenu and the destructor take the handle back through
// Detach. FromHandle and GetSubMenu may return temporary wrappers, which don't own their menu.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu() : m_hMenu(NULL)
{
}

CMenu::~CMenu()
{
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
    const CMenu* p = AfxMaybeNull(this);
    return p == NULL ? NULL : p->m_hMenu;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    return (CMenu*)AfxFromHandle(AFX_MAP_HMENU, hMenu);
}

void PASCAL CMenu::DeleteTempMap()
{
    AfxDeleteTempMap(AFX_MAP_HMENU);
}

BOOL CMenu::Attach(HMENU hMenu)
{
    return AfxAttachHandle(AFX_MAP_HMENU, m_hMenu, hMenu, this);
}

HMENU CMenu::Detach()
{
    return AfxDetachHandle(AFX_MAP_HMENU, m_hMenu, this);
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    // Destroying a menu also destroys its submenus, so their handles are dead afterwards.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // With no buffer, Windows returns only the length. The second call passes nLen + 1 to leave
    // room for the terminating null.
    int nLen = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLen <= 0) {
        rString.Empty();
        return 0;
    }
    ::GetMenuString(m_hMenu, nIDItem, rString.GetBufferSetLength(nLen), nLen + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

// OnDrawItem of the owner window calls this for menus with a permanent object.
void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

// Graphics objects and device contexts.
#include "afximpl.h"

// CGdiObject

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

CGdiObject::CGdiObject() : m_hObject(NULL)
{
}

// Deletes whatever GDI object is still attached. Windows should not be asked to delete a pen,
// brush or font that a device context still has selected, so select the old object back before
// this one goes away. Temporary objects arrive here with m_hObject already cleared by ClearGdi,
// and DeleteObject then does nothing.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    // Callers may come through a null pointer, as SelectClipRgn can, so the object is tested
    // through AfxMaybeNull before m_hObject is read.
    const CGdiObject* p = AfxMaybeNull(this);
    return p == NULL ? NULL : p->m_hObject;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    // Yields the attached object if this thread has one for the handle, else a temporary
    // CGdiObject. A temporary one dies when the temporary maps are emptied, so the pointer must
    // not be kept.
    return (CGdiObject*)AfxFromHandle(AFX_MAP_HGDIOBJ, hObject);
}

void PASCAL CGdiObject::DeleteTempMap()
{
    AfxDeleteTempMap(AFX_MAP_HGDIOBJ);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    return AfxAttachHandle(AFX_MAP_HGDIOBJ, m_hObject, hObject, this);
}

HGDIOBJ CGdiObject::Detach()
{
    return AfxDetachHandle(AFX_MAP_HGDIOBJ, m_hObject, this);
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detach runs first, so the object has let go of the handle by the time Windows frees it and
    // may reuse its value.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // Stock objects belong to the system. The destructor still passes the handle to
    // ::DeleteObject, which has no effect on a stock object.
    return Attach(::GetStockObject(nIndex));
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
CPen::CPen() {}
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor can't return FALSE, so failure is thrown. To test the result instead, use the
    // empty constructor and then CreatePen. The two brush constructors follow the same rule.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
CBrush::CBrush() {}
CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
// GetSysColorBrush lends a brush that the system owns, while the two calls above make new ones.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

IMPLEMENT_DYNAMIC(CFont, CGdiObject)
CFont::CFont() {}
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                               cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                               nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 = 31 characters and ends them with a null, so a longer face
    // name is cut.
    lstrcpynA(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    // Without a DC the screen supplies the resolution. That borrowed DC is released below, while
    // the caller's is left alone.
    HDC hDC = pDC != NULL ? pDC->m_hAttribDC : ::GetDC(NULL);
    // nPointSize counts tenths of a point and an inch has 72 points, hence 720. For 120 (12
    // points) at 96 pixels per inch this gives 120 * 96 / 720 = 16, so the height is -16. The
    // minus sign asks for that character height instead of a cell height, which would include
    // internal leading.
    logFont.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    if (pDC == NULL)
        ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&logFont);
}

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
CBitmap::CBitmap() {}
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    // The name may be an integer packed by MAKEINTRESOURCE, as the overload below passes. The same
    // value serves to find the module and to load from it.
    return Attach(::LoadBitmap(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // The bitmap takes the colour format of what pDC has selected. A new memory DC holds a
    // monochrome bitmap, so pass the window or screen DC to get colours.
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
CRgn::CRgn() {}
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }

// CDC

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE)
{
}

// DeleteDC suits only contexts made by CreateDC or CreateCompatibleDC. CPaintDC and CClientDC give
// theirs back in their own destructors and detach them, so nothing is left to delete here.
CDC::~CDC()
{
    if (m_hDC != NULL)
        ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const
{
    const CDC* p = AfxMaybeNull(this);
    return p == NULL ? NULL : p->m_hDC;
}

CWnd* CDC::GetWindow() const
{
    // A memory DC has no window; WindowFromDC then returns NULL, and so does this method.
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return (CDC*)AfxFromHandle(AFX_MAP_HDC, hDC);
}

void PASCAL CDC::DeleteTempMap()
{
    AfxDeleteTempMap(AFX_MAP_HDC);
}

BOOL CDC::Attach(HDC hDC)
{
    if (!AfxAttachHandle(AFX_MAP_HDC, m_hDC, hDC, this))
        return FALSE;
    // Output goes to m_hDC and most queries read m_hAttribDC. Attach makes both the same, but only
    // once the handle is accepted, so a failed Attach leaves m_hAttribDC as it was.
    m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    m_hAttribDC = NULL;
    return AfxDetachHandle(AFX_MAP_HDC, m_hDC, this);
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A null pDC becomes a NULL handle, for which Windows makes a DC compatible with the screen.
    return Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// A positive value is one that SaveDC returned; a negative one counts back from the current state,
// so -1 restores the latest save.
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    return ::SelectObject(m_hDC, hObject);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // Returns the object that was selected before, which the caller selects back when done. It may
    // be a temporary wrapper, so use it soon.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}

// The previous object has the same kind as the new one, which is why the cast names the right
// type. A temporary wrapper is still created as a plain CGdiObject, though, so its runtime class
// is not CPen.
CPen* CDC::SelectObject(CPen* pPen) { return (CPen*)SelectObject((CGdiObject*)pPen); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return (CBrush*)SelectObject((CGdiObject*)pBrush); }
CFont* CDC::SelectObject(CFont* pFont) { return (CFont*)SelectObject((CGdiObject*)pFont); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return (CBitmap*)SelectObject((CGdiObject*)pBitmap); }

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }

CPoint CDC::GetViewportOrg() const { POINT pt; ::GetViewportOrgEx(m_hAttribDC, &pt); return pt; }
// This and the other setters return the previous value. The structure starts at zero, so a failed
// call yields zeros.
CPoint CDC::SetViewportOrg(int x, int y) { POINT pt = {}; ::SetViewportOrgEx(m_hDC, x, y, &pt); return pt; }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) { POINT pt = {}; ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt); return pt; }
CPoint CDC::GetWindowOrg() const { POINT pt; ::GetWindowOrgEx(m_hAttribDC, &pt); return pt; }
CPoint CDC::SetWindowOrg(int x, int y) { POINT pt = {}; ::SetWindowOrgEx(m_hDC, x, y, &pt); return pt; }
CSize CDC::SetViewportExt(int cx, int cy) { SIZE size = {}; ::SetViewportExtEx(m_hDC, cx, cy, &size); return size; }
CSize CDC::SetWindowExt(int cx, int cy) { SIZE size = {}; ::SetWindowExtEx(m_hDC, cx, cy, &size); return size; }

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
// A null pRgn becomes a NULL region, which removes the clipping region.
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }

CPoint CDC::MoveTo(int x, int y) { POINT pt = {}; ::MoveToEx(m_hDC, x, y, &pt); return pt; }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // Opaque text output with no characters fills the rectangle with the background colour, so no
    // brush has to be made. The old colour is put back because callers don't expect it to change.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the other colour. With x = 10 and cx = 100 the top strip covers columns 10 to 108.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // The negative width turns the strip back inside the rectangle. With x = 10 and cx = 100 it
    // runs from 110 to 109 and fills column 109, the last one inside. The bottom strip does the
    // same with its height.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // pSrcDC may be null for raster operations that need no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths)
{
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    // Measures with the attribute DC, whereas GetOutputTextExtent measures with the output DC. The
    // results can differ only when the two handles do.
    SIZE size = {};
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    SIZE size = {};
    ::GetTextExtentPoint32(m_hDC, str, str.GetLength(), &size);
    return size;
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    // Zeroing leaves lpszOutput NULL, so the job goes to the device of the DC and not to a file.
    DOCINFO di = {};
    di.cbSize = sizeof(DOCINFO);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

// DCs of windows

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // If this throws, ~CPaintDC doesn't run, so EndPaint is not called for a BeginPaint that
    // failed.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back, so it is taken from the object before ~CDC could
    // delete it.
    Detach();
}

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // A null pWnd gives a NULL window, for which GetDC returns the DC of the whole screen.
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

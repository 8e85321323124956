// Windows classes of the MFC layer: command targets and message maps,
// windows and their handle maps, graphics, menus, controls, threads and the
// application object. Frames, views and documents follow at the end.
//
// Not done (no caller needs it):
// - Control classes other than CButton, CComboBox and CScrollBar (no CEdit,
//   CListBox, CStatic or common-control classes); other controls are reached
//   through CWnd.
// - No CDialog: CFormView is the one window made from a dialog template,
//   and dialog data exchange is DDX_Control alone (no DDX_Text, no DDV).
// - Threads: the application's user-interface thread only; no
//   AfxBeginThread, worker threads or synchronization classes.
// - CWinApp keeps no settings (no SetRegistryKey or profile functions),
//   parses no command line (no CCommandLineInfo), keeps no recent-file list
//   and offers no help.
// - CDC draws on the screen and the printer; no metafiles or palettes.
#pragma once

#include "afx.h"
#include <commctrl.h>
#include <utility>

// These types stay incomplete until their own definitions or the includes at the end of the
// header. The declarations in between may hold pointers and references to them, but an inline body
// placed here cannot dereference one that is not yet defined.
class CCmdTarget;
class CCmdUI;
class CWnd;
class COleControlSite;
class CDC;
class CMenu;
class CScrollBar;
class CWinThread;
class CWinApp;
class CDocManager;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CDataExchange;
struct CCreateContext;
// An incomplete type is enough for the static member eventsinkMap of CCmdTarget, because a static
// data member is only declared inside the class. The full type is needed where the member is
// defined.
struct AFX_EVENTSINKMAP;

/////////////////////////////////////////////////////////////////////////////
// Sizes, points and rectangles

class CSize : public tagSIZE
{
public:
    CSize() { cx = cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
    // Both halves go through short, so a packed negative extent keeps its sign. For example,
    // 0xFFFB000A gives cx = 10 and cy = -5; without the cast cy would be 65531.
    CSize(DWORD dwSize) { cx = (short)LOWORD(dwSize); cy = (short)HIWORD(dwSize); }

    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public tagPOINT
{
public:
    CPoint() { x = y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
    CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
    // Unpacks the position that mouse messages carry in lParam. The sign extension matters on a
    // desktop with a monitor left of or above the primary one: 0x0014FFF6 gives x = -10 and y =
    // 20, not x = 65526.
    CPoint(LPARAM dwPoint) { x = (short)LOWORD(dwPoint); y = (short)HIWORD(dwPoint); }

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { x += size.cx; y += size.cy; }
    void operator-=(SIZE size) { x -= size.cx; y -= size.cy; }
    void operator+=(POINT point) { x += point.x; y += point.y; }
    void operator-=(POINT point) { x -= point.x; y -= point.y; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The argument type selects the meaning: a point minus a point is a distance and yields a
    // CSize, while a point minus a SIZE is again a position. For example, (30,40) - (10,15) gives
    // the size (20,25).
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public tagRECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    CRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    // Stores edges, not extents: the point (10,20) with the size (100,50) becomes {10,20,110,70}.
    // A negative size gives a rectangle whose edges are reversed until NormalizeRect is called.
    CRect(POINT point, SIZE size) { left = point.x; top = point.y; right = left + size.cx; bottom = top + size.cy; }
    CRect(POINT topLeft, POINT bottomRight) { left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y; }

    // This is a plain difference of edges, so it is negative while left is greater than right.
    // Code that needs a real extent must normalize the rectangle first.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Views the RECT as two adjacent points: left and top form the first, right and bottom the
    // second, which BottomRight reaches with + 1. This depends on CPoint adding no fields or
    // virtual functions to POINT. The result is a reference into this rectangle, so writing to it
    // moves the corner.
    CPoint& TopLeft() { return *((CPoint*)this); }
    CPoint& BottomRight() { return *((CPoint*)this + 1); }
    const CPoint& TopLeft() const { return *((const CPoint*)this); }
    const CPoint& BottomRight() const { return *((const CPoint*)this + 1); }
    // Integer division drops the fraction toward zero: edges 1 and 4 give 2, and edges -4 and -1
    // give -2. The centre of an odd extent is therefore off by half a unit.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect be passed where the Windows API wants a RECT pointer, without the address
    // operator. The pointer refers to this object, so a function that fills the rectangle changes
    // it in place.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty means no area, that is, a width or height of zero or less, whereas null below means
    // that all four edges are 0. {5,5,5,5} is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The left and top edges count as inside, the right and bottom edges do not, so adjoining
    // rectangles do not both claim a point. A rectangle with reversed edges contains no point;
    // normalize it first.
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // The four-argument form moves the edges independently, with positive values moving them
    // outward. The matching DeflateRect below moves them inward: {10,10,50,50} deflated by
    // (1,2,3,4) becomes {11,12,47,46}.
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Negates the amounts for the Windows call, so {10,10,50,50} deflated by (5,5) becomes
    // {15,15,45,45}. Nothing stops the edges from crossing: deflating the same rectangle by 30
    // gives {40,40,20,20}, which is empty and reversed.
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void NormalizeRect();
    // Returns FALSE and sets this rectangle to all zeros when the two sources do not overlap, so
    // the earlier contents are lost in that case too.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    // A source without area is ignored instead of stretching the result. This allows a bounding
    // box to be accumulated from an empty CRect: the first union simply takes over the other
    // rectangle.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    // The result must itself be a rectangle, so something is cut off only when the second
    // rectangle spans the first completely in one direction. {10,10,100,100} minus {50,10,150,100}
    // gives {10,10,50,100}; a second rectangle that covers just a corner leaves the first
    // unchanged.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return ::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

    void operator=(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    BOOL operator==(const RECT& rect) const { return ::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const { return !::EqualRect(this, &rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    // This rectangle is source and destination at once, which the Windows function allows. The
    // BOOL result is dropped, so a caller learns of a missing overlap by testing IsRectEmpty
    // afterwards.
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
    CRect operator+(POINT pt) const { CRect rect(*this); rect.OffsetRect(pt); return rect; }
    CRect operator-(POINT pt) const { CRect rect(*this); rect.OffsetRect(-pt.x, -pt.y); return rect; }
    CRect operator&(const RECT& rect2) const { CRect rect; ::IntersectRect(&rect, this, &rect2); return rect; }
    CRect operator|(const RECT& rect2) const { CRect rect; ::UnionRect(&rect, this, &rect2); return rect; }
};

// Restores left <= right and top <= bottom, which PtInRect and the intersection and union
// functions rely on. It is useful after a drag toward the upper left or after a coordinate
// conversion that flips an axis.
inline void CRect::NormalizeRect()
{
    // The axes are handled separately, because only one may be reversed: {50,20,10,60} becomes
    // {10,20,50,60} with top and bottom untouched.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

/////////////////////////////////////////////////////////////////////////////
// Message maps

typedef void (AFX_MSG_CALL CCmdTarget::*AFX_PMSG)(void);

// One row of a message map. The first four fields are the search key, nSig tells how to call the
// handler and pfn is the handler with its real type removed. nSig and pfn must agree, because a
// call through the wrong signature passes the wrong arguments; the entry macros fill both together
// for that reason.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;      // window message, WM_COMMAND, WM_NOTIFY or a reflected message
    UINT nCode;         // control code, WM_NOTIFY code or 0
    UINT nID;           // control id or 0 for window messages
    UINT nLastID;       // last id of a range
    // Pointer-sized because ON_REGISTERED_MESSAGE stores an address here. Such entries are told
    // apart by their nMessage of 0xC000, not by this value.
    UINT_PTR nSig;      // AfxSig value, or the address of a registered message's number
    AFX_PMSG pfn;
};

// Links the table of one class to that of its base, so a search can continue upward when a class
// has no matching entry. There is no entry count; the end is found by the closing AfxSig_end row.
struct AFX_MSGMAP
{
    // A function instead of a direct pointer, so a map can be initialized statically without
    // needing the address of a base map that may live in another module.
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The handler signatures that the entries name.
enum AfxSig
{
    // Must stay 0, since it marks the row that ends a table. The values after it are numbered by
    // position, so inserting a signature in the middle renumbers the later ones, and modules that
    // share message maps then have to be rebuilt together.
    AfxSig_end = 0,
    AfxSig_vv,          // void ()
    AfxSig_bv,          // BOOL ()
    AfxSig_vw,          // void (UINT)
    AfxSig_bw,          // BOOL (UINT)
    AfxSig_vb,          // void (BOOL)
    AfxSig_cmdui,       // void (CCmdUI*)
    AfxSig_cmduiw,      // void (CCmdUI*) for a range of ids
    AfxSig_vNMHDRpl,    // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDRpl,    // BOOL (NMHDR*, LRESULT*)
    // The command id comes first here because a handler for a range of controls must learn which
    // of them sent the notification. The two signatures above serve single ids and leave it out.
    AfxSig_wNMHDRpl,    // void (UINT, NMHDR*, LRESULT*)
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)
    AfxSig_is,          // int (LPCREATESTRUCT)
    AfxSig_bs,          // BOOL (LPCREATESTRUCT)
    AfxSig_vwii,        // void (UINT, int, int)
    AfxSig_vii,         // void (int, int)
    AfxSig_vwww,        // void (UINT, UINT, UINT)
    AfxSig_vwp,         // void (UINT, CPoint)
    AfxSig_bwsp,        // BOOL (UINT, short, CPoint)
    AfxSig_vW,          // void (CWnd*)
    AfxSig_vWp,         // void (CWnd*, CPoint)
    AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)
    // Used for a control colouring itself through reflection. The CWnd argument of AfxSig_hDWw
    // falls away, as the control is the handler's own object.
    AfxSig_hDw,         // HBRUSH (CDC*, UINT)
    AfxSig_bD,          // BOOL (CDC*)
    AfxSig_wv,          // UINT ()
    AfxSig_vt,          // void (UINT_PTR)
    AfxSig_vOWNERDRAW,  // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vMEASURE,    // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_iCOMPARE,    // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_vDELETE,     // void (int, LPDELETEITEMSTRUCT)
    // The variants ending in r are for reflected owner-draw messages. They drop the int control
    // id, which is of no use to the control that receives its own message.
    AfxSig_vOWNERDRAWr, // void (LPDRAWITEMSTRUCT)
    AfxSig_vMEASUREr,   // void (LPMEASUREITEMSTRUCT)
    AfxSig_iCOMPAREr,   // int (LPCOMPAREITEMSTRUCT)
    AfxSig_vDELETEr,    // void (LPDELETEITEMSTRUCT)
    AfxSig_vbWW,        // void (BOOL, CWnd*, CWnd*)
    AfxSig_vwwS,        // void (UINT, UINT, CScrollBar*)
    AfxSig_iWww,        // int (CWnd*, UINT, UINT)
    AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)
    AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)
    AfxSig_vMwb,        // void (CMenu*, UINT, BOOL)
    AfxSig_vbw,         // void (BOOL, UINT)
    AfxSig_vPOS,        // void (WINDOWPOS*)
    AfxSig_vMMI,        // void (MINMAXINFO*)
    AfxSig_vwl,         // void (UINT, LPARAM)
    AfxSig_vwwh,        // void (UINT, UINT, HMENU)
};

// Message-map handlers are stored as AFX_PMSG; the entry macros check the
// handler against its signature first.
template<class TPmf, class TActual>
inline AFX_PMSG AfxMsgCast(TActual pfn)
{
    // The static_cast turns a pointer to a member of the derived class into one of the base named
    // in TPmf, and compiles only when arguments and return type match exactly. Only then does the
    // reinterpret_cast erase the signature. TActual is deduced, so a handler whose name is
    // overloaded in its class does not compile here.
    return reinterpret_cast<AFX_PMSG>(static_cast<TPmf>(pfn));
}

// The class must also use BEGIN_MESSAGE_MAP in exactly one source file to define these members.
// The macro leaves the access level at protected, so members declared after it need their own
// access specifier. The entries are members themselves, which lets them name protected and private
// handlers.
#define DECLARE_MESSAGE_MAP() \
private: \
    struct _AfxMsgEntries; \
    static const AFX_MSGMAP_ENTRY _messageEntries[]; \
protected: \
    static const AFX_MSGMAP messageMap; \
    static const AFX_MSGMAP* PASCAL _GetBaseMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// The entries name their handlers as members of ThisClass, which the
// member struct _AfxMsgEntries of each class with a message map defines.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* PASCAL theClass::_GetBaseMessageMap() \
        { return &baseClass::messageMap; } \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
        { return &theClass::messageMap; } \
    struct theClass::_AfxMsgEntries { \
        typedef theClass ThisClass; \
    }; \
    const AFX_MSGMAP theClass::messageMap = \
        { &theClass::_GetBaseMessageMap, &theClass::_messageEntries[0] }; \
    const AFX_MSGMAP_ENTRY theClass::_messageEntries[] = {

// Writes the terminating row and closes the array opened by BEGIN_MESSAGE_MAP. Without this row a
// search would run past the end of the table.
#define END_MESSAGE_MAP() \
        { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 } \
    };

// Messages the layer reflects to the child control that sent them.
#define WM_REFLECT_BASE 0xBC00
#ifndef WM_CTLCOLOR
// The Win32 headers define one message for each kind of control, such as WM_CTLCOLOREDIT and
// WM_CTLCOLORBTN. The message maps use this single number for them, and the handler receives the
// kind in its UINT argument.
#define WM_CTLCOLOR 0x0019
#endif

// Codes of OnCmdMsg besides control notification codes.
#define CN_COMMAND 0
// Lies outside the 16-bit range of real notification codes, as does CN_EVENT. ON_CONTROL and
// ON_NOTIFY cast their codes to WORD, so NM_CLICK, which is -2, is stored as 0x0000FFFE and cannot
// be mistaken for CN_EVENT, 0xFFFFFFFE.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))

// The handler is named through _AfxMsgEntries::ThisClass because the entry macros are not told the
// class, while a pointer to member needs a qualified name. Inside the table, the lookup finds the
// struct of the class whose map is being defined, not that of its base.
#define _AFX_ENTRY(msg, code, id, lastid, sig, type, fn) \
    { msg, (UINT)(code), (UINT)(id), (UINT)(lastid), sig, AfxMsgCast<type>(&_AfxMsgEntries::ThisClass::fn) },

// Commands and control notifications
#define ON_COMMAND(id, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSig_vv, void (AFX_MSG_CALL CCmdTarget::*)(void), memberFxn)
// The handler gets the command id, so one function can serve several entries, and it returns a
// BOOL. FALSE means the command was not handled and routing should go on, which a plain ON_COMMAND
// handler cannot express.
#define ON_COMMAND_EX(id, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSig_bw, BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)
// Both ends belong to the range, just as a single-id entry uses the same id as first and last. The
// handler receives the actual id to tell the commands apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_vw, void (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)
// Shares WM_COMMAND and the id with the command's own entry and differs only in the code. A
// command and its update handler can therefore stand in the same map without colliding.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSig_cmdui, void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSig_cmduiw, void (AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), memberFxn)
// BN_CLICKED is 0, the same as CN_COMMAND, so ON_BN_CLICKED produces the same kind of entry as
// ON_COMMAND. A button and a menu item with the same id thus reach the same handler.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, (WORD)(wNotifyCode), id, id, AfxSig_vv, void (AFX_MSG_CALL CCmdTarget::*)(void), memberFxn)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    _AFX_ENTRY(WM_COMMAND, (WORD)(wNotifyCode), id, idLast, AfxSig_vw, void (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)
// The WORD cast trims the code because common controls use negative numbers. The code handed to
// OnCmdMsg has to be trimmed in the same way, since it shares one int with the message: NM_CLICK
// with WM_NOTIFY (0x004E) becomes 0x004EFFFE.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    _AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, id, AfxSig_vNMHDRpl, void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    _AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, idLast, AfxSig_wNMHDRpl, void (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    _AFX_ENTRY(WM_NOTIFY, (WORD)(wNotifyCode), id, id, AfxSig_bNMHDRpl, BOOL (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)

// Notifications reflected to the control itself. An _EX handler returns
// TRUE when it handled the notification; FALSE lets the parent see it too.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    _AFX_ENTRY(WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSig_vv, void (AFX_MSG_CALL CCmdTarget::*)(void), memberFxn)
// The message number is the original plus WM_REFLECT_BASE, so WM_COMMAND (0x0111) is looked up as
// 0xBD11. This keeps what a control hears about itself apart from what its own children send it.
// The id is 0 because the control is already known.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    _AFX_ENTRY(WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSig_bv, BOOL (AFX_MSG_CALL CCmdTarget::*)(void), memberFxn)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    _AFX_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSig_vNMHDRpl, void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    _AFX_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSig_bNMHDRpl, BOOL (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
// The reflecting macros name fixed members, here CtlColor, and for the others DrawItem,
// MeasureItem, CompareItem and DeleteItem. The class must have a member with that name and
// signature. A NULL brush from CtlColor leaves the colouring to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
    _AFX_ENTRY(WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_DRAWITEM_REFLECT() \
    _AFX_ENTRY(WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vOWNERDRAWr, void (AFX_MSG_CALL CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() \
    _AFX_ENTRY(WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vMEASUREr, void (AFX_MSG_CALL CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
#define ON_WM_COMPAREITEM_REFLECT() \
    _AFX_ENTRY(WM_COMPAREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_iCOMPAREr, int (AFX_MSG_CALL CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)
#define ON_WM_DELETEITEM_REFLECT() \
    _AFX_ENTRY(WM_DELETEITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vDELETEr, void (AFX_MSG_CALL CWnd::*)(LPDELETEITEMSTRUCT), DeleteItem)

// User-defined and registered messages
#define ON_MESSAGE(message, memberFxn) \
    _AFX_ENTRY(message, 0, 0, 0, AfxSig_lwl, LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), memberFxn)
// RegisterWindowMessage assigns the number at run time, so the table stores the address of the
// variable instead of its value. The variable needs static storage and must be set before the
// message is expected. The row is written out by hand because nSig is taken by the address; the
// handler signature is fixed.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), \
      AfxMsgCast<LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM)>(&_AfxMsgEntries::ThisClass::memberFxn) },

// Button, combo box, list box and edit notifications
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A button sends this code only if it has the BS_NOTIFY style or is a radio or owner-drawn button.
// The same style is needed for the focus notifications below.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// Reports that the user accepted a choice and comes before the list closes, whereas CBN_SELCHANGE
// also arrives while the user merely moves through the items with the arrow keys.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)

// Window messages
#define _AFX_WM(msg, sig, type, fn) _AFX_ENTRY(msg, 0, 0, 0, sig, type, fn)
// The window-message macros take no arguments because message, signature and handler name are
// fixed. Their types are members of CWnd, not CCmdTarget, so an entry compiles only in a class
// derived from CWnd whose handler has exactly that signature.
#define ON_WM_CREATE() _AFX_WM(WM_CREATE, AfxSig_is, int (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() _AFX_WM(WM_NCCREATE, AfxSig_bs, BOOL (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() _AFX_WM(WM_DESTROY, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnDestroy)
#define ON_WM_NCDESTROY() _AFX_WM(WM_NCDESTROY, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnNcDestroy)
#define ON_WM_CLOSE() _AFX_WM(WM_CLOSE, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnClose)
#define ON_WM_PAINT() _AFX_WM(WM_PAINT, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnPaint)
#define ON_WM_NCPAINT() _AFX_WM(WM_NCPAINT, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnNcPaint)
#define ON_WM_ERASEBKGND() _AFX_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (AFX_MSG_CALL CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() _AFX_WM(WM_SIZE, AfxSig_vwii, void (AFX_MSG_CALL CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() _AFX_WM(WM_MOVE, AfxSig_vii, void (AFX_MSG_CALL CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() _AFX_WM(WM_TIMER, AfxSig_vt, void (AFX_MSG_CALL CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_SETFOCUS() _AFX_WM(WM_SETFOCUS, AfxSig_vW, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() _AFX_WM(WM_KILLFOCUS, AfxSig_vW, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() _AFX_WM(WM_CAPTURECHANGED, AfxSig_vW, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_CTLCOLOR() _AFX_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_KEYDOWN() _AFX_WM(WM_KEYDOWN, AfxSig_vwww, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() _AFX_WM(WM_KEYUP, AfxSig_vwww, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() _AFX_WM(WM_CHAR, AfxSig_vwww, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() _AFX_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_LBUTTONDOWN() _AFX_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() _AFX_WM(WM_LBUTTONUP, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() _AFX_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() _AFX_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() _AFX_WM(WM_RBUTTONUP, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() _AFX_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MOUSEMOVE() _AFX_WM(WM_MOUSEMOVE, AfxSig_vwp, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnMouseMove)
// The middle argument is a signed short because the wheel turns both ways. A handler declared with
// UINT or int there does not compile.
#define ON_WM_MOUSEWHEEL() _AFX_WM(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (AFX_MSG_CALL CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_CONTEXTMENU() _AFX_WM(WM_CONTEXTMENU, AfxSig_vWp, void (AFX_MSG_CALL CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_GETDLGCODE() _AFX_WM(WM_GETDLGCODE, AfxSig_wv, UINT (AFX_MSG_CALL CWnd::*)(void), OnGetDlgCode)
#define ON_WM_DRAWITEM() _AFX_WM(WM_DRAWITEM, AfxSig_vOWNERDRAW, void (AFX_MSG_CALL CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() _AFX_WM(WM_MEASUREITEM, AfxSig_vMEASURE, void (AFX_MSG_CALL CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() _AFX_WM(WM_COMPAREITEM, AfxSig_iCOMPARE, int (AFX_MSG_CALL CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() _AFX_WM(WM_DELETEITEM, AfxSig_vDELETE, void (AFX_MSG_CALL CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_HSCROLL() _AFX_WM(WM_HSCROLL, AfxSig_vwwS, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() _AFX_WM(WM_VSCROLL, AfxSig_vwwS, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_MDIACTIVATE() _AFX_WM(WM_MDIACTIVATE, AfxSig_vbWW, void (AFX_MSG_CALL CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_MOUSEACTIVATE() _AFX_WM(WM_MOUSEACTIVATE, AfxSig_iWww, int (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_SETCURSOR() _AFX_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ACTIVATE() _AFX_WM(WM_ACTIVATE, AfxSig_vwWb, void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_INITMENUPOPUP() _AFX_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (AFX_MSG_CALL CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT() _AFX_WM(WM_MENUSELECT, AfxSig_vwwh, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_SHOWWINDOW() _AFX_WM(WM_SHOWWINDOW, AfxSig_vbw, void (AFX_MSG_CALL CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() _AFX_WM(WM_ENABLE, AfxSig_vb, void (AFX_MSG_CALL CWnd::*)(BOOL), OnEnable)
#define ON_WM_WINDOWPOSCHANGING() _AFX_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() _AFX_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_GETMINMAXINFO() _AFX_WM(WM_GETMINMAXINFO, AfxSig_vMMI, void (AFX_MSG_CALL CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND() _AFX_WM(WM_SYSCOMMAND, AfxSig_vwl, void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_CANCELMODE() _AFX_WM(WM_CANCELMODE, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() _AFX_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (AFX_MSG_CALL CWnd::*)(void), OnSysColorChange)
#define ON_WM_QUERYENDSESSION() _AFX_WM(WM_QUERYENDSESSION, AfxSig_bv, BOOL (AFX_MSG_CALL CWnd::*)(void), OnQueryEndSession)
#define ON_WM_ENDSESSION() _AFX_WM(WM_ENDSESSION, AfxSig_vb, void (AFX_MSG_CALL CWnd::*)(BOOL), OnEndSession)

/////////////////////////////////////////////////////////////////////////////
// Per-thread state

class AFX_MFC_CLASS _AFX_THREAD_STATE
{
public:
    // The state belongs to one thread and is reached through AfxGetThreadState. Window creation,
    // the handle maps and the current message all depend on it, so a pointer to it should not be
    // handed to another thread.
    _AFX_THREAD_STATE();
    ~_AFX_THREAD_STATE();

    // Default and GetCurrentMessage depend on this. Handling one message often sends another, so
    // the outer message must be back in place when the inner call returns.
    MSG m_lastSentMsg;              // the message the current window procedure handles
    // Works together with the creation hook: AfxHookWindowCreate names the object here before the
    // window is created, which allows the object to receive even the earliest messages, such as
    // WM_NCCREATE.
    CWnd* m_pWndInit;               // the object of the window being created
    HHOOK m_hHookOldCbtFilter;      // creation hook while a window is created
    HWND m_hLockoutNotifyWindow;    // no notifications reach this window's object
    // The last mouse position and the last message number let IsIdleMessage recognise repeated
    // mouse messages without real movement. Otherwise these would restart idle processing again
    // and again.
    CPoint m_ptCursorLast;          // for IsIdleMessage
    UINT m_nMsgLast;
    int m_nTempMapLock;             // temporary objects are kept while > 0
    // The maps from handles to wrapper objects are kept per thread. A CWnd pointer found on one
    // thread is therefore not found on another; pass the HWND instead and call FromHandle there.
    struct CHandleMaps* m_pHandleMaps;
    CWinThread* m_pCurrentWinThread;
};

AFX_MFC_API _AFX_THREAD_STATE* AFXAPI AfxGetThreadState();

/////////////////////////////////////////////////////////////////////////////
// Command targets

struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    void (AFX_MSG_CALL CCmdTarget::*pmf)(void);
};

// Packs the two arguments of a WM_NOTIFY handler, so that both can travel through the single
// pExtra pointer of OnCmdMsg.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The base of everything that can receive commands. Its message map is searched from the most
// derived class upward, so an entry in a derived class hides one for the same command in a base.
// Windows, threads and the application object inherit this search.
class AFX_MFC_CLASS CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();

    // Looks the command up in this object's message map and its bases'
    // (nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI with a CCmdUI in pExtra, a
    // control notification code, or MAKELONG(code, WM_NOTIFY or a reflected
    // message)). With pHandlerInfo it only says whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Calls may nest and are counted, so a BeginWaitCursor needs its EndWaitCursor even on an
    // error path. RestoreWaitCursor leaves the count alone; use it after something such as a
    // message box has replaced the hourglass.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    // The root of the event sink maps (afxdisp.h), without entries.
    static const AFX_EVENTSINKMAP eventsinkMap;
    static const AFX_EVENTSINKMAP* PASCAL _GetBaseEventSinkMap();
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
    // Works on one table only; climbing to the base map is up to the caller. The key is compared
    // with the message, the code and the id range of the rows, and NULL means that no row matches.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry,
        UINT nMsg, UINT nCode, UINT nID);

    // Protected access would let CWnd reach these members only through CWnd objects. Friendship
    // also covers calls through a plain CCmdTarget pointer.
    friend class CWnd;
    DECLARE_MESSAGE_MAP()
};

// Enables, checks and labels the user-interface element of one command.
class AFX_MFC_CLASS CCmdUI
{
public:
    CCmdUI();

    UINT m_nID;
    // A position in the menu, not a command id, so it goes with MF_BYPOSITION. A handler that
    // inserts or deletes items shifts the positions after it and must keep this field and
    // m_nIndexMax in step with the menu.
    UINT m_nIndex;
    CMenu* m_pMenu;         // the menu holding the item, or NULL
    CMenu* m_pSubMenu;      // the popup that the item opens, or NULL
    CWnd* m_pOther;         // a window standing for the command, or NULL
    CMenu* m_pParentMenu;
    // Records that a handler called Enable. DoUpdate needs this to tell a deliberate choice from
    // an element nobody has decided about.
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;

    // These four are virtual so that elements other than menu items and plain windows, such as
    // toolbar buttons or status panes, can override them. Update handlers then work unchanged for
    // any of those.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Lets an update handler decline: the command counts as not handled and the search moves on to
    // the next target.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through pTarget; without a handler the element is
    // disabled when bDisableIfNoHndler and the command is not handled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

/////////////////////////////////////////////////////////////////////////////
// Graphics objects

class AFX_MFC_CLASS CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject();
    virtual ~CGdiObject();

    HGDIOBJ m_hObject;
    operator HGDIOBJ() const { return m_hObject; }
    // Yields NULL for an object that has no handle yet, for use where NULL is an acceptable
    // argument.
    HGDIOBJ GetSafeHandle() const;

    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    static void PASCAL DeleteTempMap();
    // Takes over a handle that already exists; this object must not hold one yet. Detach is the
    // reverse and makes the caller responsible for deleting the handle.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int nIndex);
    // The Windows headers define GetObject, and likewise CreateFont, TextOut, LoadMenu and
    // SendMessage, as macros for the A or W form. The members are renamed consistently only if the
    // Windows headers come before this one, as they do through the include above.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

class AFX_MFC_CLASS CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    // The cast assumes nothing beyond CGdiObject, since a temporary object need not have been
    // built as a CPen. The pen, brush, font, bitmap and region wrappers therefore must not gain
    // data members of their own, and the caller must know that the handle is of the right kind.
    static CPen* PASCAL FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
    CPen();
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    operator HPEN() const { return (HPEN)m_hObject; }
};

class AFX_MFC_CLASS CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
    CBrush();
    // Explicit, so a COLORREF or other integer is not silently turned into a brush. The
    // two-argument constructor below takes the hatch style first and the colour second.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateSysColorBrush(int nIndex);
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
};

class AFX_MFC_CLASS CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
    CFont();
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point, for the screen or pDC.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    // Returns the number of bytes copied, so 0 means failure, for example when there is no font
    // handle, and the structure is then not filled.
    int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
    operator HFONT() const { return (HFONT)m_hObject; }
};

class AFX_MFC_CLASS CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
    CBitmap();
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
};

class AFX_MFC_CLASS CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
    CRgn();
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    operator HRGN() const { return (HRGN)m_hObject; }
};

/////////////////////////////////////////////////////////////////////////////
// Device contexts

class AFX_MFC_CLASS CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)
public:
    CDC();
    virtual ~CDC();

    HDC m_hDC;          // output
    HDC m_hAttribDC;    // attribute queries
    BOOL m_bPrinting;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;
    // Gives the window this context draws in. A memory or printer context has none, so expect
    // NULL.
    CWnd* GetWindow() const;

    static CDC* PASCAL FromHandle(HDC hDC);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    // The new context starts with a one-by-one monochrome bitmap, so a bitmap must be selected
    // before drawing. Create that bitmap from the original context, not from this one, or it will
    // be monochrome too.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL IsPrinting() const { return m_bPrinting; }

    int SaveDC();
    // A negative number counts back from the latest save, so -1 undoes the last SaveDC. A positive
    // one is a value SaveDC returned, and saves made after it are discarded as well.
    BOOL RestoreDC(int nSavedDC);
    CGdiObject* SelectStockObject(int nIndex);
    // The result is the object that was selected before, usually a temporary wrapper. Select it
    // back before the new object or the context is destroyed, and do so while the current message
    // is still being handled.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // Raw handles such as an HFONT end up here, because they match none of the wrapper pointers
    // above. The result is then a raw handle too and creates no temporary object.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CFont* GetCurrentFont() const;

    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    COLORREF SetBkColor(COLORREF crColor);
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF crColor);
    UINT SetTextAlign(UINT nFlags);
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    CPoint GetViewportOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CSize SetViewportExt(int cx, int cy);
    CSize SetWindowExt(int cx, int cy);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
    // Converts the rectangle as two points. In mapping modes whose y axis points up, such as
    // MM_LOMETRIC, top and bottom end up in reverse order, so call NormalizeRect before hit tests
    // or intersections.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

    // Reads the output handle although it is a query, because clipping concerns where the drawing
    // really goes. GetPixel does the same.
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    // Windows works with a copy of the region, so the caller may delete pRgn afterwards. A NULL
    // region removes the clipping.
    int SelectClipRgn(CRgn* pRgn);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // Faster than FillRect for a plain colour because no brush is needed. It works through the
    // background colour of the context, so do not rely on that colour being unchanged afterwards.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwRop);
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    // Passes the stored length, so no terminator is searched for and embedded zero characters
    // count as text. The other CString overloads in this class do the same.
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
        { return ExtTextOut(x, y, nOptions, lpRect, str, str.GetLength(), lpDxWidths); }
    // With DT_CALCRECT in nFormat nothing is drawn; lpRect is enlarged or shrunk to fit the text
    // instead. That is why it is not a const pointer.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str, str.GetLength(), lpRect, nFormat); }
    // Measures with the font selected in the attribute context, so select the font first.
    // GetOutputTextExtent measures with the output context, and the two can differ in a print
    // preview.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    CSize GetOutputTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }

    // Printing
    int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
    // A print job runs StartDoc, then StartPage and EndPage for the pages, then EndDoc, or
    // AbortDoc to drop the job. StartDoc and the page calls report failure with a value of 0 or
    // less, which must be checked before going on.
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
        { return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData); }
};

class AFX_MFC_CLASS CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Construct this only while handling WM_PAINT. BeginPaint marks the area as valid; a paint
    // handler that skips it gets WM_PAINT again without end. The destructor ends the painting, so
    // the object belongs on the stack.
    explicit CPaintDC(CWnd* pWnd);
    virtual ~CPaintDC();
    // Filled by BeginPaint. Its rcPaint field is the part that needs drawing, which allows a
    // handler to skip the rest.
    PAINTSTRUCT m_ps;
protected:
    HWND m_hWnd;
};

class AFX_MFC_CLASS CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();
protected:
    // Kept because the destructor needs the window as well as the context to give the context
    // back.
    HWND m_hWnd;
};

/////////////////////////////////////////////////////////////////////////////
// Menus

class AFX_MFC_CLASS CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    virtual ~CMenu();

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const;

    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Loads the menu from the first module of the resource chain that holds it.
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    BOOL DestroyMenu();

    // Windows reports failure as -1, which becomes 0xFFFFFFFF here. A loop that counts up to this
    // value would then run far past the menu, so compare with (UINT)-1 first.
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    // An item that opens a popup has no id and gives 0xFFFFFFFF, and a separator gives 0. Code
    // that walks a menu has to sort out both before treating the value as a command.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
        { return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The result is a temporary wrapper or NULL when the item has no popup. The popup still
    // belongs to this menu, so do not destroy it through the result.
    CMenu* GetSubMenu(int nPos) const;

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
        { return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
        { return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
        { return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    // RemoveMenu only takes the item out, so a popup it opened survives and somebody must destroy
    // it. DeleteMenu also destroys the popup. Choose by whether the popup is used again.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
        { return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags); }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
    // Shows the popup at screen coordinates and returns when it closes. pWnd receives the
    // WM_COMMAND for the choice, so it should be a window that routes commands.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};

/////////////////////////////////////////////////////////////////////////////
// Windows

// m_nFlags values
#define WF_TOOLTIPS         0x0001
// The flags are single bits in one UINT and are combined and tested with bit operators, so a new
// one needs a bit that is not yet taken.
#define WF_TEMPHIDE         0x0002
#define WF_STAYDISABLED     0x0004
#define WF_MODALLOOP        0x0008
#define WF_CONTINUEMODAL    0x0010
#define WF_OLECTLCONTAINER  0x0100

#undef GetNextWindow

// Joins a window handle to an object with a message map. A message runs from AfxWndProc through
// AfxCallWndProc to WindowProc, then to OnWndMsg, which looks for a handler; without one it goes
// to DefWindowProc and so to m_pfnSuper. The object and the window have separate lifetimes: m_hWnd
// is NULL before creation and again after the window's end.
class AFX_MFC_CLASS CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    HWND m_hWnd;
    UINT m_nFlags;
    // The site of the automation control this object is bound to: it holds
    // the control's interface until the control's window ends.
    COleControlSite* m_pCtrlSite;

    // These four are not windows. Their m_hWnd holds one of the special HWND_ values, and they
    // serve as the insert-after argument of SetWindowPos, passed by address.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    CWnd();
    virtual ~CWnd();

    // Handle maps. FromHandle gives the permanent object of the window, or
    // a temporary one that lives until the next idle time.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // Returns NULL for a window without a permanent object instead of creating a temporary one.
    // Use it to find out whether a window belongs to this layer, or when the pointer will be
    // stored.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    // Enters the window in the permanent map but leaves its window procedure alone, so messages do
    // not yet reach the message map. SubclassWindow does both.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Routes the window's messages through this object's message map.
    BOOL SubclassWindow(HWND hWnd);
    // Used to place a C++ object over a control created by a dialog template. It fails when the
    // parent has no control with that id, and the object must not already have a window.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Puts the former window procedure back and detaches the handle. The window lives on, and the
    // caller gets its handle.
    HWND UnsubclassWindow();

    operator HWND() const { return GetSafeHwnd(); }
    HWND GetSafeHwnd() const;
    // Compares handles, not object addresses. Two objects that have no window are equal as well,
    // since both hold NULL.
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Creation
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    // Takes a width and a height, while the overload below takes a rectangle of edges. nIDorHMenu
    // is the control id for a child window and a menu handle for any other window, and the API has
    // one slot for both.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    // Creates the window of an automation control (its class is the CLSID
    // in braces; its server is loaded from the registry first).
    BOOL CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CFile* pPersist = NULL,
                       BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
    BOOL CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CFile* pPersist = NULL,
                       BOOL bStorage = FALSE, BSTR bstrLicKey = NULL);
    // Ends the window, not necessarily the object. A class that deletes itself in PostNcDestroy is
    // gone when this returns, so do not use the object afterwards in that case.
    virtual BOOL DestroyWindow();

    // Automation client of a control window (afxdisp.h documents the
    // parameter strings). Failures raise COleDispatchException or COleException.
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                const BYTE* pbParamInfo, ...);
    // The value passes through an ellipsis, so the compiler does not check it against vtProp. The
    // caller must pass exactly the matching type; a short arrives as an int and a float as a
    // double.
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    // pvProp must point to a variable of the type that vtProp names, as the compiler cannot check
    // the void pointer either.
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    IUnknown* GetControlUnknown();

    // Styles and identity
    DWORD GetStyle() const { return (DWORD)::GetWindowLongPtr(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE); }
    // A nonzero nFlags also calls SetWindowPos with those flags. SWP_FRAMECHANGED is needed when
    // the change affects the border or caption, because Windows caches the frame.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtr(m_hWnd, GWLP_ID, nID); }
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The owner set by SetOwner receives the window's notifications; without one it is the parent.
    // The two differ, for example, for a toolbar that floats in a frame of its own.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    // Frames: implemented with the frame classes.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
        { return ::SendMessage(m_hWnd, message, wParam, lParam); }
    // Returns before the message is handled, so pointers in the parameters must stay valid until
    // then and not refer to local variables. SendMessage has no such limit, because it waits for
    // the result.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
        { return ::PostMessage(m_hWnd, message, wParam, lParam); }
    // With bOnlyPerm, windows without a permanent object are skipped, which avoids creating
    // temporary wrappers and is right for messages that only this layer understands. bDeep FALSE
    // stops at the direct children.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    // The message being handled by the current window procedure of this thread.
    static const MSG* PASCAL GetCurrentMessage();

    // Text
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
    // nMaxCount includes the terminating zero, so a buffer of 10 holds nine characters and longer
    // text is cut. The CString overload has no such limit.
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
        { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    // The control uses the font but does not own it, so the CFont must outlive the control or be
    // replaced first. A local CFont is therefore wrong here.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Size and position
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
        { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount); }
    // The count of 2 covers the two corners of the rectangle. Windows treats that count as a
    // rectangle and, between mirrored and unmirrored windows, swaps left and right to keep it
    // normalized.
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
        { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), (LPPOINT)lpRect, 2); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
        { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
    // Turns edges into the position and size Windows expects: {10,20,110,70} moves the window to
    // (10,20) with the size 100 by 50. The coordinates are relative to the parent's client area
    // for a child window.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
        { MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    // Dialog units of this dialog window into pixels.
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    // Goes from the wanted client area to the window size around it and changes the rectangle in
    // place. Override it when a window has extra parts of its own around the client area.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

    // Painting and state
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    // Returns whether the window was disabled before, not whether the call succeeded. ShowWindow
    // above likewise returns the earlier visibility.
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    // Sends WM_PAINT at once if something is invalid and does nothing otherwise. Call it after
    // Invalidate when the change must show before a long operation.
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Turning redrawing off keeps a control from flickering while many items are added. Nothing is
    // repainted by turning it on again, so follow it with Invalidate.
    void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    // Must be paired with ReleaseDC on the same window. The wrapper is temporary; CClientDC does
    // the pairing by itself and also covers early returns and exceptions.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

    // Focus, activation and capture
    CWnd* SetFocus();
    // Covers only the calling thread's windows, so NULL is normal while another program is in
    // front.
    static CWnd* PASCAL GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* PASCAL GetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    static CWnd* PASCAL GetDesktopWindow();
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);

    // Relatives
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopWindow() const;
    // The Windows headers define GetNextWindow as a macro with two parameters, which would break
    // this declaration; the #undef before the class removes it. The other directions are chosen
    // with GW_HWNDPREV.
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetLastActivePopup() const;
    // Searches below the children too, unlike GetDlgItem, which sees only direct ones. With
    // bOnlyPerm a window without a permanent object does not count as found.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Dialog items
    CWnd* GetDlgItem(int nID) const;
    // Stores the raw handle, so no temporary object is made. It writes NULL when there is no such
    // control.
    void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
    UINT GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
        { return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount); }
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
    // Failure also returns 0, so pass lpTrans to tell it from a real 0. With bSigned the text "-5"
    // comes back as 0xFFFFFFFB and has to be cast to int.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const
        { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
        { return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam); }
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // Dialog data exchange: implemented with the frame and view classes.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Timers
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL)
        { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    // A WM_TIMER that is already in the queue can still arrive afterwards, so OnTimer should cope
    // with one late tick.
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    // Menus
    CMenu* GetMenu() const;
    // The menu that was there before is not destroyed, so its owner has to do it. The new one is
    // destroyed with the window.
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    // bRevert FALSE gives a copy of the system menu that may be changed. TRUE restores the
    // standard menu and returns nothing useful.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Scrolling
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw); }
    // Needed during thumb dragging in long ranges, since the position in WM_HSCROLL and WM_VSCROLL
    // has only 16 bits; SIF_TRACKPOS gives the full value.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
        { return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw); }
    // With a page size set, the thumb cannot reach the maximum of the range. For a range of 0 to
    // 99 and a page of 10, the last position is 99 - (10 - 1) = 90.
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, nBar, bShow); }
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = NULL, LPCRECT lpClipRect = NULL)
        { ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect); }
    // Gives the separate scroll bar control that stands in for a window's own bar, or NULL if
    // there is none. The inline scroll functions above pass m_hWnd straight to Windows and do not
    // ask it.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // Message boxes: the caption defaults to the application's name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    // Overridables
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The place to adjust a window that was not created through Create, such as a control from a
    // dialog template. It runs for both ways, whereas WM_CREATE is already past when an existing
    // window is subclassed.
    virtual void PreSubclassWindow();
    // Sees queued messages before they are translated and dispatched. TRUE means the message is
    // used up and goes no further; messages that are sent, not posted, do not come by here.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called through UpdateData, which supplies the CDataExchange with the direction. Do not call
    // it directly; one body serves both loading and saving.
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual WNDPROC* GetSuperWndProcAddr();

    // Default handling of the current message.
    LRESULT Default();
    // TRUE from OnWndMsg means that a handler has dealt with the message and *pResult is the
    // answer; FALSE passes it on to DefWindowProc. Override WindowProc only for what a message map
    // cannot express.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The last call for a window's object, after the handle is gone. Classes allocated with new
    // delete themselves here, so an override that does so must not touch members afterwards.
    virtual void PostNcDestroy();
    // The low word of wParam is the id and the high word the notification code; lParam is the
    // control, or 0 for a menu or accelerator. TRUE stops further processing.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called in the control for notifications its parent reflects back.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Turns a message the parent received into its WM_REFLECT_BASE form and looks that up in the
    // control's own map. For example, WM_DRAWITEM (0x002B) becomes 0xBC2B.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    // Static, because the parent has only the child's handle. A child without a permanent object
    // has no map to ask, so the result is then FALSE.
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    // Offers the message to the target window first and then to its parents, up to hWndStop, until
    // one returns TRUE. The parents can thereby handle shortcuts for a focused child.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Handlers with default processing
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // FALSE here stops the creation, as does -1 from OnCreate. Overrides should call the base
    // first and pass a failure on.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    // Children still exist at this point, so settings can be read from them. They are gone by the
    // time of OnNcDestroy, the window's last message, after which the object is detached.
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // cx and cy are the client size, and both are 0 when the window is minimized. Layout code must
    // allow for that. It can also run during creation, before child windows exist.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    // Windows uses the returned brush but does not delete it. Return one that lives as long as the
    // window; a new brush for each call would leak.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    // zDelta counts in units of WHEEL_DELTA (120) but finer wheels send less, so add up small
    // values. Unlike other mouse messages, pt is in screen coordinates.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // pos is in screen coordinates, or (-1,-1) when the menu was asked for with the keyboard, in
    // which case the handler must choose a place itself.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // nPos is meaningful only for the thumb codes and comes from 16 bits, so position 70000
    // arrives as 4464. pScrollBar is NULL for the window's own bar.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnEnable(BOOL bEnable);
    // The structure may be changed to alter the new position or size before it takes effect. In
    // OnWindowPosChanged it only reports; and if the default handling is skipped there, no WM_SIZE
    // or WM_MOVE follows.
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // Windows uses the low four bits of the command for itself, so mask them before comparing:
    // 0xF032 & 0xFFF0 is 0xF030, SC_MAXIMIZE.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnQueryEndSession();
    // Follows OnQueryEndSession. When bEnding is TRUE the process may be ended at any time after
    // the return, so saving has to be finished here.
    afx_msg void OnEndSession(BOOL bEnding);

protected:
    WNDPROC m_pfnSuper;     // the window procedure in place before the subclassing

    // Dialog windows from templates (form views and dialogs); the servers of
    // the automation controls the template names are loaded first.
    BOOL CreateDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd);
    // Takes the template from memory instead of by name; hInst is the module the dialog belongs
    // to.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

    // An event that a child control fired (CTLSITE_FIREEVENT, ctlsite.h),
    // to the handler of this window's event sink map; TRUE when handled.
    BOOL DispatchEvent(HWND hWndCtrl, DISPID dispid, DISPPARAMS* pParams);

private:
    explicit CWnd(HWND hWndSpecial);    // wndTop and the other insert-after markers

    friend LRESULT AFXAPI AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend class CCmdTarget;
    DECLARE_MESSAGE_MAP()
};

// The window procedure of every window that has a permanent CWnd.
AFX_MFC_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
AFX_MFC_API WNDPROC AFXAPI AfxGetAfxWndProc();
// Records the message in the thread state around the call to WindowProc, and passes an exception
// that leaves a handler to ProcessWndProcException, because it must not travel through Windows
// code.
AFX_MFC_API LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The dialog procedure of windows created by CreateDlg/CreateDlgIndirect.
AFX_MFC_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Creation hook: the next window created on this thread is attached to pWnd
// before its first message.
AFX_MFC_API void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// Must follow the creating call even when that failed. Otherwise the hook stays in place and the
// next window made on the thread would be attached to the wrong object.
AFX_MFC_API BOOL AFXAPI AfxUnhookWindowCreate();

// Window classes. AfxRegisterWndClass returns the name of a class with
// these attributes, registered on first use.
AFX_MFC_API LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0,
                                               HBRUSH hbrBackground = 0, HICON hIcon = 0);
AFX_MFC_API BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);
#define AFX_WND_REG             0x0001
#define AFX_WNDCONTROLBAR_REG   0x0002
#define AFX_WNDMDIFRAME_REG     0x0004
#define AFX_WNDFRAMEORVIEW_REG  0x0008
// Registers only what is asked for and not there yet. The flags are bits, so a frame that also
// needs control bars passes 0x0002 | 0x0008, that is 0x000A.
AFX_MFC_API BOOL AFXAPI AfxDeferRegisterClass(LONG fToRegister);
extern AFX_MFC_DATA const TCHAR _afxWnd[];              // "AfxWnd42"
extern AFX_MFC_DATA const TCHAR _afxWndMDIFrame[];      // "AfxMDIFrame42"
extern AFX_MFC_DATA const TCHAR _afxWndFrameOrView[];   // "AfxFrameOrView42"
extern AFX_MFC_DATA const TCHAR _afxWndControlBar[];    // "AfxControlBar42"

// Temporary objects of the handle maps are deleted when the last lock ends.
AFX_MFC_API void AFXAPI AfxLockTempMaps();
// FALSE for bDeleteTemps gives up the lock but leaves the objects to a later cleanup. While a lock
// is held, as around a nested message loop, pointers from FromHandle in the calling functions stay
// valid.
AFX_MFC_API BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);

/////////////////////////////////////////////////////////////////////////////
// Controls

class AFX_MFC_CLASS CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton();
    // Hides CWnd::Create, which has other parameters, because the window class is fixed for a
    // control. The parent must exist already, as a control is a child window.
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The const getters call ::SendMessage with m_hWnd because the SendMessage member of CWnd is
    // not const. Here and in CComboBox, the setters use the member.
    UINT GetState() const { return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0); }
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    int GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck); }
    // Keeps the low byte, which holds the button type, and drops the general window styles:
    // 0x5001000B gives 0x0B, BS_OWNERDRAW.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // Returns the bitmap shown before. The button owns neither, so the caller deletes the old one
    // and keeps the new one alive.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }

    // Owner-drawn buttons: reached through the parent's reflection of WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
protected:
    // Receives the WM_DRAWITEM that the parent reflects and calls DrawItem. An override should
    // pass on what it does not handle, or owner drawing stops.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class AFX_MFC_CLASS CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0); }
    // CB_ERR (-1) means nothing is selected. Check for it before using the value as an index.
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0); }
    // -1 clears the selection, and the message then returns CB_ERR although nothing failed.
    // Changing the selection this way sends no CBN_SELCHANGE.
    int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect); }
    // The low word is the start and the high word the position after the last selected character:
    // 0x00050002 means characters 2 to 4.
    DWORD GetEditSel() const { return (DWORD)::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0); }
    // (0,-1) selects the whole text, which packs to 0xFFFF0000, and a start of -1 removes the
    // selection. Both positions are limited to 16 bits.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
    BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars); }
    // An invalid index yields CB_ERR, which cannot be told from a stored value of -1. Avoid -1 as
    // item data.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessage(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // The buffer size is not passed, so lpszText must have room for GetLBTextLen(nIndex) + 1
    // characters. The CString overload spares the caller this.
    int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
    // An index of -1 sets the height of the selection field instead of a list item.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
    int SetExtendedUI(BOOL bExtended = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, bExtended); }
    BOOL GetExtendedUI() const { return (BOOL)::SendMessage(m_hWnd, CB_GETEXTENDEDUI, 0, 0); }
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    int GetDroppedWidth() const { return (int)::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
    int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth); }
    int GetTopIndex() const { return (int)::SendMessage(m_hWnd, CB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)SendMessage(CB_SETTOPINDEX, nIndex); }

    // In a sorted combo box the new string need not be last, so use the returned index for
    // SetItemData. InsertString ignores the sort order and appends for an index of -1. Negative
    // results are errors.
    int AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex); }
    int InsertString(int nIndex, LPCTSTR lpszString) { return (int)SendMessage(CB_INSERTSTRING, nIndex, (LPARAM)lpszString); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Looks for an item that starts with the text, beginning after nStartAfter and wrapping round;
    // -1 searches from the top. FindStringExact compares the whole string, and neither minds upper
    // or lower case.
    int FindString(int nStartAfter, LPCTSTR lpszString) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszString) { return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }

    // Owner-drawn combo boxes: reached through the parent's reflection of
    // WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Returns -1, 0 or 1 for the order of two items. It matters only for a sorted owner-drawn box
    // that does not store strings.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
protected:
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// The control is itself the bar, so its calls use SB_CTL with its own handle, where a window's
// built-in bars need SB_HORZ or SB_VERT.
class AFX_MFC_CLASS CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar();
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); }
};

/////////////////////////////////////////////////////////////////////////////
// Threads and the application

class AFX_MFC_CLASS CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    virtual ~CWinThread();

    CWnd* m_pMainWnd;       // the thread's main window; its end ends the message loop
    CWnd* m_pActiveWnd;
    // When TRUE the object deletes itself at the end of the thread, so others must not keep a
    // pointer to it.
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;

    virtual CWnd* GetMainWnd();
    // FALSE means that the message loop is not entered and the program ends, which is also the way
    // to stop quietly after a failed start.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Waits for one message, offers it to PreTranslateMessage and dispatches it if that returns
    // FALSE. The result is FALSE once WM_QUIT has arrived, which ends Run.
    virtual BOOL PumpMessage();
    // lCount 0: command user interface updates; 1 and later: temporary
    // objects are deleted. TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    // Says whether idle work should start over after this message. Repeated mouse moves at the
    // same spot and caret blinking should not cause it, or the program would never come to rest.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    // The result becomes the answer to the failed message. The exception is still owned by the
    // caller here, so do not delete it.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
};

// One object of a derived class exists as a global variable, so its constructor runs before the
// program's entry function. The instance and command-line fields are set only later by AfxWinInit,
// so the constructor must not use them.
class AFX_MFC_CLASS CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    LPCTSTR m_pszAppName;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;
    LPCTSTR m_pszRegistryKey;

    // Documents and templates: implemented with the document classes.
    CDocManager* m_pDocManager;
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    // Returns the template at pos and moves pos on. pos becomes NULL after the last one, so test
    // it before the next call.
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    // FALSE means the user cancelled or a save failed, and the closing must then be given up.
    virtual BOOL SaveAllModified();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();

    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
    // Standard cursors belong to Windows, hence the NULL instance and names such as IDC_ARROW.
    // LoadCursor above searches the program's resources.
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG lCount);
    // nCode 1 shows the wait cursor, -1 ends one showing, 0 restores it.
    virtual void DoWaitCursor(int nCode);
    // AfxMessageBox goes through here, so an override changes those boxes in one place.
    // CWnd::MessageBox does not pass through this function.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    afx_msg void OnAppExit();

    // Counts nested wait cursors; the cursor saved in m_hcurWaitCursorRestore comes back when the
    // count returns to 0.
    int m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;

protected:
    DECLARE_MESSAGE_MAP()
};

AFX_MFC_API CWinApp* AFXAPI AfxGetApp();
AFX_MFC_API CWinThread* AFXAPI AfxGetThread();
AFX_MFC_API CWnd* AFXAPI AfxGetMainWnd();
// Sets up the application object for this module instance (AfxWinMain
// calls it; a test program may call it itself).
AFX_MFC_API BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Undoes the work of AfxWinInit and belongs after the last use of windows and the application
// object.
AFX_MFC_API void AFXAPI AfxWinTerm();
// Runs AfxWinInit, InitApplication, InitInstance and Run in this order and returns the exit code.
// A failure in an early step skips the later ones.
AFX_MFC_API int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
AFX_MFC_API void AFXAPI AfxPostQuitMessage(int nExitCode);

AFX_MFC_API int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Loads the text from the string resources. A help id of -1 means that nIDPrompt serves as the
// help id too.
AFX_MFC_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// Extension modules and their lookup chain.
#include "afxdll_.h"

// The frame, view and document classes.
#include "afxdocvw_.h"

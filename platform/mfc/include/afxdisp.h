// OLE automation client and control containment: exceptions, parameter
// strings of InvokeHelper and event sink maps.
//
// Not done (no caller needs it):
// - Controls are not activated in place through OLE (IOleObject,
//   IOleClientSite, ambient properties): CWnd::CreateControl creates the
//   control's window class, which the control's server registers, and asks
//   the window for its IDispatch (ctlsite.h). Events come through the same
//   protocol, not through connection points.
// - No COleDispatchDriver, COleVariant or automation server side
//   (dispatch maps).
#pragma once

#include "afxwin.h"
#include <ole2.h>
#include <olectl.h>
#include <type_traits>
#include <utility>

/////////////////////////////////////////////////////////////////////////////
// Exceptions

class AFX_MFC_CLASS COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    SCODE m_sc;
    // The status code an exception stands for (E_OUTOFMEMORY for a memory
    // exception, E_UNEXPECTED for any other that is not an OLE exception).
    static SCODE PASCAL Process(const CException* pAnyException);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

// An error that an automation object reported through its EXCEPINFO.
class AFX_MFC_CLASS COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
    WORD m_wCode;
    SCODE m_scError;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

AFX_MFC_API void AFXAPI AfxThrowOleException(SCODE sc);
AFX_MFC_API void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);

/////////////////////////////////////////////////////////////////////////////
// Initialisation

// OLE for this thread, ended when the application exits.
AFX_MFC_API BOOL AFXAPI AfxOleInit();
AFX_MFC_API void AFXAPI AfxOleTerm(BOOL bJustRevoke = FALSE);
// Allows dialog templates and CWnd::CreateControl to hold automation controls.
AFX_MFC_API void AFXAPI AfxEnableControlContainer();

// Loads the in-process server of every automation control that the dialog
// template names (a control class "{CLSID}"), so that the dialog manager
// can create them. CWnd::CreateDlgIndirect, which form views use, calls
// it; FALSE when a control's server cannot be loaded.
AFX_MFC_API BOOL AFXAPI AfxOleLoadDialogControls(LPCDLGTEMPLATE lpDialogTemplate);

/////////////////////////////////////////////////////////////////////////////
// Parameter strings of InvokeHelper and ON_EVENT: one byte per argument,
// the VARTYPE, with 0x40 for by-reference. Arguments are passed as their C
// types: VTS_I2 short, VTS_I4 long, VTS_R4 float, VTS_R8 double, VTS_BOOL
// BOOL, VTS_BSTR LPCTSTR, VTS_DISPATCH LPDISPATCH, VTS_VARIANT const VARIANT*.

#define VTS_NONE        ""
#define VTS_I2          "\x02"
#define VTS_I4          "\x03"
#define VTS_R4          "\x04"
#define VTS_R8          "\x05"
#define VTS_CY          "\x06"
#define VTS_DATE        "\x07"
#define VTS_BSTR        "\x08"
#define VTS_WBSTR       "\x0E"
#define VTS_DISPATCH    "\x09"
#define VTS_SCODE       "\x0A"
#define VTS_BOOL        "\x0B"
#define VTS_VARIANT     "\x0C"
#define VTS_UNKNOWN     "\x0D"
#define VTS_I1          "\x10"
#define VTS_UI1         "\x11"
#define VTS_UI2         "\x12"
#define VTS_UI4         "\x13"
#define VTS_PI2         "\x42"
#define VTS_PI4         "\x43"
#define VTS_PR4         "\x44"
#define VTS_PR8         "\x45"
#define VTS_PBSTR       "\x48"
#define VTS_PDISPATCH   "\x49"
#define VTS_PBOOL       "\x4B"
#define VTS_PVARIANT    "\x4C"
#define VTS_PUNKNOWN    "\x4D"
#define VTS_PUI1        "\x51"
#define VT_MFCBYREF     0x40
#define VT_MFCWBSTR     0x0E

/////////////////////////////////////////////////////////////////////////////
// Event sink maps: the events of the automation controls that a window
// holds, by control id and DISPID. A control fires an event by sending
// CTLSITE_FIREEVENT to its parent (ctlsite.h); the parent's CWnd calls the
// matching handler with the arguments converted per the entry's parameter
// string. A handler returns void, or BOOL: FALSE lets the event go on to
// the entries of the base classes.

// Calls one handler with arguments already converted to the parameter
// string's types, in order; FALSE when the count does not match.
typedef BOOL (*AFX_EVENTINVOKE)(CCmdTarget* pTarget, VARIANT* pArgs, UINT nArgs, BOOL* pbHandled);

struct AFX_EVENTSINKMAP_ENTRY
{
    UINT nCtrlIDFirst;
    UINT nCtrlIDLast;
    DISPID dispid;
    const BYTE* pbParamInfo;
    AFX_EVENTINVOKE pfnInvoke;
};

struct AFX_EVENTSINKMAP
{
    const AFX_EVENTSINKMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// One argument of an event handler, converted from its VARIANT.
inline LONGLONG AfxVariantToInteger(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: return v.lVal;
    case VT_UI4: return v.ulVal;
    case VT_INT: return v.intVal;
    case VT_UINT: return v.uintVal;
    case VT_I8: return v.llVal;
    case VT_UI8: return (LONGLONG)v.ullVal;
    case VT_BOOL: return v.boolVal ? 1 : 0;
    case VT_ERROR: return v.scode;
    case VT_R4: return (LONGLONG)v.fltVal;
    case VT_R8: return (LONGLONG)v.dblVal;
    default: return 0;
    }
}

inline double AfxVariantToDouble(const VARIANT& v)
{
    switch (v.vt) {
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_DATE: return v.date;
    default: return (double)AfxVariantToInteger(v);
    }
}

AFX_MFC_API CString AFXAPI AfxStringFromVariant(const VARIANT& v);

template<class T, class Enable = void>
class AfxEventArg;

// Numbers: whole ones read as integers, the others as doubles.
template<class T>
class AfxEventArg<T, typename std::enable_if<std::is_arithmetic<T>::value>::type>
{
public:
    explicit AfxEventArg(VARIANT& v) : m_value(Number(v)) {}
    operator T() const { return m_value; }
private:
    static T Number(const VARIANT& v)
    {
        if constexpr (std::is_integral<T>::value)
            return (T)AfxVariantToInteger(v);
        else
            return (T)AfxVariantToDouble(v);
    }
    T m_value;
};

template<>
class AfxEventArg<LPCTSTR>
{
public:
    explicit AfxEventArg(VARIANT& v) : m_str(AfxStringFromVariant(v)) {}
    operator LPCTSTR() const { return m_str; }
private:
    CString m_str;
};

template<>
class AfxEventArg<const VARIANT&>
{
public:
    explicit AfxEventArg(VARIANT& v) : m_v(v) {}
    operator const VARIANT&() const { return m_v; }
private:
    VARIANT& m_v;
};

// Pointers: by-reference arguments, interfaces, BSTR and VARIANT*.
template<class T>
class AfxEventArg<T*, typename std::enable_if<!std::is_same<T, const char>::value>::type>
{
public:
    explicit AfxEventArg(VARIANT& v) : m_p(Pointer(v)) {}
    operator T*() const { return m_p; }
private:
    static T* Pointer(VARIANT& v)
    {
        if (std::is_same<T, VARIANT>::value)
            return (T*)&v;
        if (v.vt & VT_BYREF)
            return (T*)v.byref;
        return (T*)v.punkVal;   // the pointer member of the union (interfaces, BSTR)
    }
    T* m_p;
};

template<class F, F pfn>
struct AfxEventInvoker;

template<class C, class R, class... A, R (C::*pfn)(A...)>
struct AfxEventInvoker<R (C::*)(A...), pfn>
{
    static BOOL Invoke(CCmdTarget* pTarget, VARIANT* pArgs, UINT nArgs, BOOL* pbHandled)
    {
        if (nArgs != sizeof...(A))
            return FALSE;
        *pbHandled = Call(static_cast<C*>(pTarget), pArgs, std::index_sequence_for<A...>());
        return TRUE;
    }
private:
    template<size_t... I>
    static BOOL Call(C* pThis, VARIANT* pArgs, std::index_sequence<I...>)
    {
        (void)pArgs;
        if constexpr (std::is_void<R>::value) {
            (pThis->*pfn)(AfxEventArg<A>(pArgs[I])...);
            return TRUE;
        } else {
            return (BOOL)(pThis->*pfn)(AfxEventArg<A>(pArgs[I])...);
        }
    }
};

#define DECLARE_EVENTSINK_MAP() \
private: \
    static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[]; \
protected: \
    static const AFX_EVENTSINKMAP eventsinkMap; \
    static const AFX_EVENTSINKMAP* PASCAL _GetBaseEventSinkMap(); \
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass) \
    const AFX_EVENTSINKMAP* PASCAL theClass::_GetBaseEventSinkMap() \
        { return &baseClass::eventsinkMap; } \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const \
        { return &theClass::eventsinkMap; } \
    const AFX_EVENTSINKMAP theClass::eventsinkMap = \
        { &theClass::_GetBaseEventSinkMap, &theClass::_eventsinkEntries[0] }; \
    const AFX_EVENTSINKMAP_ENTRY theClass::_eventsinkEntries[] = {

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
    { (UINT)(id), (UINT)(id), dispid, (const BYTE*)(vtsParams), \
      &AfxEventInvoker<decltype(&theClass::pfnHandler), &theClass::pfnHandler>::Invoke },

#define END_EVENTSINK_MAP() \
        { 0, 0, DISPID_UNKNOWN, NULL, NULL } \
    };

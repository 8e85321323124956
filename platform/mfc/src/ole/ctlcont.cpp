// Control containment: creation of control windows, the automation client
// and the loading of the controls that dialog templates name.
#include "afximpl.h"
#include <ctlsite.h>

#include <algorithm>

// The site of a control that a permanent window object is bound to. Asking
// the control's window for its interface costs a window message; the site
// asks once and keeps the interface until the window's end.
class COleControlSite
{
public:
    explicit COleControlSite(IDispatch* pDispatch) : m_pDispatch(pDispatch) { m_pDispatch->AddRef(); }
    ~COleControlSite() { m_pDispatch->Release(); }
    IDispatch* GetDispatch() const { return m_pDispatch; }
private:
    IDispatch* m_pDispatch;
};

void AfxReleaseControlSite(CWnd* pWnd)
{
    delete pWnd->m_pCtrlSite;
    pWnd->m_pCtrlSite = NULL;
}

namespace {

// A site may only be kept by the window's permanent object while its
// messages pass through AfxWndProc: that object sees WM_NCDESTROY and lets
// the interface go before the control ends. Other objects (temporary ones,
// or attached without subclassing) ask the window on every call.
BOOL CanKeepControlSite(CWnd* pWnd)
{
    return CWnd::FromHandlePermanent(pWnd->m_hWnd) == pWnd &&
           (WNDPROC)::GetWindowLongPtr(pWnd->m_hWnd, GWLP_WNDPROC) == AfxGetAfxWndProc();
}

// The control's default interface for the length of one call. A bound
// window's site holds it for the window's life, so the call borrows the
// site's reference; otherwise the call holds the one the window gave.
class CControlDispatch
{
public:
    explicit CControlDispatch(CWnd* pWnd) : m_pDispatch(NULL), m_bOwned(false)
    {
        if (pWnd->m_pCtrlSite != NULL) {
            m_pDispatch = pWnd->m_pCtrlSite->GetDispatch();
            return;
        }
        m_pDispatch = CtlSiteGetDispatch(pWnd->m_hWnd);
        if (m_pDispatch == NULL)
            AfxThrowOleException(E_NOINTERFACE);
        m_bOwned = true;
        if (CanKeepControlSite(pWnd))
            pWnd->m_pCtrlSite = new COleControlSite(m_pDispatch);
    }
    ~CControlDispatch()
    {
        if (m_bOwned)
            m_pDispatch->Release();
    }
    IDispatch* operator->() const { return m_pDispatch; }
private:
    IDispatch* m_pDispatch;
    bool m_bOwned;
};

// Widens an ANSI text into pszWide, which has room for nRoom characters and
// a terminating zero; its length, or -1 when it does not fit. Bytes below
// 0x80 are the same characters in every ANSI code page: a text of only those
// (a grid's numbers and most of its names) is widened as it is.
int WidenAnsi(LPCSTR lpsz, WCHAR* pszWide, size_t nRoom)
{
    size_t nLength = 0;
    for (; nLength <= nRoom && (unsigned char)lpsz[nLength] - 1u < 0x7Fu; ++nLength)
        pszWide[nLength] = (WCHAR)lpsz[nLength];
    if (nLength > nRoom)
        return -1;
    if (lpsz[nLength] != '\0') {
        const int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, pszWide, (int)nRoom + 1);
        if (nChars == 0)
            return -1;
        nLength = (size_t)nChars - 1;
    }
    pszWide[nLength] = L'\0';
    return (int)nLength;
}

// A BSTR of an ANSI text, converted straight into the string: no code page
// gives more characters than the text has bytes, and a text that comes out
// shorter is copied to a string of its own length.
BSTR AllocSysStringOf(LPCSTR lpsz)
{
    const size_t nRoom = strlen(lpsz);
    BSTR bstr = ::SysAllocStringLen(NULL, (UINT)nRoom);
    if (bstr == NULL)
        return NULL;
    const int nLength = WidenAnsi(lpsz, bstr, nRoom);
    if (nLength == (int)nRoom)
        return bstr;
    BSTR bstrShorter = ::SysAllocStringLen(bstr, (UINT)(nLength > 0 ? nLength : 0));
    ::SysFreeString(bstr);
    return bstrShorter;
}

// The arguments of one call, last argument first as Invoke takes them. The
// few arguments of a usual call live in the object itself: a grid fill makes
// hundreds of thousands of calls.
class CDispatchArgs
{
public:
    CDispatchArgs(const BYTE* pbParamInfo, va_list argList)
        : m_nArgs(pbParamInfo != NULL ? strlen((LPCSTR)pbParamInfo) : 0),
          m_pArgs(m_nArgs <= kInlineArgs ? m_inlineArgs : new VARIANT[m_nArgs]),
          m_nStrings(0), m_pStrings(m_nArgs <= kInlineArgs ? m_inlineStrings : new BSTR[m_nArgs]),
          m_bInlineTextUsed(false)
    {
        try {
            for (size_t i = 0; i < m_nArgs; i++) {
                VARIANT& arg = m_pArgs[m_nArgs - 1 - i];
                arg = VARIANT();
                SetArg(arg, pbParamInfo[i], argList);
            }
        } catch (...) {
            FreeAll();
            throw;
        }
    }
    ~CDispatchArgs() { FreeAll(); }
    VARIANT* Data() { return m_nArgs == 0 ? NULL : m_pArgs; }
    UINT Count() const { return (UINT)m_nArgs; }

private:
    enum { kInlineArgs = 8 };

    void FreeAll()
    {
        for (size_t i = 0; i < m_nStrings; i++)
            ::SysFreeString(m_pStrings[i]);
        if (m_pArgs != m_inlineArgs)
            delete[] m_pArgs;
        if (m_pStrings != m_inlineStrings)
            delete[] m_pStrings;
    }
    void SetArg(VARIANT& arg, BYTE vtParam, va_list& argList)
    {
        if (vtParam & VT_MFCBYREF) {
            arg.vt = (VARTYPE)((vtParam & ~VT_MFCBYREF) | VT_BYREF);
            arg.byref = va_arg(argList, void*);
            return;
        }
        arg.vt = vtParam == VT_MFCWBSTR ? VT_BSTR : vtParam;
        switch (vtParam) {
        case VT_I1: arg.cVal = (CHAR)va_arg(argList, int); break;
        case VT_UI1: arg.bVal = (BYTE)va_arg(argList, int); break;
        case VT_I2: arg.iVal = (SHORT)va_arg(argList, int); break;
        case VT_UI2: arg.uiVal = (USHORT)va_arg(argList, int); break;
        case VT_I4: arg.lVal = va_arg(argList, LONG); break;
        case VT_UI4: arg.ulVal = va_arg(argList, ULONG); break;
        case VT_R4: arg.fltVal = (float)va_arg(argList, double); break;
        case VT_R8: arg.dblVal = va_arg(argList, double); break;
        case VT_DATE: arg.date = va_arg(argList, DATE); break;
        case VT_CY: arg.cyVal = *va_arg(argList, CY*); break;
        case VT_ERROR: arg.scode = va_arg(argList, SCODE); break;
        case VT_BOOL: arg.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_DISPATCH: arg.pdispVal = va_arg(argList, LPDISPATCH); break;
        case VT_UNKNOWN: arg.punkVal = va_arg(argList, LPUNKNOWN); break;
        case VT_VARIANT: arg = *va_arg(argList, const VARIANT*); break;
        case VT_BSTR: arg.bstrVal = TextArg(va_arg(argList, LPCSTR)); break;
        case VT_MFCWBSTR: arg.bstrVal = KeepString(::SysAllocString(va_arg(argList, LPCOLESTR))); break;
        default: AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }
    // A short text lives in the call's own storage, laid out as a BSTR is
    // (its length in bytes, its characters, a terminating zero): a callee
    // reads or copies its arguments and never frees one. Other texts are
    // allocated.
    BSTR TextArg(LPCSTR lpsz)
    {
        if (!m_bInlineTextUsed && WidenInline(lpsz)) {
            m_bInlineTextUsed = true;
            return m_inlineText.szText;
        }
        return KeepString(AllocSysStringOf(lpsz));
    }
    // False when the text does not fit.
    bool WidenInline(LPCSTR lpsz)
    {
        const int nLength = WidenAnsi(lpsz, m_inlineText.szText, kInlineTextChars);
        if (nLength < 0)
            return false;
        m_inlineText.cbText = (DWORD)(nLength * sizeof(WCHAR));
        return true;
    }
    BSTR KeepString(BSTR bstr)
    {
        if (bstr == NULL)
            AfxThrowMemoryException();
        m_pStrings[m_nStrings++] = bstr;
        return bstr;
    }

    enum { kInlineTextChars = 256 };
    struct CInlineText
    {
        DWORD cbText;
        WCHAR szText[kInlineTextChars + 1];
    };

    const size_t m_nArgs;
    VARIANT m_inlineArgs[kInlineArgs];
    VARIANT* m_pArgs;
    size_t m_nStrings;                  // the BSTRs this object made, freed with it
    BSTR m_inlineStrings[kInlineArgs];
    BSTR* m_pStrings;
    bool m_bInlineTextUsed;
    CInlineText m_inlineText;
};

void ThrowDispatchException(EXCEPINFO& excepInfo)
{
    if (excepInfo.pfnDeferredFillIn != NULL)
        excepInfo.pfnDeferredFillIn(&excepInfo);
    COleDispatchException* pException =
        new COleDispatchException(CString(excepInfo.bstrDescription), excepInfo.dwHelpContext, excepInfo.wCode);
    pException->m_scError = excepInfo.scode;
    pException->m_strSource = excepInfo.bstrSource;
    pException->m_strHelpFile = excepInfo.bstrHelpFile;
    ::SysFreeString(excepInfo.bstrSource);
    ::SysFreeString(excepInfo.bstrDescription);
    ::SysFreeString(excepInfo.bstrHelpFile);
    throw pException;
}

// Stores the result of a call as the C type of vtRet.
void StoreResult(VARIANT& vaResult, VARTYPE vtRet, void* pvRet)
{
    if (vtRet != VT_VARIANT && vaResult.vt != vtRet) {
        HRESULT hr = ::VariantChangeType(&vaResult, &vaResult, 0, vtRet);
        if (FAILED(hr)) {
            ::VariantClear(&vaResult);
            AfxThrowOleException(hr);
        }
    }
    switch (vtRet) {
    case VT_UI1: *(BYTE*)pvRet = vaResult.bVal; break;
    case VT_I2: *(short*)pvRet = vaResult.iVal; break;
    case VT_I4: *(long*)pvRet = vaResult.lVal; break;
    case VT_R4: *(float*)pvRet = vaResult.fltVal; break;
    case VT_R8: *(double*)pvRet = vaResult.dblVal; break;
    case VT_DATE: *(DATE*)pvRet = vaResult.date; break;
    case VT_CY: *(CY*)pvRet = vaResult.cyVal; break;
    case VT_ERROR: *(SCODE*)pvRet = vaResult.scode; break;
    case VT_BOOL: *(BOOL*)pvRet = vaResult.boolVal != VARIANT_FALSE; break;
    case VT_BSTR:
        *(CString*)pvRet = vaResult.bstrVal;
        ::VariantClear(&vaResult);
        break;
    // Interfaces and variants pass to the caller with their reference.
    case VT_DISPATCH: *(LPDISPATCH*)pvRet = vaResult.pdispVal; break;
    case VT_UNKNOWN: *(LPUNKNOWN*)pvRet = vaResult.punkVal; break;
    case VT_VARIANT: *(VARIANT*)pvRet = vaResult; break;
    default:
        ::VariantClear(&vaResult);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

void InvokeHelperV(CWnd* pWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                   const BYTE* pbParamInfo, va_list argList)
{
    CControlDispatch pDispatch(pWnd);
    CDispatchArgs args(pbParamInfo, argList);
    DISPID dispidNamed = DISPID_PROPERTYPUT;
    DISPPARAMS dispparams = { args.Data(), NULL, args.Count(), 0 };
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        dispparams.rgdispidNamedArgs = &dispidNamed;
        dispparams.cNamedArgs = 1;
    }
    VARIANT vaResult = {};      // VT_EMPTY, as VariantInit leaves it
    EXCEPINFO excepInfo = {};
    UINT nArgErr = (UINT)-1;
    HRESULT hr = pDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &dispparams,
                                   vtRet != VT_EMPTY ? &vaResult : NULL, &excepInfo, &nArgErr);
    if (FAILED(hr)) {
        ::VariantClear(&vaResult);
        if (hr == DISP_E_EXCEPTION)
            ThrowDispatchException(excepInfo);
        AfxThrowOleException(hr);
    }
    if (vtRet != VT_EMPTY)
        StoreResult(vaResult, vtRet, pvRet);
}

} // namespace

namespace {

// Ends a variable argument list however the call ends.
struct CArgListEnd
{
    va_list& argList;
    ~CArgListEnd() { va_end(argList); }
};

} // namespace

void AFX_CDECL CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                  const BYTE* pbParamInfo, ...)
{
    va_list argList;
    va_start(argList, pbParamInfo);
    CArgListEnd end = { argList };
    InvokeHelperV(this, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

void AFX_CDECL CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    BYTE rgbParams[2] = { (BYTE)vtProp, 0 };
    WORD wFlags = (vtProp == VT_DISPATCH) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    va_list argList;
    va_start(argList, vtProp);
    CArgListEnd end = { argList };
    InvokeHelperV(this, dwDispID, wFlags, VT_EMPTY, NULL, rgbParams, argList);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    const_cast<CWnd*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}

IUnknown* CWnd::GetControlUnknown()
{
    // The control keeps its interface alive as long as its window lives.
    if (m_pCtrlSite != NULL)
        return m_pCtrlSite->GetDispatch();
    IDispatch* pDispatch = CtlSiteGetDispatch(m_hWnd);
    if (pDispatch != NULL)
        pDispatch->Release();
    return pDispatch;
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile*, BOOL, BSTR)
{
    char szClass[40];
    CtlSiteClassName(clsid, szClass, sizeof szClass);
    if (!CtlSiteLoadServer(szClass))
        return FALSE;
    return CreateEx(0, szClass, pszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateControl(LPCTSTR pszClass, LPCTSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey)
{
    WCHAR szClass[256];
    if (pszClass == NULL || ::MultiByteToWideChar(CP_ACP, 0, pszClass, -1, szClass, 256) == 0)
        return FALSE;
    CLSID clsid;
    HRESULT hr = szClass[0] == L'{' ? ::CLSIDFromString(szClass, &clsid) : ::CLSIDFromProgID(szClass, &clsid);
    if (FAILED(hr))
        return FALSE;
    return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

/////////////////////////////////////////////////////////////////////////////
// Dialog templates

namespace {

// Reads a template's name-or-ordinal field; lpszName receives a name
// ("" for an ordinal or nothing).
const WORD* ReadNameOrOrdinal(const WORD* p, CString* pstrName)
{
    if (pstrName != NULL)
        pstrName->Empty();
    if (*p == 0x0000)
        return p + 1;
    if (*p == 0xFFFF)
        return p + 2;
    if (pstrName != NULL)
        *pstrName = (LPCWSTR)p;
    while (*p++ != 0) {
    }
    return p;
}

const WORD* AlignDword(const WORD* p)
{
    return (const WORD*)(((UINT_PTR)p + 3) & ~(UINT_PTR)3);
}

} // namespace

BOOL AFXAPI AfxOleLoadDialogControls(LPCDLGTEMPLATE lpDialogTemplate)
{
    const WORD* p = (const WORD*)lpDialogTemplate;
    BOOL bExtended = p[0] == 1 && p[1] == 0xFFFF;
    DWORD dwStyle;
    int nItems;
    if (bExtended) {
        dwStyle = *(const DWORD*)(p + 6);
        nItems = p[8];
        p += 13;
    } else {
        dwStyle = lpDialogTemplate->style;
        nItems = lpDialogTemplate->cdit;
        p += 9;
    }
    p = ReadNameOrOrdinal(p, NULL);     // menu
    p = ReadNameOrOrdinal(p, NULL);     // class
    p = ReadNameOrOrdinal(p, NULL);     // title
    if (dwStyle & DS_SETFONT) {
        p += bExtended ? 3 : 1;         // point size (and weight, italic, charset)
        p = ReadNameOrOrdinal(p, NULL);
    }
    BOOL bResult = TRUE;
    for (int i = 0; i < nItems; i++) {
        p = AlignDword(p);
        p += bExtended ? 12 : 9;        // item header up to the class
        CString strClass;
        p = ReadNameOrOrdinal(p, &strClass);
        p = ReadNameOrOrdinal(p, NULL); // title
        WORD cbExtra = *p++;
        p = (const WORD*)((const BYTE*)p + cbExtra);
        if (!strClass.IsEmpty() && strClass[0] == '{' && !CtlSiteLoadServer(strClass))
            bResult = FALSE;
    }
    return bResult;
}

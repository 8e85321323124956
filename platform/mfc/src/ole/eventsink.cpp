// Event sink maps: events that controls fire to their parent window.
#include "afximpl.h"
#include <vector>

// Delivers an event fired by a control to the handler its parent window registered, and reads
// variants as text. DispatchEvent walks the sink maps from the window's own class towards its
// bases; for an entry that matches, it copies the raw arguments into a fresh CEventArgs, which
// puts them in declared order and type and clears them once the entry has been tried.
// AfxStringFromVariant stands apart and yields an empty string when the value has no text form.
CString AFXAPI AfxStringFromVariant(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return CString(v.bstrVal);
    VARIANT vaString;
    VariantInit(&vaString);
    CString str;
    if (SUCCEEDED(::VariantChangeType(&vaString, const_cast<VARIANT*>(&v), 0, VT_BSTR)))
        str = vaString.bstrVal;
    ::VariantClear(&vaString);
    return str;
}

namespace {

// The event's arguments in order, converted to the types of the entry's
// parameter string; FALSE when they do not fit it.
class CEventArgs
{
public:
    ~CEventArgs()
    {
        for (VARIANT& v : m_args)
            ::VariantClear(&v);
    }

    BOOL Convert(const BYTE* pbParamInfo, const DISPPARAMS* pParams)
    {
        UINT nArgs = pParams != NULL ? pParams->cArgs : 0;
        if (strlen((LPCSTR)pbParamInfo) != nArgs)
            return FALSE;
        // All elements start as VT_EMPTY, so when a later conversion fails the destructor can
        // still clear the whole array.
        m_args.assign(nArgs, VARIANT());
        for (UINT i = 0; i < nArgs; i++) {
            VARIANT& arg = m_args[i];
            VariantInit(&arg);
            // DISPPARAMS holds the last argument first: with three arguments, i = 0 reads
            // rgvarg[2] and i = 2 reads rgvarg[0].
            VARIANT* pSource = &pParams->rgvarg[nArgs - 1 - i];
            BYTE vtParam = pbParamInfo[i];
            HRESULT hr;
            if (vtParam & VT_MFCBYREF) {
                if (!(pSource->vt & VT_BYREF))
                    return FALSE;
                arg.vt = pSource->vt;
                arg.byref = pSource->byref;     // clearing a reference leaves its target alone
                continue;
            }
            if (vtParam == VT_VARIANT)
                hr = ::VariantCopy(&arg, pSource);
            else
                hr = ::VariantChangeType(&arg, pSource, 0, vtParam == VT_MFCWBSTR ? VT_BSTR : vtParam);
            if (FAILED(hr))
                return FALSE;
        }
        return TRUE;
    }

    VARIANT* Data() { return m_args.empty() ? NULL : &m_args[0]; }
    UINT Count() const { return (UINT)m_args.size(); }

private:
    std::vector<VARIANT> m_args;
};

} // namespace

BOOL CWnd::DispatchEvent(HWND hWndCtrl, DISPID dispid, DISPPARAMS* pParams)
{
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    for (const AFX_EVENTSINKMAP* pMap = GetEventSinkMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap ? (*pMap->pfnGetBaseMap)() : NULL) {
        for (const AFX_EVENTSINKMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnInvoke != NULL; pEntry++) {
            if (pEntry->dispid != dispid || nID < pEntry->nCtrlIDFirst || nID > pEntry->nCtrlIDLast)
                continue;
            CEventArgs args;
            BOOL bConverted = args.Convert(pEntry->pbParamInfo, pParams);
            BOOL bHandled = FALSE;
            BOOL bCalled = bConverted && pEntry->pfnInvoke(this, args.Data(), args.Count(), &bHandled);
            // Arguments that do not fit, or a handler that leaves bHandled FALSE, do not end the
            // search: later entries and the base maps still get their turn.
            if (bCalled && bHandled)
                return TRUE;
        }
    }
    return FALSE;
}

// A windowed automation control in an in-process server, following the
// containment protocol of ctlsite.h: its window class is its CLSID, it
// answers CTLSITE_GETDISPATCH with its IDispatch and fires events to its
// parent with CTLSITE_FIREEVENT.
#include <windows.h>
#include <ctlsite.h>
#include <map>
#include "testcontrol.h"

namespace {

// Gives a test an automation control whose life follows its window and whose references can be
// counted. ControlWndProc creates a CTestControl at WM_NCCREATE, keeps it in the window's user
// data, hands out counted references on request and drops the window's own at WM_NCDESTROY. Calls
// arrive in Invoke, which reads arguments through ArgAs in the order they were written, converted
// to the wanted type; events leave through Fire. The exported functions read the counters. A
// successful ArgAs for a string leaves the caller owning the BSTR.
HRESULT ArgAs(DISPPARAMS* pParams, UINT nIndex, VARTYPE vt, VARIANT* pOut)
{
    VariantInit(pOut);
    if (nIndex >= pParams->cArgs)
        return DISP_E_BADPARAMCOUNT;
    // rgvarg holds the arguments last first.
    return VariantChangeType(pOut, &pParams->rgvarg[pParams->cArgs - 1 - nIndex], 0, vt);
}

// The flag alone is not enough: a proper put also names its new value with DISPID_PROPERTYPUT, and
// anything else is handled as a read.
BOOL IsPut(WORD wFlags, DISPPARAMS* pParams)
{
    return (wFlags & DISPATCH_PROPERTYPUT) && pParams->cNamedArgs == 1 &&
           pParams->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

class CTestControl : public IDispatch
{
public:
    explicit CTestControl(HWND hWnd) : m_hWnd(hWnd) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override
    {
        // This count never goes down, unlike m_nRefs, so it shows how often references were taken
        // even after they were given back.
        ++m_nAddRefs;
        return ++m_nRefs;
    }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because the member is gone after delete.
        ULONG n = --m_nRefs;
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override { *pctinfo = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // With no type information and no names, a caller has to know the DISPIDs beforehand.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                        EXCEPINFO* pExcepInfo, UINT*) override
    {
        VARIANT a, b;
        HRESULT hr = S_OK;
        switch (dispid) {
        case DISPID_TC_VALUE:
            if (IsPut(wFlags, pParams)) {
                if (SUCCEEDED(hr = ArgAs(pParams, 0, VT_I4, &a)))
                    m_nValue = a.lVal;
                return hr;
            }
            return Result(pResult, VT_I4, m_nValue);
        case DISPID_TC_CAPTION:
            if (IsPut(wFlags, pParams)) {
                if (SUCCEEDED(hr = ArgAs(pParams, 0, VT_BSTR, &a))) {
                    // The old caption is freed only once the conversion has succeeded. The new
                    // BSTR is taken over from the variant, which is why a is not cleared.
                    SysFreeString(m_bstrCaption);
                    m_bstrCaption = a.bstrVal;
                }
                return hr;
            }
            if (pResult != NULL) {
                VariantInit(pResult);
                pResult->vt = VT_BSTR;
                // The caller receives a copy to free, and an unset caption reads as an empty
                // string.
                pResult->bstrVal = SysAllocString(m_bstrCaption ? m_bstrCaption : L"");
            }
            return S_OK;
        case DISPID_TC_WIDTH:
            // The index comes first for both reading and writing. A put of 2.5 at index 3 arrives
            // as rgvarg[0] = 2.5 and rgvarg[1] = 3, so argument 0 is the 3 and argument 1 the
            // width.
            if (FAILED(hr = ArgAs(pParams, 0, VT_I4, &a)))
                return hr;
            if (IsPut(wFlags, pParams)) {
                if (SUCCEEDED(hr = ArgAs(pParams, 1, VT_R8, &b)))
                    m_widths[a.lVal] = b.dblVal;
                return hr;
            }
            if (pResult != NULL) {
                VariantInit(pResult);
                pResult->vt = VT_R8;
                // Reading an index never written adds an entry and gives 0.0.
                pResult->dblVal = m_widths[a.lVal];
            }
            return S_OK;
        case DISPID_TC_ADD: {
            if (pParams->cArgs != 5)
                return DISP_E_BADPARAMCOUNT;
            LONG nSum = 0;
            for (UINT i = 0; i < 4; i++) {
                if (FAILED(hr = ArgAs(pParams, i, VT_I4, &a)))
                    return hr;
                nSum += a.lVal;
            }
            if (FAILED(hr = ArgAs(pParams, 4, VT_BOOL, &b)))
                return hr;
            // Looks at the argument as it was sent, since ArgAs would also have turned a number
            // into a Boolean. The last argument is at rgvarg[0].
            if (pParams->rgvarg[0].vt != VT_BOOL)
                return DISP_E_TYPEMISMATCH;     // the container passes a real Boolean
            // The added 1000 makes the Boolean visible in the sum: 1, 2, 3, 4 and True give 1010,
            // with False 10.
            return Result(pResult, VT_I4, nSum + (b.boolVal ? 1000 : 0));
        }
        case DISPID_TC_FAIL:
            // The caller may pass no EXCEPINFO and then learns only that the call failed. The
            // strings put into it become the caller's to free.
            if (pExcepInfo != NULL) {
                ZeroMemory(pExcepInfo, sizeof *pExcepInfo);
                pExcepInfo->wCode = TC_ERROR_CODE;
                pExcepInfo->bstrDescription = SysAllocString(L"" TC_ERROR_TEXT);
                pExcepInfo->bstrSource = SysAllocString(L"" TC_ERROR_SOURCE);
            }
            return DISP_E_EXCEPTION;
        case DISPID_TC_FIREMOUSEUP: {
            if (pParams->cArgs != 4)
                return DISP_E_BADPARAMCOUNT;
            // Button and shift go out as 32-bit values: the container converts.
            VARIANT args[4];
            for (UINT i = 0; i < 4; i++) {
                // Stored last first, as rgvarg requires: argument 0 goes to args[3] and argument 3
                // to args[0].
                if (FAILED(hr = ArgAs(pParams, i, VT_I4, &args[3 - i])))
                    return hr;
            }
            return Result(pResult, VT_BOOL, Fire(-607, args, 4) ? VARIANT_TRUE : VARIANT_FALSE);
        }
        case DISPID_TC_BUMP:
            if (pParams->cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            m_nValue++;
            return S_OK;
        case DISPID_TC_FIRENAMED:
            if (FAILED(hr = ArgAs(pParams, 0, VT_BSTR, &a)))
                return hr;
            hr = Result(pResult, VT_BOOL, Fire(TC_EVENT_NAMED, &a, 1) ? VARIANT_TRUE : VARIANT_FALSE);
            // The event has been handled by the time Fire returns, so the string can be released
            // here.
            VariantClear(&a);
            return hr;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ~CTestControl() { SysFreeString(m_bstrCaption); }

    // A caller that wants no result passes NULL, which still counts as success. Types other than
    // VT_BOOL are stored as a LONG.
    static HRESULT Result(VARIANT* pResult, VARTYPE vt, LONG nValue)
    {
        if (pResult != NULL) {
            VariantInit(pResult);
            pResult->vt = vt;
            if (vt == VT_BOOL)
                pResult->boolVal = (VARIANT_BOOL)nValue;
            else
                pResult->lVal = nValue;
        }
        return S_OK;
    }

    // SendMessage returns only after the parent has dealt with the event, so the parameters can
    // live on the stack. The parent's answer becomes the result.
    BOOL Fire(DISPID dispid, VARIANT* pArgs, UINT nArgs)
    {
        DISPPARAMS params = { pArgs, NULL, nArgs, 0 };
        CtlSiteEvent event = { dispid, &params };
        return (BOOL)SendMessageA(GetParent(m_hWnd), CtlSiteFireEventMessage(), (WPARAM)m_hWnd, (LPARAM)&event);
    }

public:
    ULONG m_nRefs = 1;          // the window's own, and the containers'
    LONG m_nRequests = 0;       // times the window was asked for the interface
    LONG m_nAddRefs = 0;        // references taken, by anyone
    HWND m_hWnd;
    LONG m_nValue = 0;
    BSTR m_bstrCaption = NULL;
    std::map<LONG, double> m_widths;
};

// What the last control that ended saw of its container.
LONG g_nReferencesAtLastEnd = -1;

LRESULT CALLBACK ControlWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // NULL until WM_NCCREATE has been handled and again after WM_NCDESTROY, hence the tests below.
    CTestControl* pControl = (CTestControl*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    if (nMsg == WM_NCCREATE) {
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)new CTestControl(hWnd));
    } else if (nMsg == WM_NCDESTROY && pControl != NULL) {
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        // Read before Release, which may delete the object. The 1 taken off is the window's own
        // reference, so 0 means that the container had returned all of its references.
        g_nReferencesAtLastEnd = (LONG)pControl->m_nRefs - 1;
        pControl->Release();
    } else if (nMsg == CtlSiteGetDispatchMessage() && pControl != NULL) {
        pControl->m_nRequests++;
        // The reference belongs to the asker, who has to release it.
        pControl->AddRef();
        *(IDispatch**)lParam = pControl;
        return TRUE;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

CTestControl* ControlOf(HWND hWnd)
{
    return (CTestControl*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
}

} // namespace

// This and the next two functions need a window whose control still exists. What was left at its
// end is read with TestControlReferencesAtLastEnd.
extern "C" __declspec(dllexport) LONG TestControlRequests(HWND hWnd)
{
    return ControlOf(hWnd)->m_nRequests;
}

extern "C" __declspec(dllexport) LONG TestControlAddRefs(HWND hWnd)
{
    return ControlOf(hWnd)->m_nAddRefs;
}

extern "C" __declspec(dllexport) LONG TestControlOutsideReferences(HWND hWnd)
{
    return (LONG)ControlOf(hWnd)->m_nRefs - 1;
}

// Gives -1 as long as no control has ended.
extern "C" __declspec(dllexport) LONG TestControlReferencesAtLastEnd()
{
    return g_nReferencesAtLastEnd;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        WNDCLASSA wc = {};
        // A global class can be used by other modules of the process, so the container can create
        // the window without naming this DLL's instance.
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = ControlWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = TESTCONTROL_CLASS;
        // A failed registration makes the loading of the DLL fail.
        return RegisterClassA(&wc) != 0;
    }
    return TRUE;
}

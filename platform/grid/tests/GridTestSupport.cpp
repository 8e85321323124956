/*
 * Hosts a live grid for the tests and turns plain C++ values into automation calls. The
 * constructor builds the parent, then the grid, then takes the grid's interface; the typed helpers
 * all go through Invoke, which reorders the arguments and frees them. In the other direction
 * ParentProc unpacks events into m_events, where tests read them. Failures inside the helpers are
 * recorded with EXPECT, so a test carries on with 0 or an empty string after one.
 */
#include "GridTestSupport.h"

#include "ctlsite.h"

#include <gtest/gtest.h>

#include <algorithm>

const char kGridClassName[] = "{7114683A-020D-4D16-80FD-6ACE384B66DF}";

namespace {

const char kParentClass[] = "GridTestParent";

void RegisterParentClass()
{
    static bool bDone = false;
    if (bDone)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kParentClass;
    RegisterClassA(&wc);
    bDone = true;
}

// Converts into a scratch VARIANT, so the source keeps its type and stays with its owner. VT_BOOL
// true becomes -1, and a value that cannot be converted becomes 0, which looks the same as a real
// 0.
long VariantAsLong(const VARIANT& v)
{
    VARIANT converted;
    VariantInit(&converted);
    long n = 0;
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&v), 0, VT_I4)))
        n = converted.lVal;
    VariantClear(&converted);
    return n;
}

}  // namespace

VARIANT VLong(long n)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

VARIANT VBool(bool b)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT VDouble(double d)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

VARIANT VText(const wchar_t* psz)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(psz);
    return v;
}

CGridTestWindow::CGridTestWindow(int nWidth, int nHeight)
{
    RegisterParentClass();
    EXPECT_TRUE(CtlSiteLoadServer(kGridClassName)) << "grid server not registered";
    // Shown without activation, so that Wine's X11 driver leaves it
    // unmanaged and does not wait for a window manager when it goes away.
    m_hParent = CreateWindowExA(0, kParentClass, "Grid test", WS_POPUP,
                                40, 40, nWidth + 40, nHeight + 60, NULL, NULL, GetModuleHandleA(NULL), NULL);
    // The object pointer goes in before ParentProc does, and both before the grid exists, so
    // events sent while the grid is being created already find their recorder.
    SetWindowLongPtrA(m_hParent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentProc));
    m_hGrid = CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER,
                              10, 10, nWidth, nHeight, m_hParent, (HMENU)1000, GetModuleHandleA(NULL), NULL);
    EXPECT_NE(m_hGrid, (HWND)NULL);
    m_pDispatch = CtlSiteGetDispatch(m_hGrid);
    EXPECT_NE(m_pDispatch, nullptr);
    ShowWindow(m_hParent, SW_SHOWNOACTIVATE);
    PumpMessages();
}

CGridTestWindow::~CGridTestWindow()
{
    if (m_pDispatch)
        m_pDispatch->Release();
    DestroyWindow(m_hParent);
    PumpMessages();
}

LRESULT CALLBACK CGridTestWindow::ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CGridTestWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pThis && nMsg == CtlSiteFireEventMessage()) {
        const CtlSiteEvent* pEvent = reinterpret_cast<const CtlSiteEvent*>(lParam);
        CGridEventRecord record = { pEvent->dispid, {}, {} };
        // rgvarg holds the last argument first, so counting down gives left-to-right order: with
        // four arguments the indexes run 3, 2, 1, 0. The test precedes the decrement, so zero
        // arguments skip the loop without wrapping the unsigned index.
        for (UINT i = pEvent->params->cArgs; i-- > 0;) {
            record.types.push_back(pEvent->params->rgvarg[i].vt);
            record.values.push_back(VariantAsLong(pEvent->params->rgvarg[i]));
        }
        pThis->m_events.push_back(record);
        return TRUE;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Takes over the arguments: the copies share any BSTR with the caller's VARIANTs and are cleared
// here whether or not the call succeeds, so a caller must not clear or reuse a VText value
// afterwards.
HRESULT CGridTestWindow::Invoke(DISPID dispid, WORD wFlags, std::initializer_list<VARIANT> args,
                                VARIANT* pResult, UINT* puArgErr)
{
    std::vector<VARIANT> reversed(args.begin(), args.end());
    std::reverse(reversed.begin(), reversed.end());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = { reversed.data(), NULL, (UINT)reversed.size(), 0 };
    // A put names its new value, which the reversal has moved to rgvarg[0]: column 1 with width 4
    // goes out as 4, 1. The single named argument stands for that first slot.
    if (wFlags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    if (pResult)
        VariantInit(pResult);
    HRESULT hr = m_pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, pResult,
                                     NULL, puArgErr);
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return hr;
}

void CGridTestWindow::Put(DISPID dispid, std::initializer_list<VARIANT> args)
{
    EXPECT_EQ(Invoke(dispid, DISPATCH_PROPERTYPUT, args), S_OK) << "put " << dispid;
}

long CGridTestWindow::InvokeLong(DISPID dispid, WORD wFlags, std::initializer_list<VARIANT> args)
{
    VARIANT result;
    EXPECT_EQ(Invoke(dispid, wFlags, args, &result), S_OK) << "dispid " << dispid;
    long n = VariantAsLong(result);
    VariantClear(&result);
    return n;
}

long CGridTestWindow::GetLong(DISPID dispid, std::initializer_list<VARIANT> args)
{
    return InvokeLong(dispid, DISPATCH_PROPERTYGET, args);
}

double CGridTestWindow::GetDouble(DISPID dispid, std::initializer_list<VARIANT> args)
{
    VARIANT result;
    EXPECT_EQ(Invoke(dispid, DISPATCH_PROPERTYGET, args, &result), S_OK) << "dispid " << dispid;
    EXPECT_EQ(VariantChangeType(&result, &result, 0, VT_R8), S_OK) << "dispid " << dispid;
    double d = result.vt == VT_R8 ? result.dblVal : 0;
    VariantClear(&result);
    return d;
}

long CGridTestWindow::CallLong(DISPID dispid, std::initializer_list<VARIANT> args)
{
    return InvokeLong(dispid, DISPATCH_METHOD, args);
}

void CGridTestWindow::Call(DISPID dispid, std::initializer_list<VARIANT> args)
{
    EXPECT_EQ(Invoke(dispid, DISPATCH_METHOD, args), S_OK) << "call " << dispid;
}

// Moves the grid's current cell to (nCol, nRow) and leaves it there, so later calls that depend on
// the current row or column act on this cell. A null BSTR counts as empty text.
std::wstring CGridTestWindow::GetText(long nCol, long nRow)
{
    Put(kCol, { VLong(nCol) });
    Put(kRow, { VLong(nRow) });
    VARIANT result;
    EXPECT_EQ(Invoke(kText, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    std::wstring str = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
    VariantClear(&result);
    return str;
}

void CGridTestWindow::SetText(long nCol, long nRow, const wchar_t* pszText)
{
    Put(kCol, { VLong(nCol) });
    Put(kRow, { VLong(nRow) });
    Put(kText, { VText(pszText) });
}

void CGridTestWindow::PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

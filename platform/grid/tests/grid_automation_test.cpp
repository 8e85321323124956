// The grid's registration, its IDispatch as automation callers use it
// (member kinds, argument counts and types, coercion, results, names) and
// the event it sends its container.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <algorithm>

namespace {

// The binary form of the GUID that kGridClassName spells as text; the two must change together.
const CLSID kGridClsid = { 0x7114683A, 0x020D, 0x4D16, { 0x80, 0xFD, 0x6A, 0xCE, 0x38, 0x4B, 0x66, 0xDF } };

// Reads one value of the grid's InprocServer32 key for the current user; a null name means the
// key's default value, which holds the server's path. Missing, non-string and overlong values
// (MAX_PATH is the limit) all come back as an empty string.
std::string ReadServerValue(const char* pszName)
{
    std::string strKey = std::string("Software\\Classes\\CLSID\\") + kGridClassName + "\\InprocServer32";
    char szValue[MAX_PATH] = "";
    DWORD nSize = sizeof szValue;
    if (RegGetValueA(HKEY_CURRENT_USER, strKey.c_str(), pszName, RRF_RT_REG_SZ, NULL, szValue, &nSize) != ERROR_SUCCESS)
        return "";
    return szValue;
}

}  // namespace

// Follows the registration from the registry to a working object: path, DLL, class factory, grid.
// A row count put and read back through IDispatch, with no window created by the test, shows that
// the object works on its own.
TEST(GridServer, IsRegisteredPerUserAndCreatesWindowlessGrids)
{
    const std::string strPath = ReadServerValue(NULL);
    ASSERT_FALSE(strPath.empty());
    EXPECT_NE(GetFileAttributesA(strPath.c_str()), INVALID_FILE_ATTRIBUTES) << strPath;
    EXPECT_EQ(ReadServerValue("ThreadingModel"), "Apartment");

    // Wine's classes root does not show per-user classes, so the class
    // object is taken from the registered server itself.
    HMODULE hServer = LoadLibraryA(strPath.c_str());
    ASSERT_NE(hServer, (HMODULE)NULL);
    auto pfnGetClassObject = (HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**))GetProcAddress(hServer, "DllGetClassObject");
    ASSERT_NE(pfnGetClassObject, nullptr);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(pfnGetClassObject(kGridClsid, IID_IClassFactory, (void**)&pFactory), S_OK);
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(pFactory->CreateInstance(NULL, IID_IDispatch, (void**)&pDispatch), S_OK);
    pFactory->Release();
    IUnknown* pUnused = nullptr;
    // An interface id serves here as a class id the server does not implement, so the lookup must
    // refuse it.
    EXPECT_EQ(pfnGetClassObject(IID_IDispatch, IID_IClassFactory, (void**)&pUnused), CLASS_E_CLASSNOTAVAILABLE);

    VARIANT arg;
    arg.vt = VT_I4;
    arg.lVal = 7;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = { &arg, &named, 1, 1 };
    EXPECT_EQ(pDispatch->Invoke(kRowCount, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, NULL, NULL, NULL), S_OK);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = { NULL, NULL, 0, 0 };
    EXPECT_EQ(pDispatch->Invoke(kRowCount, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);
    // The object's code lives in the DLL, so its reference goes before the library is freed.
    pDispatch->Release();
    FreeLibrary(hServer);
}

// The message is registered by name here, so the test also pins the string that containers must
// use. The pointer handed out carries its own reference, which is why pAgain is released although
// it equals the fixture's pointer.
TEST(GridServer, WindowHandsOutTheSameInterfaceEachTime)
{
    CGridTestWindow window;
    IDispatch* pAgain = nullptr;
    ASSERT_TRUE(SendMessageA(window.Grid(), RegisterWindowMessageA("CtlSite.GetDispatch"), 0, (LPARAM)&pAgain));
    EXPECT_EQ(pAgain, window.Dispatch());
    pAgain->Release();
    // The interface outlives the window: calls still answer.
    window.Dispatch()->AddRef();
    IDispatch* pKept = window.Dispatch();
    DestroyWindow(window.Grid());
    VARIANT result;
    DISPPARAMS none = { NULL, NULL, 0, 0 };
    EXPECT_EQ(pKept->Invoke(kRowCount, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL), S_OK);
    pKept->Release();
}

// One table row: a call the grid must refuse and the exact error. args run left to right, but
// nArgErr is an index into the reversed rgvarg. Text for the column, followed by a width of 4,
// therefore reports 1, and text as the last of five arguments reports 0.
struct CRejectedCall {
    const char* pszWhat;
    DISPID dispid;
    WORD wFlags;
    std::vector<VARIANT> args;
    HRESULT hrExpected;
    UINT nArgErr;   // expected puArgErr for type errors
};

TEST(GridAutomation, RejectsUnknownMembersWrongKindsCountsAndTypes)
{
    CGridTestWindow window;
    // A start value that cannot be a real index, as the longest row has five arguments; finding 99
    // afterwards proves the grid left puArgErr alone.
    const UINT kNoArgErr = 99;
    const CRejectedCall calls[] = {
        { "unknown DISPID", 9999, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "DISPID between members", 100, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "DISPID just past the last member", 490, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "stock DISPID the grid lacks", DISPID_VALUE, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "DISPID below the stock Text", DISPID_TEXT - 1, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "most negative DISPID", (DISPID)0x80000000, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "put of a read-only property", kSelectedCount, DISPATCH_PROPERTYPUT, { VLong(1) }, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "get of a write-only property", kCol, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "property called as a method", kRowCount, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "method put as a property", kSetRowData, DISPATCH_PROPERTYPUT, { VLong(1), VLong(2) }, DISP_E_MEMBERNOTFOUND, kNoArgErr },
        { "too few arguments", kSetRowData, DISPATCH_METHOD, { VLong(1) }, DISP_E_BADPARAMCOUNT, kNoArgErr },
        { "too many arguments", kRowCount, DISPATCH_PROPERTYGET, { VLong(1) }, DISP_E_BADPARAMCOUNT, kNoArgErr },
        { "no arguments to a method", kClearRange, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT, kNoArgErr },
        { "text for a count", kRowCount, DISPATCH_PROPERTYPUT, { VText(L"many") }, DISP_E_TYPEMISMATCH, 0 },
        { "text for a column index", kColWidth, DISPATCH_PROPERTYPUT, { VText(L"first"), VDouble(4) }, DISP_E_TYPEMISMATCH, 1 },
        { "text for the last of five", kClearRange, DISPATCH_METHOD,
          { VLong(1), VLong(1), VLong(2), VLong(2), VText(L"yes please") }, DISP_E_TYPEMISMATCH, 0 },
        { "negative row count", kRowCount, DISPATCH_PROPERTYPUT, { VLong(-1) }, E_INVALIDARG, kNoArgErr },
        { "absurd column count", kColCount, DISPATCH_PROPERTYPUT, { VLong(0x7FFFFFFF) }, E_INVALIDARG, kNoArgErr },
        { "negative column width", kColWidth, DISPATCH_PROPERTYPUT, { VLong(1), VDouble(-2) }, E_INVALIDARG, kNoArgErr },
    };
    // Each row can run only once: args copies the VARIANTs but shares their BSTRs, and the
    // clearing loop at the end frees them. The result starts as VT_EMPTY and must still be so
    // after the refusal.
    for (const CRejectedCall& call : calls) {
        UINT nArgErr = kNoArgErr;
        std::vector<VARIANT> args = call.args;
        std::reverse(args.begin(), args.end());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = { args.data(), NULL, (UINT)args.size(), 0 };
        if (call.wFlags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        VARIANT result;
        VariantInit(&result);
        HRESULT hr = window.Dispatch()->Invoke(call.dispid, IID_NULL, 0, call.wFlags, &params, &result, NULL, &nArgErr);
        EXPECT_EQ(hr, call.hrExpected) << call.pszWhat;
        EXPECT_EQ(nArgErr, call.nArgErr) << call.pszWhat;
        EXPECT_EQ(result.vt, VT_EMPTY) << call.pszWhat;
        for (VARIANT& v : args)
            VariantClear(&v);
    }
    // Nothing of the rejected calls reached the grid.
    EXPECT_EQ(window.GetLong(kRowCount), 0);
    EXPECT_EQ(window.GetLong(kColCount), 0);
}

// Each call breaks one rule of Invoke and expects its own error: a put without a named argument, a
// put naming 5 instead of DISPID_PROPERTYPUT, a method given a named argument, and an interface id
// other than IID_NULL. They go straight to IDispatch, since the fixture's Invoke supplies the put
// name and IID_NULL itself.
TEST(GridAutomation, PutNeedsItsNamedArgumentAndTheNullInterface)
{
    CGridTestWindow window;
    VARIANT arg = VLong(3);
    DISPPARAMS unnamed = { &arg, NULL, 1, 0 };
    EXPECT_EQ(window.Dispatch()->Invoke(kRowCount, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, NULL, NULL, NULL),
              DISP_E_PARAMNOTOPTIONAL);
    DISPID wrongName = 5;
    DISPPARAMS misnamed = { &arg, &wrongName, 1, 1 };
    EXPECT_EQ(window.Dispatch()->Invoke(kRowCount, IID_NULL, 0, DISPATCH_PROPERTYPUT, &misnamed, NULL, NULL, NULL),
              DISP_E_PARAMNOTFOUND);
    DISPPARAMS namedToMethod = { &arg, &wrongName, 1, 1 };
    EXPECT_EQ(window.Dispatch()->Invoke(kGetRowData, IID_NULL, 0, DISPATCH_METHOD, &namedToMethod, NULL, NULL, NULL),
              DISP_E_NONAMEDARGS);
    DISPPARAMS none = { NULL, NULL, 0, 0 };
    EXPECT_EQ(window.Dispatch()->Invoke(kRowCount, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, NULL, NULL, NULL),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(window.GetLong(kRowCount), 0);
}

TEST(GridAutomation, CoercesArgumentsAsAutomationCallersExpect)
{
    CGridTestWindow window;
    window.Put(kRowCount, { VText(L"25") });
    EXPECT_EQ(window.GetLong(kRowCount), 25);
    window.Put(kColCount, { VDouble(3.0) });
    EXPECT_EQ(window.GetLong(kColCount), 3);

    // A row number by reference, a Boolean as an integer.
    long nRow = 4;
    VARIANT byRef;
    byRef.vt = VT_I4 | VT_BYREF;
    // nRow has to live until the call returns, as the VARIANT holds only its address; clearing a
    // by-reference VARIANT leaves nRow untouched. Selecting row 4 again by value before reading
    // the hidden flag proves that the reference was followed to 4.
    byRef.plVal = &nRow;
    window.Put(kRow, { byRef });
    window.Put(kRowHidden, { VLong(1) });
    window.Put(kRow, { VLong(4) });
    EXPECT_EQ(window.GetLong(kRowHidden), -1);   // VARIANT_TRUE

    // A 16-bit cell format given as a 32-bit value; and a get that comes
    // as METHOD | PROPERTYGET, as some callers send it.
    window.Put(kCellFormat, { VLong(5) });
    VARIANT result;
    // The fixture adds the named argument only when the flags equal DISPATCH_PROPERTYPUT, so this
    // mixed call goes out with none. The 3 is the column count put above.
    EXPECT_EQ(window.Invoke(kColCount, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 3);
}

TEST(GridAutomation, ResultsHaveTheTypesOfTheOperations)
{
    CGridTestWindow window;
    window.Put(kRowCount, { VLong(2) });
    window.Put(kColCount, { VLong(2) });
    // Besides storing text, this leaves cell (1, 1) current, which the gets of kText and
    // kRowHidden below rely on, as they take no arguments.
    window.SetText(1, 1, L"2M");
    struct {
        DISPID dispid;
        WORD wFlags;
        std::vector<VARIANT> args;
        VARTYPE vt;
    } const expected[] = {
        { kText, DISPATCH_PROPERTYGET, {}, VT_BSTR },
        { kRowHidden, DISPATCH_PROPERTYGET, {}, VT_BOOL },
        { kRowCount, DISPATCH_PROPERTYGET, {}, VT_I4 },
        { kSelectedCount, DISPATCH_PROPERTYGET, {}, VT_I4 },
        { kRowHeight, DISPATCH_PROPERTYGET, { VLong(1) }, VT_R8 },
        { kColContentWidth, DISPATCH_PROPERTYGET, { VLong(1) }, VT_R8 },
        { kNextSelectedRow, DISPATCH_METHOD, { VLong(0) }, VT_I4 },
        { kGetRowData, DISPATCH_METHOD, { VLong(1) }, VT_I4 },
        { kClearSelection, DISPATCH_METHOD, {}, VT_EMPTY },
    };
    for (const auto& call : expected) {
        // No row has more than one argument, so args needs no reversing, and they are all
        // integers, so nothing has to be freed. A method without a result must leave the VT_EMPTY
        // set by VariantInit.
        std::vector<VARIANT> args = call.args;
        DISPPARAMS params = { args.data(), NULL, (UINT)args.size(), 0 };
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(window.Dispatch()->Invoke(call.dispid, IID_NULL, 0, call.wFlags, &params, &result, NULL, NULL), S_OK)
            << call.dispid;
        EXPECT_EQ(result.vt, call.vt) << call.dispid;
        VariantClear(&result);
    }
}

// Names in all lower and all upper case check that the lookup ignores case. For the unknown name
// dispid starts at 0, so reading DISPID_UNKNOWN proves that the call wrote it.
TEST(GridAutomation, NamesMapToTheirDispids)
{
    CGridTestWindow window;
    struct {
        const wchar_t* pszName;
        DISPID dispid;
    } const names[] = {
        { L"RowCount", kRowCount }, { L"text", kText }, { L"GetNextSelectedRow", kNextSelectedRow },
        { L"ClearRange", kClearRange }, { L"BLOCKMODE", kBlockMode },
    };
    for (const auto& entry : names) {
        LPOLESTR pszName = const_cast<LPOLESTR>(entry.pszName);
        DISPID dispid = 0;
        EXPECT_EQ(window.Dispatch()->GetIDsOfNames(IID_NULL, &pszName, 1, 0, &dispid), S_OK);
        EXPECT_EQ(dispid, entry.dispid);
    }
    LPOLESTR pszUnknown = const_cast<LPOLESTR>(L"Colour");
    DISPID dispid = 0;
    EXPECT_EQ(window.Dispatch()->GetIDsOfNames(IID_NULL, &pszUnknown, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(dispid, DISPID_UNKNOWN);
}

// The press alone must fire nothing: exactly one event is expected, for the release. No queue is
// pumped between sending and checking, so the event must reach the parent while the grid handles
// the message. The release carries no MK_RBUTTON, so the 2 for the right button has to come from
// the message itself; MK_SHIFT becomes 1, and 33, 44 arrive as sent, in unscaled client
// coordinates.
TEST(GridEvents, MouseUpReachesTheParentWithTheStockArguments)
{
    CGridTestWindow window;
    SendMessageA(window.Grid(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(33, 44));
    SendMessageA(window.Grid(), WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(33, 44));
    ASSERT_EQ(window.Events().size(), 1u);
    const CGridEventRecord& event = window.Events()[0];
    EXPECT_EQ(event.dispid, DISPID_MOUSEUP);
    // Button, Shift, X, Y.
    EXPECT_EQ(event.types, (std::vector<VARTYPE>{ VT_I2, VT_I2, VT_I4, VT_I4 }));
    EXPECT_EQ(event.values, (std::vector<long>{ 2, 1, 33, 44 }));
}

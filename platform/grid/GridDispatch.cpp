/*
 * Serves the grid's operations to automation callers through IDispatch. A constant table has an
 * entry for each pairing of a DISPID with a kind of access, giving the argument types and a small
 * function to run on the CGridModel. GetIDsOfNames turns a name into a DISPID from that table;
 * Invoke finds the entry through an index built at the first lookup, and CallMember checks and
 * coerces the arguments, runs the function and hands back its result. The model lives inside the
 * object and goes with its last reference.
 */
#include "GridDispatch.h"

#include "GridDebug.h"
#include "ListWindowFacts.h"

#include <olectl.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <vector>

// Raised by the constructor and lowered by the destructor with interlocked calls, so that objects
// made and released on different threads still add up.
LONG CGridDispatch::s_nObjects = 0;

namespace {

enum { kMaxArgs = 5 };

// Arguments of one call, coerced to the member's types, left to right.
struct CGridArgs {
    VARIANT v[kMaxArgs];
    // The accessors read the union without looking at vt. CallMember has brought argument i to the
    // type vtArgs[i], so a member must use the accessor that fits its table entry.
    long Long(int i) const { return v[i].lVal; }
    bool Bool(int i) const { return v[i].boolVal != VARIANT_FALSE; }
    double Double(int i) const { return v[i].dblVal; }
    BSTR Text(int i) const { return v[i].bstrVal; }
};

// Lambdas without captures convert to this plain pointer, which keeps the table simple constant
// data. What the function returns becomes the result of Invoke.
typedef HRESULT (*PFNGRIDMEMBER)(CGridModel& grid, const CGridArgs& args, VARIANT& result);

struct CGridMember {
    DISPID dispid;
    WORD wKind;                 // DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_METHOD
    const wchar_t* pszName;
    VARTYPE vtResult;           // VT_EMPTY: no result
    VARTYPE vtArgs[kMaxArgs];   // VT_EMPTY ends the list
    PFNGRIDMEMBER pfn;
};

HRESULT ResultLong(VARIANT& result, long nValue)
{
    result.vt = VT_I4;
    result.lVal = nValue;
    return S_OK;
}

// Automation's true is VARIANT_TRUE, which is -1, so the bool is translated and not copied.
HRESULT ResultBool(VARIANT& result, bool bValue)
{
    result.vt = VT_BOOL;
    result.boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ResultDouble(VARIANT& result, double dValue)
{
    result.vt = VT_R8;
    result.dblVal = dValue;
    return S_OK;
}

// vt is set only once the string exists: after a failed allocation the variant is still VT_EMPTY
// and CallMember has nothing to clear. The length is passed along, so null characters inside a
// cell text are kept.
HRESULT ResultText(VARIANT& result, const std::wstring& strText)
{
    result.bstrVal = SysAllocStringLen(strText.data(), (UINT)strText.size());
    if (!result.bstrVal)
        return E_OUTOFMEMORY;
    result.vt = VT_BSTR;
    return S_OK;
}

// For model setters that report a refusal by false, such as a row count out of range. Setters
// without a result are answered with S_OK even when the model ignored the call.
HRESULT Checked(bool bAccepted)
{
    return bAccepted ? S_OK : E_INVALIDARG;
}

// Display settings that this grid takes without a visible effect; the
// cell texts stay as they are.
HRESULT AcceptSetting(CGridModel&, const CGridArgs&, VARIANT&)
{
    return S_OK;
}

// Single bits: a table entry has one of them, while the wFlags of a call may combine them.
const WORD kGet = DISPATCH_PROPERTYGET, kPut = DISPATCH_PROPERTYPUT, kMethod = DISPATCH_METHOD;

// In a put the new value is the last argument, after any index: ColWidth(3) = 12.5 arrives as { 3,
// 12.5 }. A property that is both read and put has two entries; they must share the DISPID,
// because GetIDsOfNames takes the first entry of a name.
const CGridMember s_members[] = {
    { GRID_DISPID_BLOCKMODE, kPut, L"BlockMode", VT_EMPTY, { VT_BOOL },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetBlockMode(a.Bool(0)); return S_OK; } },
    { GRID_DISPID_CELLTYPE, kPut, L"CellType", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetCellType(a.Long(0)); return S_OK; } },
    { GRID_DISPID_COL, kPut, L"Col", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetActiveCol(a.Long(0)); return S_OK; } },
    { GRID_DISPID_BLOCKENDCOL, kPut, L"BlockEndCol", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetBlockEndCol(a.Long(0)); return S_OK; } },
    { GRID_DISPID_COLUMNOPTION, kPut, L"ColumnOption", VT_EMPTY, { VT_BOOL }, AcceptSetting },
    { GRID_DISPID_COLCOUNT, kGet, L"ColCount", VT_I4, {},
      [](CGridModel& g, const CGridArgs&, VARIANT& r) { return ResultLong(r, g.GetColCount()); } },
    { GRID_DISPID_COLCOUNT, kPut, L"ColCount", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { return Checked(g.SetColCount(a.Long(0))); } },
    { GRID_DISPID_ROWCOUNT, kGet, L"RowCount", VT_I4, {},
      [](CGridModel& g, const CGridArgs&, VARIANT& r) { return ResultLong(r, g.GetRowCount()); } },
    { GRID_DISPID_ROWCOUNT, kPut, L"RowCount", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { return Checked(g.SetRowCount(a.Long(0))); } },
    { GRID_DISPID_GRIDMODE, kPut, L"GridMode", VT_EMPTY, { VT_I4 }, AcceptSetting },
    { GRID_DISPID_ROW, kPut, L"Row", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetActiveRow(a.Long(0)); return S_OK; } },
    { GRID_DISPID_BLOCKENDROW, kPut, L"BlockEndRow", VT_EMPTY, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetBlockEndRow(a.Long(0)); return S_OK; } },
    { GRID_DISPID_ROWHIDDEN, kGet, L"RowHidden", VT_BOOL, {},
      [](CGridModel& g, const CGridArgs&, VARIANT& r) { return ResultBool(r, g.GetRowHidden()); } },
    { GRID_DISPID_ROWHIDDEN, kPut, L"RowHidden", VT_EMPTY, { VT_BOOL },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetRowHidden(a.Bool(0)); return S_OK; } },
    { GRID_DISPID_ROWSELECTED, kPut, L"RowSelected", VT_EMPTY, { VT_BOOL },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetRowSelected(a.Bool(0)); return S_OK; } },
    { GRID_DISPID_CELLOPTION, kPut, L"CellOption", VT_EMPTY, { VT_I4 }, AcceptSetting },
    { GRID_DISPID_GRIDOPTION, kPut, L"GridOption", VT_EMPTY, { VT_I4 }, AcceptSetting },
    { GRID_DISPID_CELLFORMAT, kPut, L"CellFormat", VT_EMPTY, { VT_I2 }, AcceptSetting },
    { GRID_DISPID_SELECTEDCOUNT, kGet, L"SelectedCount", VT_I4, {},
      [](CGridModel& g, const CGridArgs&, VARIANT& r) { return ResultLong(r, g.GetSelectedCount()); } },
    { GRID_DISPID_TEXT, kGet, L"Text", VT_BSTR, {},
      [](CGridModel& g, const CGridArgs&, VARIANT& r) { return ResultText(r, g.GetText()); } },
    { GRID_DISPID_TEXT, kPut, L"Text", VT_EMPTY, { VT_BSTR },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) {
          // A null BSTR is a valid empty string in automation, and SysStringLen gives 0 for it. It
          // also counts past null characters inside the text.
          g.SetText(a.Text(0), SysStringLen(a.Text(0)));
          return S_OK;
      } },
    { GRID_DISPID_COLWIDTH, kPut, L"ColWidth", VT_EMPTY, { VT_I4, VT_R8 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) {
          return Checked(g.SetColWidth(a.Long(0), a.Double(1)));
      } },
    { GRID_DISPID_COLWIDTH, kGet, L"ColWidth", VT_R8, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT& r) { return ResultDouble(r, g.GetColWidth(a.Long(0))); } },
    { GRID_DISPID_COLCONTENTWIDTH, kGet, L"ColContentWidth", VT_R8, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT& r) {
          return ResultDouble(r, g.GetColContentWidth(a.Long(0)));
      } },
    { GRID_DISPID_ROWHEIGHT, kGet, L"RowHeight", VT_R8, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT& r) { return ResultDouble(r, g.GetRowHeight(a.Long(0))); } },
    { GRID_DISPID_ROWHEIGHT, kPut, L"RowHeight", VT_EMPTY, { VT_I4, VT_R8 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) {
          return Checked(g.SetRowHeight(a.Long(0), a.Double(1)));
      } },
    { GRID_DISPID_GETNEXTSELECTEDROW, kMethod, L"GetNextSelectedRow", VT_I4, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT& r) {
          return ResultLong(r, g.GetNextSelectedRow(a.Long(0)));
      } },
    { GRID_DISPID_GETROWDATA, kMethod, L"GetRowData", VT_I4, { VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT& r) { return ResultLong(r, g.GetRowData(a.Long(0))); } },
    { GRID_DISPID_SETCOLDATA, kMethod, L"SetColData", VT_EMPTY, { VT_I4, VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetColData(a.Long(0), a.Long(1)); return S_OK; } },
    { GRID_DISPID_SETROWDATA, kMethod, L"SetRowData", VT_EMPTY, { VT_I4, VT_I4 },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) { g.SetRowData(a.Long(0), a.Long(1)); return S_OK; } },
    { GRID_DISPID_CLEARRANGE, kMethod, L"ClearRange", VT_EMPTY, { VT_I4, VT_I4, VT_I4, VT_I4, VT_BOOL },
      [](CGridModel& g, const CGridArgs& a, VARIANT&) {
          g.ClearRange(a.Long(0), a.Long(1), a.Long(2), a.Long(3), a.Bool(4));
          return S_OK;
      } },
    { GRID_DISPID_CLEARSELECTION, kMethod, L"ClearSelection", VT_EMPTY, {},
      [](CGridModel& g, const CGridArgs&, VARIANT&) { g.ClearSelection(); return S_OK; } },
};

// The list ends at the first VT_EMPTY or, for a member that fills the array as ClearRange does, at
// kMaxArgs.
UINT ArgCount(const CGridMember& member)
{
    UINT n = 0;
    while (n < kMaxArgs && member.vtArgs[n] != VT_EMPTY)
        ++n;
    return n;
}

// The members by DISPID and kind, looked up by index: a grid fill makes
// hundreds of thousands of calls. Each DISPID from the lowest (a stock
// property's) to the highest has a small index, 0 where no member has it,
// into the members of the DISPIDs there are.
class CMemberTable {
public:
    enum { kPutIndex, kMethodIndex, kGetIndex, kKinds };

    // m_members starts with one entry of null pointers, so index 0 leads Find to null without a
    // test of its own.
    CMemberTable() : m_members(1)
    {
        auto range = std::minmax_element(std::begin(s_members), std::end(s_members),
                                         [](const CGridMember& a, const CGridMember& b) { return a.dispid < b.dispid; });
        m_nFirst = range.first->dispid;
        // One slot for each number from the lowest to the highest, both included: DISPIDs from -5
        // to 3 would take 9.
        m_index.resize((size_t)(range.second->dispid - m_nFirst) + 1);
        for (const CGridMember& member : s_members) {
            // This reference stays good in the loop, because m_index has its full size by now and
            // emplace_back grows only m_members.
            unsigned short& nIndex = m_index[OffsetOf(member.dispid)];
            if (nIndex == 0) {
                nIndex = (unsigned short)m_members.size();
                m_members.emplace_back();
            }
            m_members[nIndex][KindIndex(member.wKind)] = &member;
        }
    }
    const CGridMember* Find(DISPID dispid, int nKindIndex) const
    {
        // A DISPID without a member gives null either way: outside the range by the size test, in
        // a gap through index 0.
        const size_t nOffset = OffsetOf(dispid);
        return nOffset < m_index.size() ? m_members[m_index[nOffset]][nKindIndex] : nullptr;
    }

private:
    static int KindIndex(WORD wKind) { return wKind == kPut ? kPutIndex : wKind == kMethod ? kMethodIndex : kGetIndex; }
    // Past the end for a DISPID below the first.
    size_t OffsetOf(DISPID dispid) const { return (size_t)((long long)dispid - m_nFirst); }

    DISPID m_nFirst = 0;
    std::vector<unsigned short> m_index;
    std::vector<std::array<const CGridMember*, kKinds>> m_members;  // [0]: none
};

// The member that a call of dispid with wFlags means: a put when the
// caller puts, else a method, else a property get (a get may also come as
// DISPATCH_METHOD | DISPATCH_PROPERTYGET).
const CGridMember* FindMember(DISPID dispid, WORD wFlags)
{
    // Built at the first lookup and constant afterwards. It points into s_members, which lasts as
    // long as the program.
    static const CMemberTable table;
    // A put never falls back to the other kinds, so putting a property that has only a get, such
    // as SelectedCount, finds nothing.
    if (wFlags & kPut)
        return table.Find(dispid, CMemberTable::kPutIndex);
    const CGridMember* pMember = nullptr;
    if (wFlags & kMethod)
        pMember = table.Find(dispid, CMemberTable::kMethodIndex);
    // With both flags set, GetRowData is found as a method above, and RowCount, which has no
    // method entry, is found here.
    if (!pMember && (wFlags & kGet))
        pMember = table.Find(dispid, CMemberTable::kGetIndex);
    return pMember;
}

// A put names exactly one argument, its new value, with DISPID_PROPERTYPUT; gets and methods may
// name none. CallMember can then read the arguments by position alone.
HRESULT CheckNamedArgs(const CGridMember& member, const DISPPARAMS& params)
{
    if (member.wKind != kPut)
        return params.cNamedArgs == 0 ? S_OK : DISP_E_NONAMEDARGS;
    if (params.cNamedArgs != 1)
        return DISP_E_PARAMNOTOPTIONAL;
    return params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT ? S_OK : DISP_E_PARAMNOTFOUND;
}

// The count must match exactly, since no member has optional arguments. On success the result
// passes to the caller, who then frees any string in it; without pVarResult it is freed here.
HRESULT CallMember(CGridModel& grid, const CGridMember& member, const DISPPARAMS& params,
                   VARIANT* pVarResult, UINT* puArgErr)
{
    const UINT nArgs = ArgCount(member);
    if (params.cArgs != nArgs)
        return DISP_E_BADPARAMCOUNT;
    HRESULT hr = CheckNamedArgs(member, params);
    if (FAILED(hr))
        return hr;

    // An argument of the member's own type is read where the caller keeps
    // it (the members only read their arguments); others are converted.
    // The usual call converts nothing and so calls nothing to set up or
    // clear its variants.
    CGridArgs args;
    // Marks the variants that this call owns. The others share their string with the caller's
    // argument and must not be cleared, and after a failed conversion the later ones were never
    // set.
    bool bConverted[kMaxArgs] = {};
    for (UINT i = 0; i < nArgs && SUCCEEDED(hr); ++i) {
        // For a put of ColWidth with column 3 and width 12.5, i = 0 reads rgvarg[1], the 3, and i
        // = 1 reads rgvarg[0]. puArgErr gets the position in rgvarg too.
        const UINT nPosition = nArgs - 1 - i;   // rgvarg holds the arguments in reverse
        const VARIANT& arg = params.rgvarg[nPosition];
        // An argument passed by reference carries VT_BYREF in its type, so it does not match and
        // VariantChangeType fetches the value.
        if (V_VT(&arg) == member.vtArgs[i]) {
            args.v[i] = arg;
            continue;
        }
        // VariantChangeType needs a valid variant to write to. Being initialized, it can also be
        // cleared below when the conversion fails.
        VariantInit(&args.v[i]);
        hr = VariantChangeType(&args.v[i], const_cast<VARIANT*>(&arg), 0, member.vtArgs[i]);
        bConverted[i] = true;
        if (FAILED(hr) && puArgErr)
            *puArgErr = nPosition;
    }
    VARIANT result = {};
    if (SUCCEEDED(hr)) {
        // A C++ exception must not cross the COM boundary, so running out of memory in the model
        // becomes an HRESULT.
        try {
            hr = member.pfn(grid, args, result);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
    }
    for (UINT i = 0; i < nArgs; ++i) {
        if (bConverted[i])
            VariantClear(&args.v[i]);
    }
    if (SUCCEEDED(hr) && pVarResult)
        *pVarResult = result;
    else if (V_VT(&result) != VT_EMPTY)
        VariantClear(&result);
    if (FAILED(hr))
        TRACE("GridCtl: %ls (DISPID %ld) refused with 0x%08lX\n", member.pszName, (long)member.dispid, (unsigned long)hr);
    return hr;
}

}  // namespace

CGridDispatch::CGridDispatch()
{
    InterlockedIncrement(&s_nObjects);
}

CGridDispatch::~CGridDispatch()
{
    InterlockedDecrement(&s_nObjects);
}

STDMETHODIMP CGridDispatch::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// An object starts with one reference, its creator's, so the creator calls Release without an
// AddRef of its own.
STDMETHODIMP_(ULONG) CGridDispatch::AddRef()
{
    return InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CGridDispatch::Release()
{
    // Kept in a local variable, since the members are gone after the delete.
    LONG nRefs = InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return nRefs;
}

// No type information is offered, so callers find members through GetIDsOfNames or know their
// DISPIDs beforehand.
STDMETHODIMP CGridDispatch::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CGridDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP CGridDispatch::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                          DISPID* rgDispId)
{
    if (!rgszNames || !rgDispId || cNames == 0)
        return E_INVALIDARG;
    // The members take no named arguments: only the member name is known.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    for (const CGridMember& member : s_members) {
        if (lstrcmpiW(member.pszName, rgszNames[0]) == 0) {
            rgDispId[0] = member.dispid;
            break;
        }
    }
    // Further names would be those of arguments, so a call with more than one fails; the slots
    // still show whether the member name was known.
    return rgDispId[0] != DISPID_UNKNOWN && cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

// The locale and the EXCEPINFO are not used: a failure is told by the returned HRESULT, with
// puArgErr for an argument that could not be converted.
STDMETHODIMP CGridDispatch::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                                   UINT* puArgErr)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!pDispParams)
        return E_INVALIDARG;
    const CGridMember* pMember = FindMember(dispIdMember, wFlags);
    if (!pMember) {
        TRACE("GridCtl: no member DISPID %ld of kind %u\n", (long)dispIdMember, (unsigned)wFlags);
        return DISP_E_MEMBERNOTFOUND;
    }
    return CallMember(m_model, *pMember, *pDispParams, pVarResult, puArgErr);
}

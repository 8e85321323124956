/*
 * Passes grid calls to an OLE control through MFC's automation helpers: plain properties go
 * through GetProperty and SetProperty, while methods and properties that take a column or row go
 * through InvokeHelper with a list of parameter types. The helpers run on the control that Create
 * makes, so Create has to succeed before any other call. The grid's state is held by the control,
 * not in members here, so a cell call acts on whatever SetCol and SetRow last addressed. A
 * dispatch call that fails throws an MFC exception, so callers get no error code to test.
 */
#include "SpreadSheet.h"
#include "ListWindowFacts.h"

#include <afxdisp.h>
#include <olectl.h>

IMPLEMENT_DYNCREATE(CSpreadSheet, CWnd)

namespace {

// The grid control: {7114683A-020D-4D16-80FD-6ACE384B66DF}
const CLSID CLSID_SpreadSheet =
    { 0x7114683A, 0x020D, 0x4D16, { 0x80, 0xFD, 0x6A, 0xCE, 0x38, 0x4B, 0x66, 0xDF } };

}  // namespace

// The control is identified by its CLSID, so the window class name and the create context are
// ignored. nID becomes the control's ID, which a parent's event sink map uses to route the
// control's events.
BOOL CSpreadSheet::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext*)
{
    return CreateControl(CLSID_SpreadSheet, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CSpreadSheet::SetBlockMode(BOOL bOn)
{
    // MFC turns the BOOL into the automation form of a Boolean, so TRUE reaches the control as -1;
    // the same holds for the other VT_BOOL setters.
    SetProperty(GRID_DISPID_BLOCKMODE, VT_BOOL, bOn);
}

void CSpreadSheet::SetCellType(long nType)
{
    SetProperty(GRID_DISPID_CELLTYPE, VT_I4, nType);
}

void CSpreadSheet::SetCol(long nCol)
{
    SetProperty(GRID_DISPID_COL, VT_I4, nCol);
}

void CSpreadSheet::SetBlockEndCol(long nCol)
{
    SetProperty(GRID_DISPID_BLOCKENDCOL, VT_I4, nCol);
}

void CSpreadSheet::SetColumnOption(BOOL bFlag)
{
    SetProperty(GRID_DISPID_COLUMNOPTION, VT_BOOL, bFlag);
}

long CSpreadSheet::GetColCount()
{
    long nCount;
    GetProperty(GRID_DISPID_COLCOUNT, VT_I4, &nCount);
    return nCount;
}

void CSpreadSheet::SetColCount(long nCount)
{
    SetProperty(GRID_DISPID_COLCOUNT, VT_I4, nCount);
}

long CSpreadSheet::GetRowCount()
{
    long nCount;
    GetProperty(GRID_DISPID_ROWCOUNT, VT_I4, &nCount);
    return nCount;
}

void CSpreadSheet::SetRowCount(long nCount)
{
    SetProperty(GRID_DISPID_ROWCOUNT, VT_I4, nCount);
}

void CSpreadSheet::SetGridMode(long nMode)
{
    SetProperty(GRID_DISPID_GRIDMODE, VT_I4, nMode);
}

void CSpreadSheet::SetRow(long nRow)
{
    SetProperty(GRID_DISPID_ROW, VT_I4, nRow);
}

void CSpreadSheet::SetBlockEndRow(long nRow)
{
    SetProperty(GRID_DISPID_BLOCKENDROW, VT_I4, nRow);
}

BOOL CSpreadSheet::GetRowHidden()
{
    BOOL bHidden;
    // The VT_BOOL result is written as a full BOOL, so the receiving variable must be a BOOL and
    // not a VARIANT_BOOL.
    GetProperty(GRID_DISPID_ROWHIDDEN, VT_BOOL, &bHidden);
    return bHidden;
}

void CSpreadSheet::SetRowHidden(BOOL bHidden)
{
    SetProperty(GRID_DISPID_ROWHIDDEN, VT_BOOL, bHidden);
}

void CSpreadSheet::SetRowSelected(BOOL bSelected)
{
    SetProperty(GRID_DISPID_ROWSELECTED, VT_BOOL, bSelected);
}

void CSpreadSheet::SetCellOption(long nValue)
{
    SetProperty(GRID_DISPID_CELLOPTION, VT_I4, nValue);
}

void CSpreadSheet::SetGridOption(long nValue)
{
    SetProperty(GRID_DISPID_GRIDOPTION, VT_I4, nValue);
}

void CSpreadSheet::SetCellFormat(short nValue)
{
    SetProperty(GRID_DISPID_CELLFORMAT, VT_I2, nValue);
}

long CSpreadSheet::GetSelectedCount()
{
    long nCount;
    GetProperty(GRID_DISPID_SELECTEDCOUNT, VT_I4, &nCount);
    return nCount;
}

CString CSpreadSheet::GetText()
{
    CString strText;
    // For VT_BSTR the helper expects the address of a CString and fills it.
    GetProperty(GRID_DISPID_TEXT, VT_BSTR, &strText);
    return strText;
}

void CSpreadSheet::SetText(LPCTSTR lpszText)
{
    SetProperty(GRID_DISPID_TEXT, VT_BSTR, lpszText);
}

void CSpreadSheet::SetColWidth(long nCol, double dWidth)
{
    // The type list must match the trailing arguments in number, order and type. They are
    // variadic, so the compiler does not check them: an int passed where VTS_R8 stands would be
    // misread.
    static const BYTE parms[] = VTS_I4 VTS_R8;
    InvokeHelper(GRID_DISPID_COLWIDTH, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, parms, nCol, dWidth);
}

double CSpreadSheet::GetColContentWidth(long nCol)
{
    double dWidth;
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(GRID_DISPID_COLCONTENTWIDTH, DISPATCH_PROPERTYGET, VT_R8, &dWidth, parms, nCol);
    return dWidth;
}

double CSpreadSheet::GetRowHeight(long nRow)
{
    double dHeight;
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(GRID_DISPID_ROWHEIGHT, DISPATCH_PROPERTYGET, VT_R8, &dHeight, parms, nRow);
    return dHeight;
}

void CSpreadSheet::SetRowHeight(long nRow, double dHeight)
{
    static const BYTE parms[] = VTS_I4 VTS_R8;
    InvokeHelper(GRID_DISPID_ROWHEIGHT, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, parms, nRow, dHeight);
}

long CSpreadSheet::GetNextSelectedRow(long nAfterRow)
{
    long nRow;
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(GRID_DISPID_GETNEXTSELECTEDROW, DISPATCH_METHOD, VT_I4, &nRow, parms, nAfterRow);
    return nRow;
}

long CSpreadSheet::GetRowData(long nRow)
{
    long nValue;
    static const BYTE parms[] = VTS_I4;
    // The row travels as an argument, so this call needs no SetRow before it.
    InvokeHelper(GRID_DISPID_GETROWDATA, DISPATCH_METHOD, VT_I4, &nValue, parms, nRow);
    return nValue;
}

void CSpreadSheet::SetColData(long nCol, long nValue)
{
    static const BYTE parms[] = VTS_I4 VTS_I4;
    InvokeHelper(GRID_DISPID_SETCOLDATA, DISPATCH_METHOD, VT_EMPTY, NULL, parms, nCol, nValue);
}

void CSpreadSheet::SetRowData(long nRow, long nValue)
{
    static const BYTE parms[] = VTS_I4 VTS_I4;
    InvokeHelper(GRID_DISPID_SETROWDATA, DISPATCH_METHOD, VT_EMPTY, NULL, parms, nRow, nValue);
}

void CSpreadSheet::ClearRange(long nCol, long nRow, long nCol2, long nRow2, BOOL bFlag)
{
    // Each corner is given column first, then row. All four are longs, so a swapped pair would
    // still fit the type list.
    static const BYTE parms[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
    InvokeHelper(GRID_DISPID_CLEARRANGE, DISPATCH_METHOD, VT_EMPTY, NULL, parms, nCol, nRow, nCol2, nRow2, bFlag);
}

void CSpreadSheet::ClearSelection()
{
    InvokeHelper(GRID_DISPID_CLEARSELECTION, DISPATCH_METHOD, VT_EMPTY, NULL, (const BYTE*)VTS_NONE);
}

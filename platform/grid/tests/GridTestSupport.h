// A real grid window under a plain Win32 parent, reached as a container
// reaches it: the server through the registry, the interface through
// CTLSITE_GETDISPATCH, events through CTLSITE_FIREEVENT, calls through
// IDispatch::Invoke.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include "ListWindowFacts.h"

#include <initializer_list>
#include <string>
#include <vector>

extern const char kGridClassName[];

// One CTLSITE_FIREEVENT the parent received.
struct CGridEventRecord {
    DISPID dispid;
    std::vector<VARTYPE> types;     // left to right
    std::vector<long> values;       // left to right, as integers
};

class CGridTestWindow {
public:
    CGridTestWindow(int nWidth = 480, int nHeight = 240);
    ~CGridTestWindow();

    HWND Parent() const { return m_hParent; }
    HWND Grid() const { return m_hGrid; }
    IDispatch* Dispatch() const { return m_pDispatch; }
    const std::vector<CGridEventRecord>& Events() const { return m_events; }

    // Raw Invoke, arguments left to right; the result is left in *pResult.
    HRESULT Invoke(DISPID dispid, WORD wFlags, std::initializer_list<VARIANT> args,
                   VARIANT* pResult = nullptr, UINT* puArgErr = nullptr);

    // The operations of the grid, for tests that use them as callers do.
    void Put(DISPID dispid, std::initializer_list<VARIANT> args);
    long GetLong(DISPID dispid, std::initializer_list<VARIANT> args = {});
    double GetDouble(DISPID dispid, std::initializer_list<VARIANT> args = {});
    long CallLong(DISPID dispid, std::initializer_list<VARIANT> args);
    void Call(DISPID dispid, std::initializer_list<VARIANT> args);
    std::wstring GetText(long nCol, long nRow);
    void SetText(long nCol, long nRow, const wchar_t* pszText);

    // Runs the thread's queue until it is empty (posted input, paints).
    static void PumpMessages();

private:
    long InvokeLong(DISPID dispid, WORD wFlags, std::initializer_list<VARIANT> args);
    static LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hParent = NULL;
    HWND m_hGrid = NULL;
    IDispatch* m_pDispatch = nullptr;
    std::vector<CGridEventRecord> m_events;
};

VARIANT VLong(long n);
VARIANT VBool(bool b);
VARIANT VDouble(double d);
VARIANT VText(const wchar_t* psz);  // owns a BSTR, freed by Invoke

// The grid's DISPIDs, under the short names the tests use.
enum GridTestDispid : DISPID {
    kBlockMode = GRID_DISPID_BLOCKMODE, kCellType = GRID_DISPID_CELLTYPE, kCol = GRID_DISPID_COL,
    kBlockEndCol = GRID_DISPID_BLOCKENDCOL, kColumnOption = GRID_DISPID_COLUMNOPTION,
    kColCount = GRID_DISPID_COLCOUNT, kRowCount = GRID_DISPID_ROWCOUNT, kGridMode = GRID_DISPID_GRIDMODE,
    kRow = GRID_DISPID_ROW, kBlockEndRow = GRID_DISPID_BLOCKENDROW, kRowHidden = GRID_DISPID_ROWHIDDEN,
    kRowSelected = GRID_DISPID_ROWSELECTED, kCellOption = GRID_DISPID_CELLOPTION,
    kColWidth = GRID_DISPID_COLWIDTH, kColContentWidth = GRID_DISPID_COLCONTENTWIDTH,
    kRowHeight = GRID_DISPID_ROWHEIGHT, kNextSelectedRow = GRID_DISPID_GETNEXTSELECTEDROW,
    kGetRowData = GRID_DISPID_GETROWDATA, kSetColData = GRID_DISPID_SETCOLDATA,
    kSetRowData = GRID_DISPID_SETROWDATA, kGridOption = GRID_DISPID_GRIDOPTION,
    kCellFormat = GRID_DISPID_CELLFORMAT, kClearRange = GRID_DISPID_CLEARRANGE,
    kClearSelection = GRID_DISPID_CLEARSELECTION, kSelectedCount = GRID_DISPID_SELECTEDCOUNT,
    kText = GRID_DISPID_TEXT,
};

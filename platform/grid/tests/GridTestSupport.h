// A real grid window under a plain Win32 parent, reached as a container
// reaches it: the server through the registry, the interface through
// CTLSITE_GETDISPATCH, events through CTLSITE_FIREEVENT, calls through
// IDispatch::Invoke.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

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

// The grid's DISPIDs, as the callers use them.
enum GridDispid : DISPID {
    kBlockMode = 12, kCellType = 18, kCol = 22, kBlockEndCol = 23, kColumnOption = 25,
    kColCount = 67, kRowCount = 68, kGridMode = 76, kRow = 102, kBlockEndRow = 103,
    kRowHidden = 105, kRowSelected = 120, kCellOption = 168, kColWidth = 217,
    kColContentWidth = 218, kRowHeight = 220, kNextSelectedRow = 249, kGetRowData = 251,
    kSetColData = 262, kSetRowData = 268, kGridOption = 319, kCellFormat = 365,
    kClearRange = 464, kClearSelection = 465, kSelectedCount = 489, kText = DISPID_TEXT,
};

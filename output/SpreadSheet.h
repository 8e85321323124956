// The list view's spreadsheet grid: a thin wrapper over the grid control's
// automation interface, each member one dispatch call on the control.
//
// Model: row 0 holds the column captions, data rows are 1..GetRowCount(),
// data columns 1..GetColCount(). SetCol and SetRow make the active cell,
// which the cell operations (text, row hidden, row selected) address. A
// block runs from the active cell to the block end column and row; in block
// mode the cell settings apply to the whole block. Each data row carries a
// 32-bit row value, each column a 32-bit tag.
#pragma once

#include <afxwin.h>

class CSpreadSheet : public CWnd
{
    DECLARE_DYNCREATE(CSpreadSheet)

public:
    // Creates the grid control as a child window.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);

    // Size and layout
    long GetColCount();
    void SetColCount(long nCount);
    long GetRowCount();
    void SetRowCount(long nCount);
    void SetColWidth(long nCol, double dWidth);
    double GetColContentWidth(long nCol);
    double GetRowHeight(long nRow);
    void SetRowHeight(long nRow, double dHeight);

    // Active cell and block
    void SetCol(long nCol);
    void SetRow(long nRow);
    void SetBlockEndCol(long nCol);
    void SetBlockEndRow(long nRow);
    void SetBlockMode(BOOL bOn);

    // Cells of the active cell or the block
    CString GetText();
    void SetText(LPCTSTR lpszText);
    void SetCellType(long nType);
    void SetCellOption(long nValue);
    void SetCellFormat(short nValue);
    void ClearRange(long nCol, long nRow, long nCol2, long nRow2, BOOL bFlag);

    // Display settings of the whole grid or a column
    void SetGridOption(long nValue);
    void SetGridMode(long nMode);
    void SetColumnOption(BOOL bFlag);

    // Rows: hidden and selected state of the active row, row values, tags
    BOOL GetRowHidden();
    void SetRowHidden(BOOL bHidden);
    void SetRowSelected(BOOL bSelected);
    long GetSelectedCount();
    long GetNextSelectedRow(long nAfterRow);
    void ClearSelection();
    long GetRowData(long nRow);
    void SetRowData(long nRow, long nValue);
    void SetColData(long nCol, long nValue);
};

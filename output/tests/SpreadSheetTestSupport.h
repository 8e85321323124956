// A real grid control created through CSpreadSheet::Create in a top-level
// CWnd whose event sink map takes the grid's mouse-up events.
#pragma once

#include "SpreadSheet.h"

#include <afxdisp.h>

#include <gtest/gtest.h>

#include <vector>

struct CMouseUp
{
    short nButton, nShift;
    long x, y;
};

class CGridHostWnd : public CWnd
{
public:
    std::vector<CMouseUp> m_mouseUps;

protected:
    void OnMouseUpGrid(short nButton, short nShift, long x, long y);
    DECLARE_EVENTSINK_MAP()
};

class SpreadSheetTest : public ::testing::Test
{
protected:
    enum { kGridId = 1000 };

    void SetUp() override;
    void TearDown() override;

    // rows x cols of texts "r<row>c<col>".
    void Fill(long nRows, long nCols);
    CString TextAt(long nCol, long nRow);
    void SetTextAt(long nCol, long nRow, LPCTSTR lpszText);
    void Hide(long nRow, BOOL bHidden = TRUE);
    void Select(long nRow);
    // The selection as the outputs walk it.
    std::vector<long> SelectedRows();

    // Client point in the middle of a shown row, the grid scrolled to the top.
    CPoint RowPoint(long nRow);
    void Click(long nRow, WPARAM nKeys = 0);

    CGridHostWnd m_host;
    CSpreadSheet m_grid;
};

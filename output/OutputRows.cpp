/*
 * Collects the rows to output by walking either the selection or all data rows, and tests each for
 * being hidden, which moves the grid's active row.
 */
#include "OutputRows.h"

namespace {

const long kNoMoreSelected = -1;    // GetNextSelectedRow after the last selected row

BOOL IsRowShown(CSpreadSheet& grid, long nRow)
{
    grid.SetRow(nRow);
    return !grid.GetRowHidden();
}

} // namespace

COutputRows GetOutputRows(CSpreadSheet& grid)
{
    COutputRows rows;
    // Decided before hidden rows are dropped, so a wholly hidden selection gives an empty list,
    // not all rows.
    rows.m_bFromSelection = grid.GetSelectedCount() != 0;
    if (rows.m_bFromSelection) {
        for (long nRow = grid.GetNextSelectedRow(0); nRow != kNoMoreSelected;
             nRow = grid.GetNextSelectedRow(nRow))
            if (IsRowShown(grid, nRow))
                rows.m_rows.push_back(nRow);
    } else {
        const long nRowCount = grid.GetRowCount();
        for (long nRow = 1; nRow <= nRowCount; ++nRow)
            if (IsRowShown(grid, nRow))
                rows.m_rows.push_back(nRow);
    }
    return rows;
}

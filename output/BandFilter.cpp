#include "BandFilter.h"

void ApplyBandChecks(CSpreadSheet& grid, const CStringArray& bandNames, const CByteArray& checks,
                     CByteArray& applied, const RowHasRecord& hasRecord)
{
    if (applied.IsEmpty())
        applied.Copy(checks);
    for (int i = 0; i < checks.GetSize(); ++i) {
        // A band that the last load did not name has no rows to move.
        if (i >= applied.GetSize() || i >= bandNames.GetSize() || checks[i] == applied[i])
            continue;
        SetBandRowsHidden(grid, bandNames[i], checks[i] == 0, hasRecord);
    }
    applied.Copy(checks);
}

void SetBandRowsHidden(CSpreadSheet& grid, const CString& strBand, BOOL bHidden, const RowHasRecord& hasRecord)
{
    grid.SetCol(kBandColumn);
    const long nRows = grid.GetRowCount();
    for (long nRow = 1; nRow <= nRows; ++nRow) {
        grid.SetRow(nRow);
        if (grid.GetText().CompareNoCase(strBand) == 0 && hasRecord(nRow))
            grid.SetRowHidden(bHidden);
    }
}

void SelectAllRows(CSpreadSheet& grid, const RowHasRecord& hasRecord)
{
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    const long nRows = grid.GetRowCount();
    for (long nRow = 1; nRow <= nRows; ++nRow) {
        if (!hasRecord(nRow))
            continue;
        grid.SetRow(nRow);
        grid.SetRowSelected(TRUE);
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.InvalidateRect(NULL, TRUE);
}

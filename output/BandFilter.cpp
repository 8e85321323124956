#include "BandFilter.h"

#include "CheckComboBox.h"
#include "ItemText.h"

namespace {

// The band list's item for strBand, or -1. Most cells are spelled as their
// item, and comparing bytes is many times quicker than comparing in the
// locale: the items are distinct in the locale, so either finds the same one.
int FindBand(const CStringArray& bandNames, const CString& strBand)
{
    for (int i = 0; i < bandNames.GetSize(); ++i) {
        if (bandNames[i] == strBand)
            return i;
    }
    for (int i = 0; i < bandNames.GetSize(); ++i) {
        if (IsSameItemText(bandNames[i], strBand))
            return i;
    }
    return -1;
}

bool IsChanged(int nBand, const CByteArray& checks, const CByteArray& applied)
{
    // With checks {1, 0} and applied {1, 1}, band 1 has changed and band 0 has not. An unknown
    // band (-1) or an index past either array counts as unchanged.
    return nBand != -1 && nBand < checks.GetSize() && nBand < applied.GetSize() && checks[nBand] != applied[nBand];
}

bool IsChecked(int nBand, const CByteArray& checks)
{
    return nBand != -1 && nBand < checks.GetSize() && checks[nBand] != 0;
}

// A row listed under several bands: moved when one of them changed, and
// shown while any of them is checked.
void ApplyToListedBands(CSpreadSheet& grid, const CString& strCell, const CStringArray& bandNames,
                        const CByteArray& checks, const CByteArray& applied)
{
    CStringArray bands;
    SplitList(strCell, bands);
    bool bChanged = false;
    bool bChecked = false;
    for (int i = 0; i < bands.GetSize(); ++i) {
        const int nBand = FindBand(bandNames, bands[i]);
        bChanged = bChanged || IsChanged(nBand, checks, applied);
        bChecked = bChecked || IsChecked(nBand, checks);
    }
    // If a row lists 2m and 70cm and 2m gets unchecked while 70cm stays checked, both flags are
    // true and the row stays shown. Without a change the row keeps its present state.
    if (bChanged)
        grid.SetRowHidden(!bChecked);
}

} // namespace

void ApplyBandChecks(CSpreadSheet& grid, const CStringArray& bandNames, const CByteArray& checks,
                     CByteArray& applied)
{
    // Copying here makes the arrays equal, so the loop finds no change and no row moves.
    if (applied.IsEmpty())
        applied.Copy(checks);
    const CString strSeparator = GetListSeparator();
    grid.SetCol(kBandColumn);
    const long nRows = grid.GetRowCount();
    for (long nRow = 1; nRow <= nRows; ++nRow) {
        grid.SetRow(nRow);
        const CString strCell = grid.GetText();
        if (strCell.Find(strSeparator) != -1) {
            ApplyToListedBands(grid, strCell, bandNames, checks, applied);
            continue;
        }
        const int nBand = FindBand(bandNames, strCell);
        if (IsChanged(nBand, checks, applied))
            grid.SetRowHidden(!IsChecked(nBand, checks));
    }
    // This waits until the loop is over because each row is compared with the old checks.
    applied.Copy(checks);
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
    // Turning redrawing back on doesn't paint what changed meanwhile, hence the invalidation after
    // it.
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.InvalidateRect(NULL, TRUE);
}

// The band filter and the row selection on the list's grid: rows follow the
// checks of their band in the band list, and Select All marks every row.
// Rows that lead to no record are never selected, so that nothing handed on
// can come from them; the filter moves them by their band like any other
// (rows a load never reached are blank and belong to no band).
#pragma once

#include "SpreadSheet.h"

#include <functional>

// Whether a grid row leads to a record.
typedef std::function<bool(long nRow)> RowHasRecord;

// Grid column 1 holds each row's band.
const long kBandColumn = 1;

// Hides the rows of every band whose check went from checked to unchecked
// since the checks in applied, shows the rows of every band that went the
// other way, and makes applied equal to checks. Band i is bandNames[i]; a
// row belongs to it when its band cell is the same item text as that name
// (ItemText.h): the band list keeps one item for "2M" and "2m", or for
// "Été" and "été". A band cell that holds the list separator was offered to the
// band list as its pieces: the row belongs to each of them and is shown
// while any of them is checked. An empty applied counts as no change.
void ApplyBandChecks(CSpreadSheet& grid, const CStringArray& bandNames, const CByteArray& checks,
                     CByteArray& applied);

// Marks every row selected (hidden ones too: the outputs skip those) with
// the grid's redrawing switched off, and repaints the grid once.
void SelectAllRows(CSpreadSheet& grid, const RowHasRecord& hasRecord);

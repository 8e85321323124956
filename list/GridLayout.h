// The grid's columns as the layout sets them up: column 1 holds the band;
// columns 2 to 12 are captioned by the string column + GRID_CAPTION_ID_BASE,
// which is also the column's tag.
#pragma once

#include "resource.h"

#define GRID_COLUMN_COUNT       12
#define GRID_CAPTION_ID_BASE    (IDS_COL_OUTPUT_FREQ - 2)

// Cell settings of a column's data rows.
enum GridCells { gridCellsPlain, gridCellsFrequency, gridCellsNumber };

struct GridColumn
{
    unsigned nCaptionId;
    bool bSource;           // a name and comment source: marked caption, listed in both source lists
    GridCells nCells;

    long Column() const { return (long)(nCaptionId - GRID_CAPTION_ID_BASE); }
};

inline constexpr GridColumn kGridColumns[] = {
    { IDS_COL_OUTPUT_FREQ, false, gridCellsFrequency },
    { IDS_COL_INPUT_FREQ, false, gridCellsNumber },
    { IDS_COL_OFFSET_DIR, false, gridCellsPlain },
    { IDS_COL_CALLSIGN, true, gridCellsPlain },
    { IDS_COL_CTCSS, false, gridCellsNumber },
    { IDS_COL_DCS, false, gridCellsNumber },
    { IDS_COL_CITY, true, gridCellsPlain },
    { IDS_COL_STATE, true, gridCellsPlain },
    { IDS_COL_REGION, true, gridCellsPlain },
    { IDS_COL_NOTES, true, gridCellsPlain },
    { IDS_COL_SPONSOR, true, gridCellsPlain },
};

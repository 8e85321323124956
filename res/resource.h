// Resource and control identifiers of the Trekora list module.
#pragma once

#define IDR_TREKORA_MENU        1000    // frame menu, named to the host by id
#define IDD_DBREADER_FORM       101     // the list view's form
#define IDD_BAND_BAR            103     // dialog bar with the band combo box

#define IDS_TREKORA_DOCSTRINGS  139
#define IDS_TOGGLE_DIALOG_BAR   140
#define IDS_COL_OUTPUT_FREQ     141     // grid captions 141-151, column = id - 139
#define IDS_COL_INPUT_FREQ      142
#define IDS_COL_OFFSET_DIR      143
#define IDS_COL_CALLSIGN        144
#define IDS_COL_CTCSS           145
#define IDS_COL_DCS             146
#define IDS_COL_CITY            147
#define IDS_COL_STATE           148
#define IDS_COL_REGION          149
#define IDS_COL_NOTES           150
#define IDS_COL_SPONSOR         151

// The form's control ids are known to the host and the tests as well.
#include "ListWindowFacts.h"

// Class name of the grid control's window: its CLSID in registry form.
#define GRID_CONTROL_CLASS      "{7114683A-020D-4D16-80FD-6ACE384B66DF}"

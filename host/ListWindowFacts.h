// What the Trekora list module, the host that drives it and their tests all
// rely on: where the list window finds its list and keeps its choices, the
// ids of its form's controls, the grid control's automation members, and the
// question the list window answers about the list it loaded.
#pragma once

// Registry, under HKEY_CURRENT_USER: the key the Trekora installer writes.
#define TREKORA_INSTALL_KEY         "Software\\VB and VBA Program Settings\\Trekora\\Install"
#define TREKORA_APPPATH_VALUE       "AppPath"

// The files Trekora leaves in its folder.
#define TREKORA_LIST_FILE           "~result.mdb"
#define TREKORA_SELECT_FILE         "~select.txt"

// The settings component keeps each section in a key of its own under its
// root; the list window's choices are its section "TrekoraConverter".
#define SETTINGS_ROOT_KEY           "Software\\Vorn\\Settings"
#define TREKORA_SETTINGS_SECTION    "TrekoraConverter"
#define TREKORA_SETTINGS_KEY        SETTINGS_ROOT_KEY "\\" TREKORA_SETTINGS_SECTION

// Controls of the list view's form (dialog template 101).
#define IDC_GRID                1000
#define IDC_BANDS_LABEL         1001
#define IDC_MODULES             1002
#define IDC_MODULES_LABEL       1003
#define IDC_CREATE              1004
#define IDC_NAME_SOURCE         1005
#define IDC_COMMENT_SOURCE      1006
#define IDC_BANDS               1007
#define IDC_NAME_LABEL          1008
#define IDC_COMMENT_LABEL       1009
#define IDC_SELECT_ALL          1010
#define IDC_UNSELECT_ALL        1011
#define IDC_NO_LIST             1012    // in the grid's place while no list is loaded (made by the view)

// What a user is told when an output has nothing to hand over: Create with
// no shown row to store (no document is made), and a paste into a radio
// document of a clipboard without rows (the host's status bar says it too,
// after "Paste stored nothing in <document>: ").
#define TREKORA_NOTHING_TO_CREATE_TEXT \
    "Create made no document: there is no shown row to store. Tick a band under \"Selected bands\" to show its rows."
#define HOST_PASTE_NO_ROWS_REASON   "the clipboard holds no rows."

// Sent to the list view (the frame's pane, AFX_IDW_PANE_FIRST), wParam 0,
// lParam 0: how its last load of the list ended, a TrekoraListState. A
// caller learns the outcome from it, not from the texts of the boxes that
// told the user.
#define WM_TREKORA_GETLISTSTATE     (WM_APP + 0x301)

#ifndef RC_INVOKED

enum TrekoraListState
{
    trekoraListNotFound = 1,    // no folder taken from the registry, or no list file in it
    trekoraListUnreadable,      // the list could not be opened or counted; nothing was loaded
    trekoraListPartlyRead,      // the reading stopped at a row the driver or a component failed on
    trekoraListLoaded,          // every counted row read (rows it could not convert were told)
};

// The grid control's automation members (DISPIDs), as the list's grid
// operations call them.
enum GridDispid
{
    GRID_DISPID_BLOCKMODE = 12,
    GRID_DISPID_CELLTYPE = 18,
    GRID_DISPID_COL = 22,
    GRID_DISPID_BLOCKENDCOL = 23,
    GRID_DISPID_COLUMNOPTION = 25,
    GRID_DISPID_COLCOUNT = 67,
    GRID_DISPID_ROWCOUNT = 68,
    GRID_DISPID_GRIDMODE = 76,
    GRID_DISPID_ROW = 102,
    GRID_DISPID_BLOCKENDROW = 103,
    GRID_DISPID_ROWHIDDEN = 105,
    GRID_DISPID_ROWSELECTED = 120,
    GRID_DISPID_CELLOPTION = 168,
    GRID_DISPID_COLWIDTH = 217,
    GRID_DISPID_COLCONTENTWIDTH = 218,
    GRID_DISPID_ROWHEIGHT = 220,
    GRID_DISPID_GETNEXTSELECTEDROW = 249,
    GRID_DISPID_GETROWDATA = 251,
    GRID_DISPID_SETCOLDATA = 262,
    GRID_DISPID_SETROWDATA = 268,
    GRID_DISPID_GRIDOPTION = 319,
    GRID_DISPID_CELLFORMAT = 365,
    GRID_DISPID_CLEARRANGE = 464,
    GRID_DISPID_CLEARSELECTION = 465,
    GRID_DISPID_SELECTEDCOUNT = 489,
    GRID_DISPID_TEXT = -517,    // DISPID_TEXT, the stock text property
};

// GetNextSelectedRow's answer when no selected row follows.
const long GRID_NO_MORE_SELECTED = -1;

#endif // RC_INVOKED

// Standard command, window and string identifiers of the MFC layer. Usable
// from resource scripts as well as from C++.
#pragma once

#ifdef RC_INVOKED
#include <winresrc.h>
#endif

#ifndef IDC_STATIC
// The same number can stand on several controls of one dialog, so it suits labels and frames that
// no code looks up. The guard lets a definition from winresrc.h stand.
#define IDC_STATIC (-1)
#endif
// Zero is also the id that a menu separator has, so no command may take this number.
#define ID_SEPARATOR                    0
// Resources are looked up by type and number together, so this one number can name a menu, an
// icon, an accelerator table and a string without a clash.
#define IDR_MAINFRAME                   128

// Application strings
#define AFX_IDS_APP_TITLE               0xE000
#define AFX_IDS_IDLEMESSAGE             0xE001
#define AFX_IDS_HELPMODEMESSAGE         0xE002
#define AFX_IDS_APP_TITLE_EMBEDDING     0xE003
#define AFX_IDS_COMPANY_NAME            0xE004
#define AFX_IDS_UNTITLED                0xF000

// Standard icons
#define AFX_IDI_STD_MDIFRAME            1
#define AFX_IDI_STD_FRAME               2

// File commands
#define ID_FILE_NEW                     0xE100
#define ID_FILE_OPEN                    0xE101
#define ID_FILE_CLOSE                   0xE102
#define ID_FILE_SAVE                    0xE103
#define ID_FILE_SAVE_AS                 0xE104
#define ID_FILE_PAGE_SETUP              0xE105
#define ID_FILE_PRINT_SETUP             0xE106
#define ID_FILE_PRINT                   0xE107
#define ID_FILE_PRINT_DIRECT            0xE108
#define ID_FILE_PRINT_PREVIEW           0xE109
#define ID_FILE_UPDATE                  0xE10A
#define ID_FILE_SAVE_COPY_AS            0xE10B
#define ID_FILE_SEND_MAIL               0xE10C
// The first id and the first file share 0xE110, so an id minus ID_FILE_MRU_FIRST gives a
// zero-based place in the list: ID_FILE_MRU_FILE3 is 0xE112, place 2. The range up to 0xE11F has
// room for 16 files.
#define ID_FILE_MRU_FIRST               0xE110
#define ID_FILE_MRU_FILE1               0xE110
#define ID_FILE_MRU_FILE2               0xE111
#define ID_FILE_MRU_FILE3               0xE112
#define ID_FILE_MRU_FILE4               0xE113
#define ID_FILE_MRU_LAST                0xE11F

// Edit commands
#define ID_EDIT_CLEAR                   0xE120
#define ID_EDIT_CLEAR_ALL               0xE121
#define ID_EDIT_COPY                    0xE122
#define ID_EDIT_CUT                     0xE123
#define ID_EDIT_FIND                    0xE124
#define ID_EDIT_PASTE                   0xE125
#define ID_EDIT_PASTE_LINK              0xE126
#define ID_EDIT_PASTE_SPECIAL           0xE127
#define ID_EDIT_REPEAT                  0xE128
#define ID_EDIT_REPLACE                 0xE129
#define ID_EDIT_SELECT_ALL              0xE12A
#define ID_EDIT_UNDO                    0xE12B
#define ID_EDIT_REDO                    0xE12C

// Window commands
#define AFX_IDM_WINDOW_FIRST            0xE130
#define ID_WINDOW_NEW                   0xE130
#define ID_WINDOW_ARRANGE               0xE131
#define ID_WINDOW_CASCADE               0xE132
#define ID_WINDOW_TILE_HORZ             0xE133
#define ID_WINDOW_TILE_VERT             0xE134
#define ID_WINDOW_SPLIT                 0xE135
#define AFX_IDM_WINDOW_LAST             0xE13F
// Child windows of an MDI frame are numbered upward from here. A command id has 16 bits, so 0xFF00
// to 0xFFFF leaves 256 numbers, and other commands have to stay below them.
#define AFX_IDM_FIRST_MDICHILD          0xFF00

// Application and help commands
#define ID_APP_ABOUT                    0xE140
#define ID_APP_EXIT                     0xE141
#define ID_HELP_INDEX                   0xE142
#define ID_HELP_FINDER                  0xE143
#define ID_HELP_USING                   0xE144
#define ID_CONTEXT_HELP                 0xE145
#define ID_HELP                         0xE146
#define ID_DEFAULT_HELP                 0xE147
#define ID_NEXT_PANE                    0xE150
#define ID_PREV_PANE                    0xE151

// View commands and control bars
#define ID_VIEW_TOOLBAR                 0xE800
#define ID_VIEW_STATUS_BAR              0xE801
#define AFX_IDW_CONTROLBAR_FIRST        0xE800
#define AFX_IDW_TOOLBAR                 0xE800
#define AFX_IDW_STATUS_BAR              0xE801
#define AFX_IDW_PREVIEW_BAR             0xE802
#define AFX_IDW_CONTROLBAR_LAST         0xE8FF

// Pane identifiers of frames
#define AFX_IDW_PANE_FIRST              0xE900
#define AFX_IDW_PANE_LAST               0xE9FF
// The two scroll bar series start 16 apart, so a frame can number 16 horizontal bars before it
// runs into the vertical ones, and 16 vertical ones before the size box at 0xEA20.
#define AFX_IDW_HSCROLL_FIRST           0xEA00
#define AFX_IDW_VSCROLL_FIRST           0xEA10
#define AFX_IDW_SIZE_BOX                0xEA20
// Lies outside AFX_IDW_PANE_FIRST to AFX_IDW_PANE_LAST, so a window given this id no longer counts
// as a pane by its number.
#define AFX_IDW_PANE_SAVE               0xEA21

// Standard dialogs: an application's own template of the same id, found
// first on the resource chain, replaces the layer's built-in one.
#define AFX_IDD_NEWTYPEDLG              30721
// Control ids need to be unique just within their dialog. A template that replaces the built-in
// one has to keep this number on its list box for code that looks the control up by id.
#define AFX_IDC_LISTBOX                 100

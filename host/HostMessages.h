// Window messages between the plug-in and the host application.
#pragma once

// To the host's main frame (SendMessage, result ignored).
#define WM_HOST_CLOSING         0x80C8  // a plug-in frame got WM_CLOSE; wParam 0, lParam 0
// WM_MDISETMENU (0x230) also goes to the main frame, with wParam the id of the
// plug-in's menu resource instead of a menu handle:
#define HOST_PLUGIN_MENU_ID     1000

// To a radio document's view.
#define WM_HOST_GETCAPACITY     0x801A  // wParam 1, lParam 1; returns memories allowed, -1 = no limit
#define WM_HOST_CHECKFREQUENCY  0x80C9  // wParam 1, lParam receive frequency in Hz; nonzero = accepted
#define WM_HOST_SETMEMORY       0x8027  // wParam memory number from 1, lParam StdMemory*; copied during the call

#define HOST_CAPACITY_UNLIMITED (-1)

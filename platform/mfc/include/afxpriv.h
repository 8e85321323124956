// Private messages of the frame, view and control bar classes.
#pragma once
#include "afxwin.h"

#define WM_QUERYAFXWNDPROC      0x0360  // answered 1 by every window with a permanent CWnd
#define WM_SIZEPARENT           0x0361
#define WM_SETMESSAGESTRING     0x0362
#define WM_IDLEUPDATECMDUI      0x0363  // wParam TRUE: disable commands without a handler
#define WM_INITIALUPDATE        0x0364
#define WM_COMMANDHELP          0x0365
#define WM_HELPHITTEST          0x0366
#define WM_EXITHELPMODE         0x0367
#define WM_RECALCPARENT         0x0368
#define WM_SIZECHILD            0x0369
#define WM_KICKIDLE             0x036A
#define WM_QUERYCENTERWND       0x036B
#define WM_DISABLEMODAL         0x036C
#define WM_FLOATSTATUS          0x036D
#define WM_ACTIVATETOPLEVEL     0x036E

// The scripted demo, done as a user would do it with the list window's
// controls and the host's menu commands:
// - opens the Trekora list;
// - for every model chooses it in Modules, presses Create and saves the new
//   document as <folder>\<model document name>.csv;
// - opens "Selected bands", unchecks two bands (a list of one or two bands
//   keeps one checked) and takes a picture of the list window with the list
//   open (<folder>\TrekoraList.png);
// - copies the visible rows (Edit > Copy), pastes them into a new document of
//   the model without a memory limit (Edit > Paste), saves it as
//   <folder>\<document name>-pasted.csv and takes its picture
//   (<folder>\RadioDocument.png).
// Message boxes that come up meanwhile are answered with their default
// button and logged. What happened goes to <folder>\demo.log. Returns the
// process exit code: 0 when every step worked, otherwise the DemoStep value
// of the first step that failed.
#pragma once

#include <afxwin.h>
#include "ListDriver.h"

class CRadioDoc;
class CRadioTemplate;
class CVornHostApp;

enum DemoStep
{
    DEMO_OK = 0,
    DEMO_OPEN_LIST = 2,
    DEMO_CREATE = 3,
    DEMO_SAVE = 4,
    DEMO_PICTURE = 5,
    DEMO_UNCHECK_BANDS = 6,
    DEMO_COPY = 7,
    DEMO_PASTE = 8,
};

int RunDemo(CVornHostApp* pApp, const CString& strFolder);

// The template of the model without a memory limit, or NULL.
CRadioTemplate* UnlimitedTemplate(CVornHostApp* pApp);
// How many rows the row clipboard holds.
int ClipboardRowCount();

// Saves a window as a PNG picture, with the pop-up windows of this thread
// that lie over it (an open drop-down list, a message box), as drawn in the
// windows' own device contexts.
BOOL SaveWindowPicture(HWND hWnd, LPCTSTR lpszPathName);

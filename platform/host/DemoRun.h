// The scripted demo: opens the Trekora list, creates a radio document of
// every model from it (as a user choosing the model and pressing Create),
// saves each as <folder>\<model document name>.csv, takes a screenshot
// <folder>\VornHost.bmp and writes <folder>\demo.log. Message boxes that come
// up meanwhile are answered with their default button and logged. Returns
// the process exit code: 0 when every step worked.
#pragma once

#include <afxwin.h>

class CVornHostApp;

int RunDemo(CVornHostApp* pApp, const CString& strFolder);

// Saves what the screen shows of a window as a 24-bit BMP file.
BOOL SaveWindowScreenshot(HWND hWnd, LPCTSTR lpszPathName);

// Resources of the test extension DLL.
#pragma once

#define IDD_TEST_FORM           3001    // a child form with a control, a combo box and a button
#define IDD_TEST_POPUP_FORM     3002    // a form whose template is a popup with a caption
#define IDR_HANDHELD            3100    // document strings and menu of a template
#define IDR_MOBILE              3101    // document strings of a second template
#define IDR_MAINFRAME_TEST      3200    // the main frame's title and menu

#define IDC_TEST_CONTROL        1000
#define IDC_TEST_COMBO          1001
#define IDC_TEST_BUTTON         1002

// The test control's class: its CLSID in braces.
#define TEST_CONTROL_CLASS      "{5B2D9C1E-7F43-4E1A-9A6B-3C8D0E2F4A17}"

#ifndef RC_INVOKED
// The DLL's instance; calling it keeps the DLL linked into a test.
extern "C" __declspec(dllimport) HINSTANCE TestExtInstance();
#endif

// How the host opens the plug-in's list window: the frame object through its
// run-time class, its window through the module's exported Create1.
#pragma once

#include <afxwin.h>

// The list frame as an MDI child of pMainFrame, or NULL when the loaded
// module does not offer it or its window cannot be created (such a frame
// deletes itself).
CMDIChildWnd* CreatePluginListFrame(HMODULE hPlugin, CMDIFrameWnd* pMainFrame);

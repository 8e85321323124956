// A small MDI host for driving the plug-in module as the host application
// does: an MFC application with an MDI main frame that records the
// notifications plug-in frames send it.
#pragma once

#include <afxwin.h>
#include <string>
#include <vector>

#include "DBReaderView.h"
#include "ListViewProbe.h"
#include "TrekoraFrame.h"
#include "TestFixtures.h"

#include "TestHost.rh"

struct HostNotification
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    BOOL bProbeAlive;   // whether the watched window still existed
};

class CTestMainFrame : public CMDIFrameWnd
{
public:
    std::vector<HostNotification> m_notifications;
    HWND m_hWndProbe = NULL;

    int Count(UINT message) const;
    void Clear() { m_notifications.clear(); }

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};

class CTestHostApp : public CWinApp
{
public:
    int m_nAppCommands = 0;

protected:
    afx_msg void OnHostAppCommand() { ++m_nAppCommands; }
    DECLARE_MESSAGE_MAP()
};

extern CTestHostApp theApp;
CTestMainFrame* MainFrame();

// Creates the list frame as the host does: loads the module, creates the
// frame through its run-time class, then Create1 as a child of the main
// frame. NULL when Create1 fails. The tests read the view's windows, and
// through CListViewProbe what none shows; the module's code is not linked in.
CTrekoraFrame* OpenListFrame();
// The frame's list view.
CDBReaderView* ListView(CTrekoraFrame* pFrame);
// Closes a frame the way its system menu does (WM_CLOSE).
void CloseFrame(CTrekoraFrame* pFrame);
// Handles every message waiting in the thread's queue.
void PumpMessages();

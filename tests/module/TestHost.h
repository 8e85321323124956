// A small MDI host for driving the plug-in module as the host application
// does: an MFC application with an MDI main frame that records the
// notifications plug-in frames send it, plus helpers for the registry, list
// folders and message boxes of the tests.
#pragma once

#include <afxwin.h>
#include <string>
#include <vector>

#include "DBReaderView.h"
#include "TrekoraFrame.h"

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
// frame. NULL when Create1 fails. The tests read the frame's and the view's
// state through their declarations; the module's code is not linked in.
CTrekoraFrame* OpenListFrame();
// The frame's list view.
CDBReaderView* ListView(CTrekoraFrame* pFrame);
// Closes a frame the way its system menu does (WM_CLOSE).
void CloseFrame(CTrekoraFrame* pFrame);
// Handles every message waiting in the thread's queue.
void PumpMessages();

// Saves a registry key's values on construction and puts them back on
// destruction (the key is deleted again when it did not exist).
class CSavedRegistryKey
{
public:
    CSavedRegistryKey(HKEY hRoot, const char* lpszKey);
    ~CSavedRegistryKey();
    void DeleteKey();
    void SetString(const char* lpszValue, const std::string& strData);
    void SetRaw(const char* lpszValue, DWORD dwType, const void* pData, DWORD cbData);
    void DeleteValue(const char* lpszValue);
    bool Exists() const;

private:
    struct Value { std::string name; DWORD type; std::vector<BYTE> data; };
    HKEY m_hRoot;
    std::string m_strKey;
    bool m_bExisted;
    std::vector<Value> m_values;
};

// A folder of its own under the temporary folder, removed with its files.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_strPath; }
    // Writes a file of the folder and gives it a modification time.
    void WriteFile(const char* lpszName, const FILETIME& ftWrite);

private:
    std::string m_strPath;
    std::vector<std::string> m_files;
};

FILETIME FileTimeFromUnix(time_t t);

// Answers every message box that opens on this thread with its first
// button, and keeps each box's caption and text.
class CMessageBoxAnswerer
{
public:
    struct Box { std::string caption; std::string text; };
    CMessageBoxAnswerer();
    ~CMessageBoxAnswerer();
    std::vector<Box> m_boxes;

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    HHOOK m_hHook;
};

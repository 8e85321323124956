// The host application: radio model templates, the main frame and, for
// scripted runs, the demo mode ("/demo <folder> [/plugin <dll>]") and the
// export mode ("/export <folder> <model> <file> ...", ExportRun.h);
// "/trekora" opens the Trekora list window at the start.
#pragma once

#include <afxwin.h>
#include "ExportRun.h"

class CMainFrame;
class CRadioTemplate;

class CVornHostApp : public CWinApp
{
public:
    CVornHostApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    CMainFrame* GetMainFrame() const;
    // The template of a model, by its name (fileNewName); NULL when unknown.
    CRadioTemplate* FindTemplate(LPCTSTR lpszModelName) const;

    CString m_strDemoFolder;    // set by /demo: run the scripted demo into this folder
    CString m_strPluginPath;    // set by /plugin: the plug-in module to load
    BOOL m_bOpenList;           // set by /trekora: open the list window at the start
    BOOL m_bExport;             // set by /export: export a list into m_export.strFile
    CExportRequest m_export;
    int m_nExitCode;

protected:
    void ParseHostCommandLine();
    void AddRadioTemplates();

    DECLARE_MESSAGE_MAP()
};

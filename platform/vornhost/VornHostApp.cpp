#include "VornHostApp.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "RadioView.h"
#include "DemoRun.h"
#include "ExportJournal.h"
#include "resource.h"

#include <afxdisp.h>
#include <commctrl.h>
#include <shellapi.h>

namespace {

// Exit code of a host that could not open its main window.
const int kNoMainWindowExitCode = 9;
const char kNoDisplayText[] =
    "Vorn Radio Programmer cannot start: there is no display to show its windows on. "
    "Start it on a desktop (under Wine, with DISPLAY naming a running X server).";
const char kNoMainWindowText[] = "Vorn Radio Programmer cannot start: its main window could not be created.";

// Whether this desktop takes windows at all: without a display not even a
// plain hidden window can be made.
bool CanCreateWindows()
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    if (hWnd == NULL)
        return false;
    ::DestroyWindow(hWnd);
    return true;
}

// Told on standard error, where a user started the host from a terminal, and
// in a box, which cannot open when the display is what is missing.
void ReportStartupFailure(LPCTSTR lpszText)
{
    WriteStandardLine(STD_ERROR_HANDLE, lpszText);
    AfxMessageBox(lpszText, MB_OK | MB_ICONSTOP);
}

} // namespace

BEGIN_MESSAGE_MAP(CVornHostApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CVornHostApp::CVornHostApp()
    : CWinApp("Vorn Radio Programmer"), m_bOpenList(FALSE), m_bExport(FALSE), m_nExitCode(0)
{
}

// Switches are case-insensitive; /demo, /plugin, /bands, /name and /comment
// take the argument after them, /export the folder, the model and the file
// as far as they are given (an argument that starts with "/" is a switch).
void CVornHostApp::ParseHostCommandLine()
{
    int nArgs = 0;
    LPWSTR* ppszArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    if (ppszArgs == NULL)
        return;
    for (int i = 1; i < nArgs; ++i)
    {
        CString strSwitch(ppszArgs[i]), strValue(i + 1 < nArgs ? ppszArgs[i + 1] : L"");
        if (strSwitch.CompareNoCase("/trekora") == 0)
            m_bOpenList = TRUE;
        else if (strSwitch.CompareNoCase("/export") == 0)
        {
            m_bExport = TRUE;
            // The folder and the file keep every letter given; the model is
            // one of the host's ANSI names.
            std::wstring strModel;
            for (std::wstring* pstrArg : { &m_export.strFolder, &strModel, &m_export.strFile })
                if (i + 1 < nArgs && ppszArgs[i + 1][0] != L'/')
                    *pstrArg = ppszArgs[++i];
            m_export.strModel = CString(strModel.c_str());
        }
        else if (i + 1 == nArgs)
            break;
        else if (strSwitch.CompareNoCase("/demo") == 0)
            m_strDemoFolder = strValue, ++i;
        else if (strSwitch.CompareNoCase("/plugin") == 0)
            m_strPluginPath = strValue, ++i;
        else if (strSwitch.CompareNoCase("/bands") == 0)
            m_export.bBands = TRUE, m_export.strBands = strValue, ++i;
        else if (strSwitch.CompareNoCase("/name") == 0)
            m_export.strName = strValue, ++i;
        else if (strSwitch.CompareNoCase("/comment") == 0)
            m_export.strComment = strValue, ++i;
    }
    ::LocalFree(ppszArgs);
}

void CVornHostApp::AddRadioTemplates()
{
    for (int i = 0; i < GetRadioModelCount(); ++i)
        AddDocTemplate(new CRadioTemplate(i, RUNTIME_CLASS(CRadioDoc), RUNTIME_CLASS(CMDIChildWnd),
                                          RUNTIME_CLASS(CRadioView)));
}

BOOL CVornHostApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    ::InitCommonControlsEx(&icc);
    AfxOleInit();
    // Plug-in forms hold ActiveX controls (the list's grid).
    AfxEnableControlContainer();
    ParseHostCommandLine();
    // Before anything reads the settings an export killed midway left changed.
    RepairAbandonedExport();
    AddRadioTemplates();

    CMainFrame* pMainFrame = new CMainFrame;
    if (!m_strPluginPath.IsEmpty())
        pMainFrame->m_strPluginPath = m_strPluginPath;
    // A frame that fails to load has deleted itself.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME))
    {
        ReportStartupFailure(CanCreateWindows() ? kNoMainWindowText : kNoDisplayText);
        m_nExitCode = kNoMainWindowExitCode;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    BOOL bScripted = !m_strDemoFolder.IsEmpty() || m_bExport;
    // The export shows nothing of its own: a hidden frame and its children
    // paint nothing, which is a good part of an export's time. The demo's
    // pictures need the windows drawn.
    pMainFrame->ShowWindow(m_bExport ? SW_HIDE : bScripted ? SW_SHOWNORMAL : m_nCmdShow);
    pMainFrame->UpdateWindow();
    if (bScripted)
    {
        m_nExitCode = m_bExport ? RunExport(this, m_export) : RunDemo(this, m_strDemoFolder);
        pMainFrame->PostMessage(WM_CLOSE);
    }
    else if (m_bOpenList)
        pMainFrame->PostMessage(WM_COMMAND, ID_TREKORA_OPEN);
    return TRUE;
}

int CVornHostApp::ExitInstance()
{
    int nResult = CWinApp::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : nResult;
}

CMainFrame* CVornHostApp::GetMainFrame() const
{
    return static_cast<CMainFrame*>(m_pMainWnd);
}

CRadioTemplate* CVornHostApp::FindTemplate(LPCTSTR lpszModelName) const
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString strName;
        if (pTemplate->IsKindOf(RUNTIME_CLASS(CRadioTemplate))
            && pTemplate->GetDocString(strName, CDocTemplate::fileNewName) && strName == lpszModelName)
            return static_cast<CRadioTemplate*>(pTemplate);
    }
    return NULL;
}

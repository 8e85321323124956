// The export mode, "/export <folder> <model> <file> [/bands <bands>]
// [/name <caption>] [/comment <caption>]": the Trekora list of the folder
// made into a radio's CSV file exactly as a user makes it: the list window
// opened on the folder, the bands not named unchecked in "Selected bands",
// the name and comment sources picked, the model chosen in Modules, Create,
// and the new document saved as CSV. Without /bands every band is kept,
// without /name and /comment the saved choices hold; the choices saved
// before and Trekora's folder setting are as they were afterwards.
//
// What it did goes to standard output, one count a line; a failure ends it
// with a one-line reason on standard error and an ExportResult code. Exports
// in one Wine prefix take turns (ExportJournal.h).
#pragma once

#include <afxwin.h>
#include <string>

class CVornHostApp;

enum ExportResult
{
    EXPORT_WRITTEN = 0,
    EXPORT_NO_MODEL = 2,            // no model given: the models are listed
    EXPORT_UNKNOWN_MODEL = 3,       // unknown or ambiguous: the models are listed
    EXPORT_NO_LIST = 4,             // or a folder name the ANSI code page cannot hold
    EXPORT_LIST_UNREADABLE = 5,     // with the text the list window showed
    EXPORT_UNKNOWN_BAND = 6,
    EXPORT_NOTHING_TO_STORE = 7,
    EXPORT_NOT_WRITTEN = 8,
    // 9 is the host's own: no display to start on.
    EXPORT_UNKNOWN_SOURCE = 10,     // a name or comment column the list does not offer
    EXPORT_NO_LIST_WINDOW = 11,     // the plug-in module is missing
};

struct CExportRequest
{
    CExportRequest() : bBands(FALSE) {}

    std::wstring strFolder;     // the folder, or the list file in it, as given
    CString strModel;
    std::wstring strFile;       // written under exactly this name
    BOOL bBands;            // /bands was given: keep only these
    CString strBands;       // joined by the list separator, as "Selected bands" shows them
    CString strName;        // empty: the saved choice
    CString strComment;
};

int RunExport(CVornHostApp* pApp, const CExportRequest& request);

// A line in UTF-8 on standard output or standard error (STD_OUTPUT_HANDLE,
// STD_ERROR_HANDLE), where the host was started from a terminal or a script.
void WriteStandardLine(DWORD nStdHandle, LPCTSTR lpszText);

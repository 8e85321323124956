// An export drives the list window, which finds its list through Trekora's
// folder setting and keeps the choices made in it: both are the user's, so
// the export writes down what they hold before it changes them (a journal
// in the registry) and puts them back at its end. Exports in one Wine prefix
// take turns through a named mutex; a host started later that finds a
// journal whose export is gone (killed, the mutex free or abandoned) puts
// the settings back from it.
#pragma once

#include <afxwin.h>

// Where the journal lives while an export runs (HKEY_CURRENT_USER).
#define EXPORT_JOURNAL_KEY  "Software\\Vorn\\VornHost\\ExportJournal"
// The mutex an export holds while it runs; named objects are the
// wineserver's, so there is one per Wine prefix.
#define EXPORT_MUTEX_NAME   "VornHost Trekora list export"
// Told on standard error by an export that waits for another to end.
#define EXPORT_WAITING_TEXT "export: another export is running in this Wine prefix; waiting for it to end"

// Puts back what an export that is gone left changed; nothing when an export
// is running or none was interrupted. Called at every start of the host.
void RepairAbandonedExport();

// One export's turn: taken when it is constructed (after any export running
// in the prefix has ended, told on standard error while it waits), with the
// keys' values written down; at its end the values are put back and the
// journal and the turn let go.
class CExportTurn
{
public:
    CExportTurn();
    ~CExportTurn();

private:
    CExportTurn(const CExportTurn&) = delete;
    CExportTurn& operator=(const CExportTurn&) = delete;

    HANDLE m_hMutex;
};

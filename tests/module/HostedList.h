// The list window inside the real host application, with its radio model
// templates and radio views, on a list written for the test: the registry
// names a folder of the test's own that holds "~result.mdb" and
// "~select.txt". The tests drive the window with the messages the host and
// the user send, answer its message boxes, and read what its windows show
// (the grid through CSpreadSheet); what none shows, through CListViewProbe.
#pragma once

#include "HostTestSupport.h"
#include "TestFixtures.h"

#include "DBReaderView.h"
#include "ListLocation.h"
#include "ListViewProbe.h"
#include "jetwrite.h"

#include <string>
#include <vector>

// A row of table result: the columns the conversion reads. The others are
// written empty (texts) or 0 (numbers).
struct ListRow
{
    const char* pszBand;
    const char* pszOutput;      // Output_Frequency
    const char* pszInput;       // Input_Frequency: "-", "+", "" or a frequency
    const char* pszCallSign;
    const char* pszLocation;
    const char* pszSponsor;
    const char* pszNotes = "";
    const char* pszTones = "";  // CTCSS_Tones
    const char* pszDcs = "";    // DCS: "Y" when the notes give a DCS code
    const char* pszState = "";
    const char* pszRegion = "";
};

// The columns of table result, as the sample list's schema gives them.
CJetSchema ListSchema();

// Writes a list database holding the rows, in that order.
void WriteListFile(const std::string& strPath, const std::vector<ListRow>& rows,
                   const CJetSchema& schema = ListSchema());

// The host's radio models, by their index in the host.
enum HostModel { kHandheld = 0, kMobile = 1, kTriband = 2 };

// The timer of the list's change watch.
const UINT_PTR kWatchTimer = 200;

// Where the settings component keeps the list's saved choices.
const char kTrekoraSettingsKey[] = TREKORA_SETTINGS_KEY;

class HostedListTest : public ::testing::Test
{
protected:
    HostedListTest() { m_settings.DeleteKey(); }
    void TearDown() override;

    // The list files and their modification times.
    void WriteList(const std::vector<ListRow>& rows, time_t tModified);
    void WriteSelection(time_t tModified);
    void SetListTime(time_t tModified);
    void SetSelectionTime(time_t tModified);
    void RemoveFile(const char* lpszName);
    std::string FilePath(const char* lpszName) const;

    // Opens the list window as the host's menu command does. The watch timer
    // is then stopped: the test sends the ticks (Tick).
    // The registry names lpszFolder, or else the test's own folder.
    CDBReaderView* Open(const char* lpszFolder = nullptr);
    void Close();
    void Tick();
    // Two ticks: the first finds the list changed, the second, finding the
    // files as the first did, offers it.
    void TickTwice();

    // The grid's rows as the user picks them.
    void SelectRows(const std::vector<long>& rows);
    void HideRows(const std::vector<long>& rows);
    // The view's grid and lists, as its form holds them, and what no window
    // of it shows.
    CSpreadSheet& Grid();
    CCheckComboBox& Bands();
    CComboBox& Combo(UINT nID);
    CListViewProbe Probe();

    // What the window shows in the grid's place: the note that stands there
    // instead of the grid, or nothing while the grid shows.
    std::string NoListNote();
    // The record that a grid row's row value names; NULL for none.
    StdMemory* RowRecord(long nRow);

    // Chooses the model in the Modules list as the user does.
    void ChooseModule(HostModel model);
    // Presses Create; the document that it opened, or NULL.
    CRadioDoc* PressCreate(HostModel model);
    // Edit Copy through the host's main frame, with the list window active.
    void CopyFromMenu();

    CSavedRegistryKey m_install{ HKEY_CURRENT_USER, TREKORA_INSTALL_KEY };
    // The saved name and comment sources: none while the test runs.
    CSavedRegistryKey m_settings{ HKEY_CURRENT_USER, kTrekoraSettingsKey };
    CTempFolder m_folder;
    CMessageBoxAnswerer m_boxes;
    CMDIChildWnd* m_pFrame = nullptr;
    CDBReaderView* m_pView = nullptr;
    std::vector<CRadioDoc*> m_documents;    // opened by Create, closed at the end
};

// The number of documents of every template of the host.
int HostDocumentCount();

// The records and the text on the clipboard; the clipboard is emptied and
// given a text of its own by PutClipboardText.
std::vector<StdMemory> ClipboardRecords();
std::string ClipboardText();
void PutClipboardText(const char* lpszText);

// A record's name and comment as the host shows them.
std::string NameOf(const StdMemory& memory);
std::string CommentOf(const StdMemory& memory);

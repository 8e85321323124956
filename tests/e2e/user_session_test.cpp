// A radio amateur's session with the host and the Trekora list, driven only
// by synthesised mouse and keyboard input to the real windows of a running
// VornHost.exe: open the list from the File menu, uncheck a band in the open
// "Selected bands" list, pick rows with clicks, Shift+click and Ctrl+click,
// choose the name column, Create for the 10-memory handheld and the
// unlimited mobile, Copy and Paste, answer the prompt for a rewritten list,
// close everything, start again and find the name choice kept.
#include <gtest/gtest.h>

#include "ClipBoard.h"
#include "ListLocation.h"
#include "TestFixtures.h"
#include "UserSession.h"
#include "jetwrite.h"

#include <commctrl.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Control ids of the list form, and the pane id of the view in its frame.
const int IDC_GRID = 1000;
const int IDC_MODULES = 1002;
const int IDC_CREATE = 1004;
const int IDC_NAME_SOURCE = 1005;
const int IDC_BANDS = 1007;
const int kViewPane = 0xE900;   // AFX_IDW_PANE_FIRST
const UINT_PTR kWatchTimer = 200;

const char kListCaption[] = "Trekora List";
const char kListFile[] = "~result.mdb";
const char kSelectionFile[] = "~select.txt";
const char kSettingsKey[] = "Software\\Vorn\\Settings\\TrekoraConverter";
const char kHandheld[] = "Handheld HT-2 (2 m/70 cm)";
const char kMobile[] = "Mobile MX-8 (HF to UHF)";
const char kHiddenBand[] = "6M";
const char kNameSource[] = "City";
const char kMdiClientClass[] = "MDIClient";
const char kNewCaption[] = "New";

// Where the main window is put, away from the middle of the screen; a box
// centred on it may be a pixel off from rounding.
const int kMainLeft = 10, kMainTop = 10, kMainWidth = 900, kMainHeight = 640;
const int kCentreSlack = 1;

// The two lists: 2 m, 70 cm and 6 m repeaters, then with 1.25 m ones added.
const char kFirstList[] = "list-first.csv";
const char kSecondList[] = "list-second.csv";

// The rows picked (positions among the shown rows, 6 m hidden): 1 to 3 with
// a click and a Shift+click, 6 with a Ctrl+click; their cities and
// frequencies in grid order.
const int kFirstPick = 1, kLastOfRange = 3, kAddedPick = 6;
struct Channel { const char* pszName; uint32_t nRx; };
const Channel kPicked[] = {
    { "Dayton", 147065000 }, { "El Paso", 445385000 }, { "Z\xFCrich", 145130000 }, { "Qu\xE9" "bec", 447775000 },
};

// Window menu entries of the MDI children, in the order they were opened.
const char kListWindowKey = '1';
const char kMobileWindowKey = '3';

// A control of the list form, which fills the frame's view pane.
HWND FormControl(HWND hWndFrame, int nId)
{
    return ::GetDlgItem(::GetDlgItem(hWndFrame, kViewPane), nId);
}

std::string ListPath(const char* pszName)
{
    return std::string(E2E_LIST_FOLDER) + "\\" + pszName;
}

void WriteList(const std::string& strTarget, const char* pszCsv)
{
    std::ifstream schemaFile(RESULT_SCHEMA_PATH), csv(ListPath(pszCsv), std::ios::binary);
    ASSERT_TRUE(schemaFile.good() && csv.good()) << pszCsv;
    CJetSchema schema = ReadJetSchema(schemaFile);
    CCsvReader reader(csv);
    CJetDatabase database;
    CJetTable& table = database.AddTable(schema.m_strTable, schema.m_columns);
    CJetRow row;
    reader.ReadRow(row);    // the header
    while (reader.ReadRow(row))
        table.AddRow(row);
    database.Write(strTarget);
}

std::vector<StdMemory> ClipboardRecords()
{
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    std::vector<StdMemory> records((size_t)std::max(pClipBoard->LoadRowClipData(NULL, 0), 0));
    records.resize((size_t)std::max(pClipBoard->LoadRowClipData(records.data(), (int)records.size()), 0));
    if (pClipBoard->CanDelete())
        delete pClipBoard;
    return records;
}

std::string NameOf(const StdMemory& memory)
{
    return std::string(memory.Name, strnlen(memory.Name, sizeof(memory.Name)));
}

void ExpectPickedChannels(const std::vector<StdMemory>& records, size_t nFirst, const char* pszWhere)
{
    SCOPED_TRACE(pszWhere);
    ASSERT_GE(records.size(), nFirst + 4);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kPicked[i].pszName, NameOf(records[nFirst + i])) << i;
        EXPECT_EQ(kPicked[i].nRx, records[nFirst + i].RxFrequency) << i;
    }
}

class UserSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings.DeleteKey();
        WriteList(m_folder.AddFile(kListFile), kFirstList);
        m_folder.WriteFile(kSelectionFile, FileTimeFromUnix(m_tList));
        m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList));
        m_install.SetString(TREKORA_APPPATH_VALUE, m_folder.Path());
    }

    HWND ActiveChild() const
    {
        HWND hWndClient = m_host->FindShown(kMdiClientClass);
        return (HWND)::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0);
    }

    // File > Trekora List.
    HWND OpenListFromMenu()
    {
        UserInput::PressKey('F', { VK_MENU });
        UserInput::PressKey('T');
        HWND hWndFrame = NULL;
        WaitUntil([&] { return (hWndFrame = FindListFrame()) != NULL; });
        m_host->Settle();
        return hWndFrame;
    }

    HWND FindListFrame() const
    {
        HWND hWndActive = ActiveChild();
        return hWndActive != NULL && WindowText(hWndActive) == kListCaption ? hWndActive : NULL;
    }

    // Window > the n-th child window.
    void ActivateFromWindowMenu(char chKey)
    {
        UserInput::PressKey('W', { VK_MENU });
        UserInput::PressKey(chKey);
        m_host->Settle();
    }

    // Opens a drop-down list with a click and clicks one of its items.
    void ChooseInDropDown(HWND hWndCombo, const std::string& strItem)
    {
        int nItem = ComboItemIndex(hWndCombo, strItem);
        ASSERT_GE(nItem, 0) << strItem;
        UserInput::ClickWindow(hWndCombo);
        HWND hWndDropList = OpenDropList(*m_host);
        ASSERT_NE(nullptr, hWndDropList) << strItem;
        UserInput::Click(DropListItemPoint(hWndDropList, nItem));
        m_host->Settle();
    }

    // The screen rows of the grid's shown rows: the first one's middle and
    // the distance between rows, read off the highlight of the first two.
    void MeasureGridRows(HWND hWndGrid)
    {
        RECT client;
        ::GetClientRect(hWndGrid, &client);
        m_nGridX = client.right / 2;
        UserInput::ClickWindow(hWndGrid);
        UserInput::PressKey(VK_HOME);
        std::vector<std::pair<int, int>> first, second;
        ASSERT_TRUE(WaitUntil([&] { return (first = Screen::HighlightedRuns(hWndGrid)).size() == 1; }));
        UserInput::PressKey(VK_DOWN);
        ASSERT_TRUE(WaitUntil([&] {
            second = Screen::HighlightedRuns(hWndGrid);
            return second.size() == 1 && second[0].first > first[0].first;
        }));
        m_nFirstRowY = (first[0].first + first[0].second) / 2;
        m_nRowPitch = second[0].first - first[0].first;
    }

    POINT ShownRowPoint(HWND hWndGrid, int nShownRow) const
    {
        return Screen::ClientPoint(hWndGrid, m_nGridX, m_nFirstRowY + (nShownRow - 1) * m_nRowPitch);
    }

    // The shown rows (by position) that the screen shows highlighted.
    std::vector<int> HighlightedShownRows(HWND hWndGrid) const
    {
        std::vector<int> rows;
        for (const std::pair<int, int>& run : Screen::HighlightedRuns(hWndGrid))
            for (int nRow = 1; m_nFirstRowY + (nRow - 1) * m_nRowPitch < run.second; ++nRow)
                if (m_nFirstRowY + (nRow - 1) * m_nRowPitch >= run.first)
                    rows.push_back(nRow);
        return rows;
    }

    void CreateFor(HWND hWndFrame, const char* pszModel)
    {
        ChooseInDropDown(FormControl(hWndFrame, IDC_MODULES), pszModel);
        HWND hWndBefore = ActiveChild();
        UserInput::ClickWindow(FormControl(hWndFrame, IDC_CREATE));
        EXPECT_TRUE(WaitUntil([&] { return ActiveChild() != hWndBefore; })) << pszModel;
        m_host->Settle();
    }

    // Edit > Copy by its shortcut, in the active window.
    std::vector<StdMemory> CopyWithShortcut()
    {
        if (::OpenClipboard(NULL))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        UserInput::PressKey('C', { VK_CONTROL });
        WaitUntil([] { return !ClipboardRecords().empty(); });
        return ClipboardRecords();
    }

    const time_t m_tList = 1700000000;
    CSavedRegistryKey m_install{ HKEY_CURRENT_USER, TREKORA_INSTALL_KEY };
    CSavedRegistryKey m_settings{ HKEY_CURRENT_USER, kSettingsKey };
    CTempFolder m_folder;
    std::unique_ptr<CHostProcess> m_host{ new CHostProcess };
    int m_nGridX = 0, m_nFirstRowY = 0, m_nRowPitch = 0;
};

TEST_F(UserSession, PicksFiltersOutputsReloadsAndKeepsTheChoices)
{
    ASSERT_TRUE(m_host->Start());
    HWND hWndFrame = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFrame);
    // At its default size the form fits the window: no scrolling to reach
    // Select All and UnSelect All.
    HWND hWndView = ::GetDlgItem(hWndFrame, kViewPane);
    ASSERT_NE(nullptr, hWndView);
    EXPECT_EQ(0, ::GetWindowLongA(hWndView, GWL_STYLE) & WS_HSCROLL);

    HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
    ASSERT_NE(nullptr, hWndBands);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 3; }))
        << "the list's three bands are not in \"Selected bands\"";

    {
        SCOPED_TRACE("unchecking a band in the open list");
        ChooseInDropDown(hWndBands, kHiddenBand);
        int nBand = ComboItemIndex(hWndBands, kHiddenBand);
        EXPECT_EQ(0, ::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)nBand, 0));
        EXPECT_NE(nullptr, m_host->FindShown("ComboLBox")) << "the list closed on a toggle";
        UserInput::PressKey(VK_ESCAPE);
        m_host->Settle();
    }

    HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
    ASSERT_NE(nullptr, hWndGrid);
    {
        SCOPED_TRACE("picking rows with the mouse");
        ASSERT_NO_FATAL_FAILURE(MeasureGridRows(hWndGrid));
        UserInput::Click(ShownRowPoint(hWndGrid, kFirstPick));
        UserInput::Click(ShownRowPoint(hWndGrid, kLastOfRange), { VK_SHIFT });
        UserInput::Click(ShownRowPoint(hWndGrid, kAddedPick), { VK_CONTROL });
        m_host->Settle();
        const std::vector<int> picked = { 1, 2, 3, kAddedPick };
        EXPECT_TRUE(WaitUntil([&] { return HighlightedShownRows(hWndGrid) == picked; }));
    }

    HWND hWndName = FormControl(hWndFrame, IDC_NAME_SOURCE);
    ChooseInDropDown(hWndName, kNameSource);
    EXPECT_EQ(kNameSource, WindowText(hWndName));

    CreateFor(hWndFrame, kHandheld);
    // The status window's own text is its first pane's.
    EXPECT_EQ(WindowText(::FindWindowExA(m_host->MainWindow(), NULL, STATUSCLASSNAMEA, NULL)),
              "Create stored 4 memories in Handheld1; the radio refused 0 rows for frequency and 0 for capacity.");
    ExpectPickedChannels(CopyWithShortcut(), 0, kHandheld);
    ActivateFromWindowMenu(kListWindowKey);
    CreateFor(hWndFrame, kMobile);
    ExpectPickedChannels(CopyWithShortcut(), 0, kMobile);

    ActivateFromWindowMenu(kListWindowKey);
    ASSERT_EQ(hWndFrame, ActiveChild());
    ExpectPickedChannels(CopyWithShortcut(), 0, "Copy from the list");
    ActivateFromWindowMenu(kMobileWindowKey);
    UserInput::PressKey('V', { VK_CONTROL });
    m_host->Settle();
    {
        std::vector<StdMemory> mobile = CopyWithShortcut();
        EXPECT_EQ(8u, mobile.size());
        ExpectPickedChannels(mobile, 4, "pasted after the created ones");
    }

    {
        SCOPED_TRACE("a rewritten list");
        WriteList(m_folder.Path() + "\\" + kListFile, kSecondList);
        m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList + 60));
        // The first tick finds the list changed, the second finds it as the
        // first did and offers it.
        ::PostMessage(hWndView, WM_TIMER, kWatchTimer, 0);
        ::PostMessage(hWndView, WM_TIMER, kWatchTimer, 0);
        HWND hWndPrompt = m_host->WaitForDialog(kListCaption);
        EXPECT_NE(nullptr, hWndPrompt) << "no change prompt";
        if (hWndPrompt != NULL)
        {
            EXPECT_FALSE(WindowText(::GetDlgItem(hWndPrompt, 0xFFFF)).empty()) << "a prompt without text";
            UserInput::ClickWindow(::GetDlgItem(hWndPrompt, IDYES));
        }
        EXPECT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 4; }))
            << "the rewritten list's 1.25 m band is not there";
    }

    ActivateFromWindowMenu(kListWindowKey);
    UserInput::PressKey(VK_F4, { VK_CONTROL });
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndFrame); })) << "the list window did not close";
    ASSERT_TRUE(m_host->CloseMainWindow());

    m_host.reset(new CHostProcess);
    ASSERT_TRUE(m_host->Start());
    hWndFrame = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFrame);
    EXPECT_EQ(kNameSource, WindowText(FormControl(hWndFrame, IDC_NAME_SOURCE)));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// With the list window active its File menu has the host's items around
// the list's own Close: New, Trekora List, Close, and Exit after them. Each
// is chosen as a user does, from the keyboard (Wine does not read another
// process's menus).
TEST_F(UserSession, TheListWindowsFileMenuHoldsTheHostsItems)
{
    ASSERT_TRUE(m_host->Start());
    HWND hWndFirst = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFirst);

    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('N');
    HWND hWndNew = m_host->WaitForDialog(kNewCaption);
    ASSERT_NE(nullptr, hWndNew) << "File > New did not ask for a model";
    UserInput::PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hWndNew); }));
    m_host->Settle();
    ASSERT_EQ(hWndFirst, ActiveChild());

    HWND hWndSecond = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndSecond) << "File > Trekora List opened nothing";
    EXPECT_NE(hWndFirst, hWndSecond);

    // The keyboard opens File on its first item; Close is the third.
    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey(VK_DOWN);
    UserInput::PressKey(VK_DOWN);
    UserInput::PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndSecond); })) << "the third item is not Close";
    m_host->Settle();
    ASSERT_EQ(hWndFirst, ActiveChild());

    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('X');
    EXPECT_TRUE(WaitUntil([&] { return m_host->HasEnded(); })) << "File > Exit did not end the host";
}

// The change prompt, raised by the list window, opens in the middle of the
// host's main window wherever that window is, not in the middle of the screen.
TEST_F(UserSession, TheChangePromptOpensInTheMiddleOfTheMainWindow)
{
    ASSERT_TRUE(m_host->Start());
    ::SetWindowPos(m_host->MainWindow(), NULL, kMainLeft, kMainTop, kMainWidth, kMainHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_host->Settle();
    HWND hWndFrame = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFrame);

    WriteList(m_folder.Path() + "\\" + kListFile, kSecondList);
    m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList + 60));
    ::PostMessage(::GetDlgItem(hWndFrame, kViewPane), WM_TIMER, kWatchTimer, 0);
    HWND hWndPrompt = m_host->WaitForDialog(kListCaption);
    ASSERT_NE(nullptr, hWndPrompt) << "no change prompt";
    RECT rcMain, rcPrompt;
    ::GetWindowRect(m_host->MainWindow(), &rcMain);
    ::GetWindowRect(hWndPrompt, &rcPrompt);
    EXPECT_NEAR((rcMain.left + rcMain.right) / 2, (rcPrompt.left + rcPrompt.right) / 2, kCentreSlack);
    EXPECT_NEAR((rcMain.top + rcMain.bottom) / 2, (rcPrompt.top + rcPrompt.bottom) / 2, kCentreSlack);
    UserInput::ClickWindow(::GetDlgItem(hWndPrompt, IDNO));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndPrompt); }));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A user who programs the same radio finds it chosen when the host starts
// again, with Create ready for it.
TEST_F(UserSession, TheChosenModuleIsKeptAcrossARestart)
{
    ASSERT_TRUE(m_host->Start());
    HWND hWndFrame = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFrame);
    HWND hWndModules = FormControl(hWndFrame, IDC_MODULES);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessage(hWndModules, CB_GETCOUNT, 0, 0) > 0; }));
    ChooseInDropDown(hWndModules, kMobile);
    ASSERT_EQ(kMobile, WindowText(hWndModules));
    // Wine's combo box takes every system key, Alt+F4 too: the focus moves on.
    UserInput::ClickWindow(FormControl(hWndFrame, IDC_GRID));
    ASSERT_TRUE(m_host->CloseMainWindow());

    m_host.reset(new CHostProcess);
    ASSERT_TRUE(m_host->Start());
    hWndFrame = OpenListFromMenu();
    ASSERT_NE(nullptr, hWndFrame);
    EXPECT_EQ(kMobile, WindowText(FormControl(hWndFrame, IDC_MODULES)));
    HWND hWndCreate = FormControl(hWndFrame, IDC_CREATE);
    EXPECT_TRUE(::IsWindowEnabled(hWndCreate));
    UserInput::ClickWindow(hWndCreate);
    EXPECT_TRUE(WaitUntil([&] { return ActiveChild() != hWndFrame; })) << "Create opened no document";
    m_host->Settle();
    EXPECT_TRUE(m_host->CloseMainWindow());
}

} // namespace

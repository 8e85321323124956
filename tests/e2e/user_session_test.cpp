// A radio amateur's session with the host and the Trekora list, driven only
// by synthesised mouse and keyboard input to the real windows of a running
// VornHost.exe: open the list from the File menu, uncheck a band in the open
// "Selected bands" list, pick rows with clicks, Shift+click and Ctrl+click,
// choose the name column, Create for the 10-memory handheld and the
// unlimited mobile, Copy and Paste, answer the prompt for a rewritten list,
// close everything, start again and find the name choice kept. Each test is
// one step of it, from a host of its own started anew: a step that fails
// leaves the others to report on theirs.
#include <gtest/gtest.h>

#include "ClipBoard.h"
#include "ListLocation.h"
#include "TestFixtures.h"
#include "UserSession.h"
#include "jetwrite.h"

#include <commctrl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The pane id of the view in its frame.
const int kViewPane = 0xE900;   // AFX_IDW_PANE_FIRST
const UINT_PTR kWatchTimer = 200;
// Near the top of the grid, in its header row (client y).
const int kHeaderClickY = 3;

const char kListCaption[] = "Trekora List";
const char kListFile[] = TREKORA_LIST_FILE;
const char kSelectionFile[] = TREKORA_SELECT_FILE;
const char kSettingsKey[] = TREKORA_SETTINGS_KEY;
const char kHandheld[] = "Handheld HT-2 (2 m/70 cm)";
const char kMobile[] = "Mobile MX-8 (HF to UHF)";
const char kHiddenBand[] = "6M";
const char kNameSource[] = "City";
const char kMdiClientClass[] = "MDIClient";
const int kMenuButtonInset = 4;
const char kDropListClass[] = "ComboLBox";
const char kNewCaption[] = "New";
// The host's name, the caption of the boxes that it and the list window show.
const char kHostCaption[] = "Vorn Radio Programmer";
const char kSaveAsCaption[] = "Save As";

// Where the main window is put, away from the middle of the screen; a box
// centred on it may be a pixel off from rounding.
const int kMainLeft = 10, kMainTop = 10, kMainWidth = 900, kMainHeight = 640;
const int kCentreSlack = 1;

// The controls under the grid, which every layout moves.
const int kBottomControls[] = { IDC_BANDS, IDC_BANDS_LABEL, IDC_MODULES, IDC_MODULES_LABEL, IDC_CREATE,
                                IDC_NAME_SOURCE, IDC_NAME_LABEL, IDC_COMMENT_SOURCE, IDC_COMMENT_LABEL,
                                IDC_SELECT_ALL, IDC_UNSELECT_ALL };
// A control that is drawn shows more pixels than these in other colours
// than the form's; a blank one shows none.
const int kDrawnPixels = 20;
const char kMaximisedPicture[] = "list-window-maximised.png";
// How far the border drags move the frame's corner.
const SIZE kGrowBy = { 120, 140 }, kShrinkBy = { -160, -240 };
const char kFirstListBands[] = "2M, 6M, 70CM";
const char kSecondListBands[] = "1.25M, 2M, 6M, 70CM";
const char kTopRowBand[] = "6M";
const char kWidestModule[] = "Tri-band Mobile TM-3 (2 m/1.25 m/70 cm)";
// Page-right clicks on the grid's scroll bar that reach its right end.
const int kMaxPagesRight = 40;
// How long a change the host has drawn may take to reach the screen.
const DWORD kScreenLagMs = 2000;
// The captions of the grid's columns, as shown with the default sources.
const std::vector<std::string> kCaptions = {
    "Band", "Output\nFrequency", "Input\nFrequency", "Offset\nDirection", "Callsign\n(Name)", "CTCSS",
    "DCS", "City", "State", "Region", "Repeater Notes\n(Comment)", "Sponsor",
};
// The column whose header border is dragged: its caption is its widest
// text. How far the border is dragged to the left, cutting the caption.
const size_t kSizedColumn = 4;
const int kDragLeftBy = 30;
// The form's controls after the grid in reading order, which Tab follows
// (Create, greyed until a model is chosen, is passed over), and then the
// grid again.
const int kTabOrder[] = { IDC_BANDS, IDC_NAME_SOURCE, IDC_SELECT_ALL, IDC_MODULES, IDC_COMMENT_SOURCE,
                          IDC_UNSELECT_ALL, IDC_GRID };
const char kSponsor[] = "Sponsor";
const char kNotes[] = "Repeater Notes";
// Wine's X11 driver setting for the host: its windows are the manager's.
const char kHostDisplayKey[] = "Software\\Wine\\AppDefaults\\VornHost.exe\\X11 Driver";

// The two lists: 2 m, 70 cm and 6 m repeaters, then with 1.25 m ones added.
const char kFirstList[] = "list-first.csv";
const char kSecondList[] = "list-second.csv";

// The rows picked (positions among the shown rows, 6 m hidden): 1 to 3 with
// a click and a Shift+click, 6 with a Ctrl+click; their cities and
// frequencies in grid order.
const int kFirstPick = 1, kLastOfRange = 3, kAddedPick = 6;
struct Channel { const char* pszName; uint32_t nRx; };
const Channel kPicked[] = {
    { "Millbrook", 147065000 }, { "Sandrock Gap", 445385000 }, { "Gr\xFCnzell", 145130000 }, { "F\xE9nelac", 447775000 },
};

// Window menu entries of the MDI children, in the order they were opened.
const char kListWindowKey = '1';
const char kFirstDocumentWindowKey = '2';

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

// What the clipboard object of the host's library finds.
template <typename T>
T FromClipBoard(const std::function<T(CClipBoard&)>& read)
{
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    const T result = read(*pClipBoard);
    if (pClipBoard->CanDelete())
        delete pClipBoard;
    return result;
}

// Read with the clipboard open; none while another program holds it open.
std::vector<StdMemory> ClipboardRecords()
{
    return FromClipBoard<std::vector<StdMemory>>([](CClipBoard& clipBoard) {
        std::vector<StdMemory> records((size_t)std::max(clipBoard.LoadRowClipData(NULL, 0), 0));
        records.resize((size_t)std::max(clipBoard.LoadRowClipData(records.data(), (int)records.size()), 0));
        return records;
    });
}

// Asked without opening the clipboard.
bool RowsOnClipboard()
{
    return FromClipBoard<bool>([](CClipBoard& clipBoard) {
        clipBoard.UpdateAvailability();
        return clipBoard.IsRowDataAvailable();
    });
}

std::string NameOf(const StdMemory& memory)
{
    return std::string(memory.Name, strnlen(memory.Name, sizeof(memory.Name)));
}

std::string DescribeFrame(HWND hWnd)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    return " zoomed " + std::to_string(::IsZoomed(hWnd)) + " at " + std::to_string(rect.left) + ","
        + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// Item data of every item: the band list's check states.
std::vector<LRESULT> ItemData(HWND hWndCombo)
{
    std::vector<LRESULT> data;
    for (LRESULT i = 0, n = ::SendMessage(hWndCombo, CB_GETCOUNT, 0, 0); i < n; ++i)
        data.push_back(::SendMessage(hWndCombo, CB_GETITEMDATA, (WPARAM)i, 0));
    return data;
}

// The header cells in view, as [left, right] client columns, read off the
// screen: each cell's right edge is its shadow line, just under the top
// edge (where no caption reaches). The row header's cell comes first.
std::vector<std::pair<int, int>> HeaderCells(const Screen::CPicture& grid)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const int y = 2;
    std::vector<std::pair<int, int>> cells;
    int nLeft = 0;
    for (int x = 0; x < grid.Width(); ++x)
        if (grid.At(x, y) == shadow)
        {
            cells.push_back({ nLeft, x });
            nLeft = x + 1;
        }
    return cells;
}

// The width of the caption's ink in a header cell, on the screen.
int ShownInkWidth(const Screen::CPicture& grid, const std::pair<int, int>& cell, int nHeaderHeight)
{
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    int nFirst = cell.second, nLast = -1;
    for (int y = 1; y < nHeaderHeight - 1; ++y)
        for (int x = cell.first + 1; x < cell.second; ++x)
            if (grid.At(x, y) == text)
            {
                nFirst = std::min(nFirst, x);
                nLast = std::max(nLast, x);
            }
    return nLast < 0 ? 0 : nLast - nFirst + 1;
}

// The header row's height: from the top of the first data column down to
// the first window-coloured pixel below its caption.
int HeaderHeight(const Screen::CPicture& grid, const std::pair<int, int>& firstColumn)
{
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const int x = firstColumn.first + 2;
    int y = 1;
    while (y < grid.Height() && grid.At(x, y) != window)
        ++y;
    return y;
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
        m_hostDisplay.SetString("Managed", "Y");
    }

    // The host started and the list window opened from its File menu.
    void StartWithList(HWND& hWndFrame)
    {
        ASSERT_TRUE(m_host->Start());
        hWndFrame = OpenListFromMenu();
        ASSERT_NE(nullptr, hWndFrame);
    }

    // ... and its three bands in "Selected bands".
    void StartWithBands(HWND& hWndFrame)
    {
        ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
        HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
        ASSERT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 3; }))
            << "the list's three bands are not in \"Selected bands\"";
    }

    // The hidden band unchecked with a click in the open band list, which
    // stays open for the next one.
    void UncheckBandInOpenList(HWND hWndFrame)
    {
        HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
        ASSERT_NO_FATAL_FAILURE(ChooseInDropDown(hWndBands, kHiddenBand));
        const int nBand = ComboItemIndex(hWndBands, kHiddenBand);
        ASSERT_EQ(0, ::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)nBand, 0)) << kHiddenBand << " still checked";
        EXPECT_NE(nullptr, m_host->FindShown(kDropListClass)) << "the list closed on a toggle";
        UserInput::PressKey(VK_ESCAPE);
        m_host->Settle();
    }

    // Shown rows 1 to 3 picked with a click and a Shift+click, row 6 added
    // with a Ctrl+click, each seen on the screen before the next.
    void PickRows(HWND hWndFrame)
    {
        HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
        ASSERT_NO_FATAL_FAILURE(MeasureGridRows(hWndGrid));
        const struct { int nRow; std::vector<WORD> modifiers; std::vector<int> picked; } clicks[] = {
            { kFirstPick, {}, { 1 } },
            { kLastOfRange, { VK_SHIFT }, { 1, 2, 3 } },
            { kAddedPick, { VK_CONTROL }, { 1, 2, 3, kAddedPick } },
        };
        for (const auto& click : clicks)
        {
            UserInput::Click(ShownRowPoint(hWndGrid, click.nRow), click.modifiers);
            m_host->Settle();
            std::vector<int> shown;
            ASSERT_TRUE(WaitUntil([&] { return (shown = HighlightedShownRows(hWndGrid)) == click.picked; }))
                << "a click on row " << click.nRow << " picked other rows: " << ::testing::PrintToString(shown)
                << " of rows " << m_nRowPitch << " pixels apart from y " << m_nFirstRowY
                << "; the screen's highlight runs " << ::testing::PrintToString(Screen::HighlightedRuns(hWndGrid));
        }
    }

    void ChooseNameSource(HWND hWndFrame)
    {
        HWND hWndName = FormControl(hWndFrame, IDC_NAME_SOURCE);
        ASSERT_NO_FATAL_FAILURE(ChooseInDropDown(hWndName, kNameSource));
        ASSERT_EQ(kNameSource, WindowText(hWndName));
    }

    // The session up to the outputs: a band hidden, rows picked, the name
    // column chosen.
    void StartWithPickedRows(HWND& hWndFrame)
    {
        ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
        ASSERT_NO_FATAL_FAILURE(UncheckBandInOpenList(hWndFrame));
        ASSERT_NO_FATAL_FAILURE(PickRows(hWndFrame));
        ASSERT_NO_FATAL_FAILURE(ChooseNameSource(hWndFrame));
    }

    // Every control under the grid shows something on the screen.
    void ExpectBottomControlsDrawn(HWND hWndFrame, const char* pszWhen)
    {
        SCOPED_TRACE(pszWhen);
        m_host->Settle();
        const COLORREF form = ::GetSysColor(COLOR_BTNFACE);
        std::vector<int> blank;
        WaitUntil([&] {
            blank.clear();
            for (int nId : kBottomControls)
                if (Screen::CPicture::OfWindow(FormControl(hWndFrame, nId)).CountOtherThan(form) < kDrawnPixels)
                    blank.push_back(nId);
            return blank.empty();
        }, 3000);
        EXPECT_EQ(std::vector<int>(), blank) << "controls left blank";
    }

    // The frame's maximise button, clicked.
    void MaximiseFrame(HWND hWndFrame)
    {
        RECT button = NonClientArea(hWndFrame, HTMAXBUTTON);
        ASSERT_FALSE(::IsRectEmpty(&button)) << "no maximise button";
        UserInput::ClickRect(button);
        // Maximised, the frame's client area is the host's whole MDI area.
        HWND hWndClient = m_host->FindShown(kMdiClientClass);
        ASSERT_TRUE(WaitUntil([&] {
            RECT frame, client;
            ::GetClientRect(hWndFrame, &frame);
            ::GetClientRect(hWndClient, &client);
            return ::IsZoomed(hWndFrame) && frame.right == client.right && frame.bottom == client.bottom;
        })) << "not maximised";
        m_host->Settle();
    }

    // Restore with the frame's restore button, which a maximised frame shows
    // at the right end of the host's menu bar, left of its close button.
    void RestoreFrame(HWND hWndFrame, const RECT& rectRestored)
    {
        RECT menuBar = NonClientArea(m_host->MainWindow(), HTMENU);
        ASSERT_FALSE(::IsRectEmpty(&menuBar)) << "no menu bar";
        // Wine sizes the menu bar's buttons from the menu bar's height.
        const int nButton = ::GetSystemMetrics(SM_CYMENU) - kMenuButtonInset;
        UserInput::Click({ menuBar.right - nButton * 3 / 2, (menuBar.top + menuBar.bottom) / 2 });
        ASSERT_TRUE(WaitUntil([&] {
            RECT rect;
            ::GetWindowRect(hWndFrame, &rect);
            return !::IsZoomed(hWndFrame) && ::EqualRect(&rect, &rectRestored);
        })) << "not restored" << DescribeFrame(hWndFrame);
        m_host->Settle();
    }

    // Drags the frame's lower right corner by the offset.
    void DragFrameCorner(HWND hWndFrame, SIZE offset)
    {
        RECT rect;
        ::GetWindowRect(hWndFrame, &rect);
        POINT corner = { rect.right - 2, rect.bottom - 2 };
        ASSERT_EQ(HTBOTTOMRIGHT, ::SendMessage(hWndFrame, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
        UserInput::Drag(corner, { corner.x + offset.cx, corner.y + offset.cy });
        ASSERT_TRUE(WaitUntil([&] {
            RECT now;
            ::GetWindowRect(hWndFrame, &now);
            return now.right == rect.right + offset.cx && now.bottom == rect.bottom + offset.cy;
        })) << "the frame did not follow the drag";
        m_host->Settle();
    }

    // Opens the band list with a click and clicks the band's item.
    void ToggleBand(HWND hWndBands, const char* pszBand)
    {
        ChooseInDropDown(hWndBands, pszBand);
        UserInput::PressKey(VK_ESCAPE);
        m_host->Settle();
    }

    // Every header cell fully in view shows its caption's whole ink, the
    // cells taken as the columns from the left (bFromRight: from the right);
    // nCells tells how many there were.
    void ExpectCaptionsShown(HWND hWndGrid, const std::vector<std::string>& captions, bool bFromRight,
                             size_t& nCells)
    {
        m_host->Settle();
        Screen::CPicture grid = Screen::CPicture::OfClient(hWndGrid);
        std::vector<std::pair<int, int>> cells;
        WaitUntil([&] {
            grid = Screen::CPicture::OfClient(hWndGrid);
            return (cells = HeaderCells(grid)).size() >= 3;
        });
        ASSERT_GE(cells.size(), 3u) << "no header on the screen";
        cells.erase(cells.begin());     // the row header
        const int nHeader = HeaderHeight(grid, cells.front());
        // Scrolled right, the first cell may be cut by the row header.
        if (bFromRight)
            cells.erase(cells.begin());
        nCells = cells.size();
        HFONT hFont = TextPicture::DialogFont();
        for (size_t i = 0; i < cells.size() && i < captions.size(); ++i)
        {
            const std::string& strCaption = bFromRight ? captions[captions.size() - cells.size() + i] : captions[i];
            EXPECT_EQ(TextPicture::InkWidth(hFont, strCaption), ShownInkWidth(grid, cells[i], nHeader))
                << "caption \"" << strCaption << "\" is cut";
        }
        ::DeleteObject(hFont);
    }

    // Page-right clicks on the grid's horizontal scroll bar until the grid
    // shows no more change: its right end.
    void ScrollGridToTheRight(HWND hWndGrid)
    {
        RECT rect, client;
        ::GetWindowRect(hWndGrid, &rect);
        ::GetClientRect(hWndGrid, &client);
        POINT origin = Screen::ClientPoint(hWndGrid, 0, 0);
        // Just left of the bar's right arrow, under the client area.
        POINT track = { origin.x + client.right - ::GetSystemMetrics(SM_CXHSCROLL) - 3,
                        origin.y + client.bottom + ::GetSystemMetrics(SM_CYHSCROLL) / 2 };
        for (int nPage = 0; nPage < kMaxPagesRight; ++nPage)
        {
            const Screen::CPicture before = Screen::CPicture::OfClient(hWndGrid);
            UserInput::Click(track);
            m_host->Settle();
            // The screen may show the new columns a little after the host
            // has drawn them.
            if (!WaitUntil([&] { return !(Screen::CPicture::OfClient(hWndGrid) == before); }, kScreenLagMs))
                return;
        }
        FAIL() << "the grid did not reach its right end";
    }

    // A data column's header cell on the screen, as [left, right] client
    // columns, with the width its caption's ink takes there; nExpectedWidth,
    // when given, is waited for.
    void ReadHeaderCell(HWND hWndGrid, size_t nColumn, std::pair<int, int>& cell, int& nInkWidth,
                        int nExpectedWidth = -1)
    {
        m_host->Settle();
        bool bFound = false;
        WaitUntil([&] {
            const Screen::CPicture grid = Screen::CPicture::OfClient(hWndGrid);
            std::vector<std::pair<int, int>> cells = HeaderCells(grid);
            if (cells.size() < nColumn + 2)
                return false;
            cell = cells[nColumn + 1];  // after the row header's
            nInkWidth = ShownInkWidth(grid, cell, HeaderHeight(grid, cells[1]));
            bFound = true;
            return nExpectedWidth < 0 || CellWidth(cell) == nExpectedWidth;
        }, kScreenLagMs);
        ASSERT_TRUE(bFound) << "no header on the screen";
    }

    static int CellWidth(const std::pair<int, int>& cell) { return cell.second - cell.first + 1; }

    // The records that Copy puts on the clipboard, as names and frequencies.
    std::vector<std::pair<std::string, uint32_t>> CopiedChannels()
    {
        std::vector<std::pair<std::string, uint32_t>> channels;
        for (const StdMemory& memory : CopyWithShortcut())
            channels.push_back({ NameOf(memory), memory.RxFrequency });
        return channels;
    }

    // The widest item of a drop-down list fits into the open list. (Wine
    // hands another process an item's text only in part.)
    void ExpectWidestItemFits(HWND hWndCombo, const char* pszWidest)
    {
        ASSERT_GE(ComboItemIndex(hWndCombo, pszWidest), 0) << pszWidest;
        HFONT hFont = TextPicture::DialogFont();
        const int nWidest = TextPicture::TextWidth(hFont, pszWidest);
        ::DeleteObject(hFont);
        UserInput::ClickWindow(hWndCombo);
        HWND hWndList = OpenDropList(*m_host);
        ASSERT_NE(nullptr, hWndList);
        RECT client;
        ::GetClientRect(hWndList, &client);
        // An item's text starts a pixel in.
        EXPECT_GE(client.right, nWidest + 2) << "\"" << pszWidest << "\" does not fit its list";
        UserInput::PressKey(VK_ESCAPE);
        m_host->Settle();
    }

    HWND ActiveChild() const
    {
        HWND hWndClient = m_host->FindShown(kMdiClientClass);
        return (HWND)::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0);
    }

    // File > Trekora List: a new list window, active.
    HWND OpenListFromMenu()
    {
        const HWND hWndBefore = ActiveChild();
        UserInput::PressKey('F', { VK_MENU });
        UserInput::PressKey('T');
        HWND hWndFrame = NULL;
        WaitUntil([&] { return (hWndFrame = FindListFrame()) != NULL && hWndFrame != hWndBefore; });
        m_host->Settle();
        return hWndFrame;
    }

    // Every list window among the main window's MDI children.
    std::vector<HWND> ListFrames() const
    {
        std::vector<HWND> frames;
        const HWND hWndClient = m_host->FindShown(kMdiClientClass);
        for (HWND hWnd = ::GetWindow(hWndClient, GW_CHILD); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
            if (WindowText(hWnd) == kListCaption)
                frames.push_back(hWnd);
        return frames;
    }

    // The host's shown dialog boxes with this title.
    int ShownBoxes(const char* pszCaption) const
    {
        struct Search { DWORD dwProcess; const char* pszCaption; int nBoxes; } search = { 0, pszCaption, 0 };
        ::GetWindowThreadProcessId(m_host->MainWindow(), &search.dwProcess);
        ::EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
            Search& s = *reinterpret_cast<Search*>(lParam);
            DWORD dwProcess = 0;
            ::GetWindowThreadProcessId(hWnd, &dwProcess);
            char szClass[16] = "";
            ::GetClassNameA(hWnd, szClass, sizeof szClass);
            if (dwProcess == s.dwProcess && ::IsWindowVisible(hWnd) && strcmp(szClass, "#32770") == 0
                && WindowText(hWnd) == s.pszCaption)
                ++s.nBoxes;
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.nBoxes;
    }

    HWND FindListFrame() const
    {
        HWND hWndActive = ActiveChild();
        return hWndActive != NULL && WindowText(hWndActive) == kListCaption ? hWndActive : NULL;
    }

    // Window > the n-th child window, which is that window.
    void ActivateFromWindowMenu(char chKey, HWND hWndChild)
    {
        UserInput::PressKey('W', { VK_MENU });
        UserInput::PressKey(chKey);
        ASSERT_TRUE(WaitUntil([&] { return ActiveChild() == hWndChild; })) << "Window > " << chKey;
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
        // A click on the header row gives the grid the keys and picks no
        // row: the first highlight seen is Home's, never a clicked row's
        // still on the screen.
        UserInput::Click(Screen::ClientPoint(hWndGrid, m_nGridX, kHeaderClickY));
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

    // Edit > Copy by its shortcut, in the active window. The clipboard is
    // opened only once the rows are on it: the host's copy fails while
    // another program holds the clipboard open.
    std::vector<StdMemory> CopyWithShortcut()
    {
        EmptyClipboard();
        UserInput::PressKey('C', { VK_CONTROL });
        std::vector<StdMemory> records;
        WaitUntil([&] { return RowsOnClipboard() && !(records = ClipboardRecords()).empty(); });
        return records;
    }

    // Once no other program holds the clipboard open.
    static void EmptyClipboard()
    {
        ASSERT_TRUE(WaitUntil([] { return ::OpenClipboard(NULL) != FALSE; })) << "the clipboard stays open";
        ::EmptyClipboard();
        ::CloseClipboard();
    }

    // The status window's own text is its first pane's.
    std::string StatusText() const
    {
        return WindowText(::FindWindowExA(m_host->MainWindow(), NULL, STATUSCLASSNAMEA, NULL));
    }

    // The host's message box, which must say the text; answered with OK.
    void ExpectBoxSaying(const std::string& strText)
    {
        HWND hWndBox = m_host->WaitForDialog(kHostCaption);
        ASSERT_NE(nullptr, hWndBox) << "no box saying: " << strText;
        EXPECT_EQ(strText, WindowText(::GetDlgItem(hWndBox, kBoxTextId)));
        UserInput::ClickWindow(::GetDlgItem(hWndBox, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndBox); })) << "the box stayed";
        m_host->Settle();
    }

    int MdiChildCount() const
    {
        int nCount = 0;
        HWND hWndClient = m_host->FindShown(kMdiClientClass);
        for (HWND hWnd = ::GetWindow(hWndClient, GW_CHILD); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
            nCount += ::IsWindowVisible(hWnd) ? 1 : 0;
        return nCount;
    }

    const time_t m_tList = 1700000000;
    CSavedRegistryKey m_install{ HKEY_CURRENT_USER, TREKORA_INSTALL_KEY };
    CSavedRegistryKey m_settings{ HKEY_CURRENT_USER, kSettingsKey };
    CSavedRegistryKey m_hostDisplay{ HKEY_CURRENT_USER, kHostDisplayKey };
    CTempFolder m_folder;
    std::unique_ptr<CHostProcess> m_host{ new CHostProcess };
    int m_nGridX = 0, m_nFirstRowY = 0, m_nRowPitch = 0;
};

// Opened from the File menu, the list window holds the list's bands, and
// at its default size the form fits it: no scrolling to reach Select All
// and UnSelect All.
TEST_F(UserSession, TheListOpensWithItsBandsAndTheWholeFormInView)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    EXPECT_EQ(0, ::GetWindowLongA(::GetDlgItem(hWndFrame, kViewPane), GWL_STYLE) & WS_HSCROLL);
    EXPECT_TRUE(m_host->CloseMainWindow());
}

TEST_F(UserSession, ABandUncheckedInTheOpenListLeavesTheListOpen)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(UncheckBandInOpenList(hWndFrame));
    // Wine's combo box takes every system key, Alt+F4 too: the focus moves on.
    UserInput::ClickWindow(FormControl(hWndFrame, IDC_GRID));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

TEST_F(UserSession, ClicksShiftClicksAndCtrlClicksPickTheShownRows)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(UncheckBandInOpenList(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(PickRows(hWndFrame));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// Create stores the picked rows, named by the chosen column, in a new
// document of each model, and the status bar says what it stored.
TEST_F(UserSession, CreateStoresThePickedRowsForEachModel)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithPickedRows(hWndFrame));

    CreateFor(hWndFrame, kHandheld);
    EXPECT_EQ(StatusText(),
              "Create stored 4 memories in Handheld1; the radio refused 0 rows for frequency and 0 for capacity.");
    ExpectPickedChannels(CopyWithShortcut(), 0, kHandheld);
    ASSERT_NO_FATAL_FAILURE(ActivateFromWindowMenu(kListWindowKey, hWndFrame));
    CreateFor(hWndFrame, kMobile);
    ExpectPickedChannels(CopyWithShortcut(), 0, kMobile);
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// Copy in the list window takes the picked rows; pasted into a radio
// document they follow the memories it holds, and the status bar says so
// in Create's words.
TEST_F(UserSession, CopyAndPasteCarryThePickedRows)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithPickedRows(hWndFrame));
    CreateFor(hWndFrame, kMobile);
    const HWND hWndMobile = ActiveChild();

    ASSERT_NO_FATAL_FAILURE(ActivateFromWindowMenu(kListWindowKey, hWndFrame));
    ExpectPickedChannels(CopyWithShortcut(), 0, "Copy from the list");
    ASSERT_NO_FATAL_FAILURE(ActivateFromWindowMenu(kFirstDocumentWindowKey, hWndMobile));
    UserInput::PressKey('V', { VK_CONTROL });
    m_host->Settle();
    EXPECT_EQ(StatusText(),
              "Paste stored 4 memories in Mobile1; the radio refused 0 rows for frequency and 0 for capacity.");
    std::vector<StdMemory> mobile = CopyWithShortcut();
    EXPECT_EQ(8u, mobile.size());
    ExpectPickedChannels(mobile, 4, "pasted after the created ones");
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A paste of a clipboard without rows stores nothing and says why, in a box
// and in the status bar.
TEST_F(UserSession, APasteOfNoRowsSaysWhy)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    CreateFor(hWndFrame, kMobile);
    EmptyClipboard();
    UserInput::PressKey('V', { VK_CONTROL });
    const std::string strWhy = std::string("Paste stored nothing in Mobile1: ") + HOST_PASTE_NO_ROWS_REASON;
    ASSERT_NO_FATAL_FAILURE(ExpectBoxSaying(strWhy));
    EXPECT_EQ(strWhy, StatusText());
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// With every band unticked nothing is shown: Create makes no document and
// says why.
TEST_F(UserSession, CreateWithEveryBandUntickedMakesNoDocument)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
    for (const char* pszBand : { "2M", "6M", "70CM" })
        ToggleBand(hWndBands, pszBand);
    ASSERT_EQ(std::vector<LRESULT>(3, 0), ItemData(hWndBands)) << "a band still ticked";
    ChooseInDropDown(FormControl(hWndFrame, IDC_MODULES), kMobile);
    UserInput::ClickWindow(FormControl(hWndFrame, IDC_CREATE));
    ASSERT_NO_FATAL_FAILURE(ExpectBoxSaying(TREKORA_NOTHING_TO_CREATE_TEXT));
    EXPECT_EQ(1, MdiChildCount()) << "a document was made";
    EXPECT_EQ(hWndFrame, ActiveChild());
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A simplex memory shows no offset in the radio document, as the CSV saved
// from it (File > Save as CSV) writes none; one that goes plus shows the
// offset that the file writes.
TEST_F(UserSession, ASimplexMemoryShowsNoOffsetInTheDocumentAsInItsCsv)
{
    // The first two rows of the list: 6 m going plus, 2 m simplex.
    const int kPlusMemory = 0, kSimplexMemory = 1;
    const int kOffsetColumn = 5, kCsvOffsetField = 4;
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    CreateFor(hWndFrame, kMobile);
    HWND hWndDocument = ActiveChild();
    HWND hWndList = ::FindWindowExA(::GetDlgItem(hWndDocument, kViewPane), NULL, WC_LISTVIEWA, NULL);
    ASSERT_NE(nullptr, hWndList);
    const std::string strPlusOffset = ListViewItemText(hWndList, kPlusMemory, kOffsetColumn);
    EXPECT_NE("", strPlusOffset);
    EXPECT_EQ("", ListViewItemText(hWndList, kSimplexMemory, kOffsetColumn));

    const std::string strCsv = m_folder.AddFile("mobile.csv");
    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('C');
    HWND hWndSave = m_host->WaitForDialog(kSaveAsCaption);
    ASSERT_NE(nullptr, hWndSave) << "no Save As dialog";
    // The file's name goes where the dialog has the keyboard focus.
    HWND hWndFocus = FocusInThreadOf(hWndSave);
    ASSERT_NE(nullptr, hWndFocus);
    ::SendMessageA(hWndFocus, WM_SETTEXT, 0, (LPARAM)strCsv.c_str());
    UserInput::PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hWndSave); })) << "the dialog stayed";
    m_host->Settle();

    std::ifstream file(strCsv);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(file, line);)
    {
        std::vector<std::string> fields;
        std::istringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    ASSERT_GT(lines.size(), (size_t)kSimplexMemory + 1) << strCsv;
    EXPECT_EQ(strPlusOffset + "00", lines[kPlusMemory + 1][kCsvOffsetField]);
    EXPECT_EQ("0.000000", lines[kSimplexMemory + 1][kCsvOffsetField]);
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A list that Trekora rewrites is offered in a prompt that says why, and
// Yes loads it.
TEST_F(UserSession, ARewrittenListIsOfferedAndYesLoadsIt)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    WriteList(m_folder.Path() + "\\" + kListFile, kSecondList);
    m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList + 60));
    // The first tick finds the list changed, the second finds it as the
    // first did and offers it.
    HWND hWndView = ::GetDlgItem(hWndFrame, kViewPane);
    ::PostMessage(hWndView, WM_TIMER, kWatchTimer, 0);
    ::PostMessage(hWndView, WM_TIMER, kWatchTimer, 0);
    HWND hWndPrompt = m_host->WaitForDialog(kListCaption);
    ASSERT_NE(nullptr, hWndPrompt) << "no change prompt";
    EXPECT_FALSE(WindowText(::GetDlgItem(hWndPrompt, kBoxTextId)).empty()) << "a prompt without text";
    UserInput::ClickWindow(::GetDlgItem(hWndPrompt, IDYES));
    HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 4; }))
        << "the rewritten list's 1.25 m band is not there";
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A header border dragged to the left narrows its column and cuts its
// caption; a double-click on it fits the column to the caption, which is
// whole on the screen again, one character narrower than the loaded width
// (which leaves a character to spare).
TEST_F(UserSession, AHeaderBorderDraggedAndDoubleClickedSizesItsColumn)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
    HFONT hFont = TextPicture::DialogFont();
    const int nCaptionInk = TextPicture::InkWidth(hFont, kCaptions[kSizedColumn]);
    const int nCharWidth = TextPicture::AverageCharWidth(hFont);
    ::DeleteObject(hFont);

    std::pair<int, int> cell;
    int nInk = 0;
    ASSERT_NO_FATAL_FAILURE(ReadHeaderCell(hWndGrid, kSizedColumn, cell, nInk));
    const int nLoadedWidth = CellWidth(cell);
    ASSERT_EQ(nCaptionInk, nInk) << "the caption is cut after the load";

    // The border is the cell's right edge, just right of its shadow line.
    const POINT border = Screen::ClientPoint(hWndGrid, cell.second + 1, kHeaderClickY);
    UserInput::Drag(border, { border.x - kDragLeftBy, border.y });
    ASSERT_NO_FATAL_FAILURE(ReadHeaderCell(hWndGrid, kSizedColumn, cell, nInk, nLoadedWidth - kDragLeftBy));
    EXPECT_EQ(nLoadedWidth - kDragLeftBy, CellWidth(cell)) << "the column did not follow the drag";
    EXPECT_LT(nInk, nCaptionInk) << "narrowed, the column still shows its whole caption";

    UserInput::DoubleClick(Screen::ClientPoint(hWndGrid, cell.second + 1, kHeaderClickY));
    ASSERT_NO_FATAL_FAILURE(ReadHeaderCell(hWndGrid, kSizedColumn, cell, nInk, nLoadedWidth - nCharWidth));
    EXPECT_EQ(nLoadedWidth - nCharWidth, CellWidth(cell)) << "not fitted to the caption";
    EXPECT_EQ(nCaptionInk, nInk) << "fitted, the column cuts its caption";
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// Ctrl+A in the grid picks every shown row as Select All does: Copy then
// hands over the same rows, not only the one picked before.
TEST_F(UserSession, CtrlAInTheGridPicksWhatSelectAllPicks)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(UncheckBandInOpenList(hWndFrame));
    UserInput::ClickWindow(FormControl(hWndFrame, IDC_SELECT_ALL));
    m_host->Settle();
    const std::vector<std::pair<std::string, uint32_t>> selectAll = CopiedChannels();
    ASSERT_GT(selectAll.size(), 1u);

    // Leaves the second shown row picked alone, the grid with the keys.
    HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
    ASSERT_NO_FATAL_FAILURE(MeasureGridRows(hWndGrid));
    ASSERT_EQ(1u, CopiedChannels().size());
    UserInput::PressKey('A', { VK_CONTROL });
    m_host->Settle();
    EXPECT_EQ(selectAll, CopiedChannels());
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// From the grid Tab goes through the form's controls in reading order and
// back to the grid; Shift+Tab goes the same way round backwards.
TEST_F(UserSession, TabAndShiftTabGoThroughTheFormInReadingOrder)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
    // A click in the header row gives the grid the focus and picks no row.
    ASSERT_NO_FATAL_FAILURE(MeasureGridRows(hWndGrid));
    ASSERT_EQ(hWndGrid, FocusInThreadOf(hWndGrid));

    auto expectTabs = [&](const std::vector<int>& order, const std::vector<WORD>& modifiers) {
        for (int nId : order) {
            UserInput::PressKey(VK_TAB, modifiers);
            m_host->Settle();
            EXPECT_EQ(FormControl(hWndFrame, nId), FocusInThreadOf(hWndGrid))
                << (modifiers.empty() ? "Tab" : "Shift+Tab") << " to control " << nId;
        }
    };
    const std::vector<int> forward(std::begin(kTabOrder), std::end(kTabOrder));
    expectTabs(forward, {});
    std::vector<int> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back(IDC_GRID);
    expectTabs(backward, { VK_SHIFT });
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// Ctrl+F4 closes the list window; the name column chosen in it is chosen
// again when the host starts anew.
TEST_F(UserSession, CtrlF4ClosesTheListAndTheNameChoiceIsKeptAcrossARestart)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithBands(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(ChooseNameSource(hWndFrame));
    UserInput::PressKey(VK_F4, { VK_CONTROL });
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndFrame); })) << "the list window did not close";
    ASSERT_TRUE(m_host->CloseMainWindow());

    m_host.reset(new CHostProcess);
    ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
    EXPECT_EQ(kNameSource, WindowText(FormControl(hWndFrame, IDC_NAME_SOURCE)));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// With the list window active its File menu has the host's items around
// the list's own Close: New, Trekora List, Close, and Exit after them. Each
// is chosen as a user does, from the keyboard (Wine does not read another
// process's menus). Trekora List with the list window open brings that
// window forward: there is still one.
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

    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('T');
    m_host->Settle();
    EXPECT_EQ(hWndFirst, ActiveChild());
    EXPECT_EQ(1u, ListFrames().size()) << "File > Trekora List opened a second list window";

    // The keyboard opens File on its first item; Close is the third.
    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey(VK_DOWN);
    UserInput::PressKey(VK_DOWN);
    UserInput::PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndFirst); })) << "the third item is not Close";
    m_host->Settle();

    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('X');
    EXPECT_TRUE(WaitUntil([&] { return m_host->HasEnded(); })) << "File > Exit did not end the host";
}

// File > Trekora List twice, with a radio document opened between: one list
// window, brought forward, and a change of the list gives one prompt.
TEST_F(UserSession, TheListOpenedTwiceIsOneWindowWithOnePrompt)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
    ASSERT_NO_FATAL_FAILURE(CreateFor(hWndFrame, kHandheld));
    ASSERT_NE(hWndFrame, ActiveChild()) << "the new radio document is active";
    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('T');
    ASSERT_TRUE(WaitUntil([&] { return ActiveChild() == hWndFrame; })) << "the list window is not brought forward";
    m_host->Settle();
    ASSERT_EQ(std::vector<HWND>{ hWndFrame }, ListFrames());

    WriteList(m_folder.Path() + "\\" + kListFile, kSecondList);
    m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList + 60));
    for (HWND hWndList : ListFrames()) {
        ::PostMessage(::GetDlgItem(hWndList, kViewPane), WM_TIMER, kWatchTimer, 0);
        ::PostMessage(::GetDlgItem(hWndList, kViewPane), WM_TIMER, kWatchTimer, 0);
    }
    HWND hWndPrompt = m_host->WaitForDialog(kListCaption);
    ASSERT_NE(nullptr, hWndPrompt) << "no change prompt";
    m_host->Settle();
    EXPECT_EQ(1, ShownBoxes(kListCaption));
    UserInput::ClickWindow(::GetDlgItem(hWndPrompt, IDNO));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndPrompt); }));
    m_host->Settle();
    EXPECT_EQ(0, ShownBoxes(kListCaption));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// A list that is no database is told in one box, which names it by its
// Windows path; the window then says on the screen, in the grid's place,
// that no list was loaded and why.
TEST_F(UserSession, ADamagedListIsToldOnceByItsWindowsPathAndInTheGridsPlace)
{
    const std::string strList = m_folder.Path() + "\\" + kListFile;
    std::ofstream(strList, std::ios::binary | std::ios::trunc) << "not a list";
    ASSERT_TRUE(m_host->Start());
    UserInput::PressKey('F', { VK_MENU });
    UserInput::PressKey('T');
    HWND hWndBox = m_host->WaitForDialog(kHostCaption);
    ASSERT_NE(nullptr, hWndBox) << "no box for the damaged list";
    EXPECT_EQ(1, ShownBoxes(kHostCaption));
    const std::string strText = WindowText(::GetDlgItem(hWndBox, kBoxTextId));
    EXPECT_NE(std::string::npos, strText.find("'" + strList + "'")) << strText;
    EXPECT_EQ(std::string::npos, strText.find("dosdevices")) << strText;
    UserInput::ClickWindow(::GetDlgItem(hWndBox, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hWndBox); })) << "the box stayed";
    m_host->Settle();
    EXPECT_EQ(0, ShownBoxes(kHostCaption)) << "a second box followed";

    HWND hWndFrame = FindListFrame();
    ASSERT_NE(nullptr, hWndFrame);
    HWND hWndNote = FormControl(hWndFrame, IDC_NO_LIST);
    ASSERT_NE(nullptr, hWndNote);
    EXPECT_TRUE(::IsWindowVisible(hWndNote));
    EXPECT_FALSE(::IsWindowVisible(FormControl(hWndFrame, IDC_GRID))) << "the note takes the grid's place";
    const std::string strNote = WindowText(hWndNote);
    EXPECT_EQ(0u, strNote.find("No Trekora list was loaded")) << strNote;
    EXPECT_NE(std::string::npos, strNote.find(strText)) << strNote;
    EXPECT_GT(Screen::CPicture::OfWindow(hWndNote).CountOtherThan(::GetSysColor(COLOR_BTNFACE)), kDrawnPixels)
        << "the note is not drawn";
    EXPECT_TRUE(m_host->CloseMainWindow());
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

// Maximised, restored and resized by its border, the list window draws
// every control under its grid at the new place, as the screen shows it.
// Made smaller than the rows, the grid shows the same rows and thumb after
// the top row's band is unchecked and checked again.
TEST_F(UserSession, TheListWindowKeepsItsControlsDrawnThroughResizes)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
    ExpectBottomControlsDrawn(hWndFrame, "opened");

    RECT rectOpened;
    ::GetWindowRect(hWndFrame, &rectOpened);
    ASSERT_NO_FATAL_FAILURE(MaximiseFrame(hWndFrame));
    ExpectBottomControlsDrawn(hWndFrame, "maximised");
    EXPECT_TRUE(Screen::CPicture::OfWindow(m_host->MainWindow())
                    .SavePng(std::string(E2E_PICTURE_FOLDER) + "\\" + kMaximisedPicture));
    ASSERT_NO_FATAL_FAILURE(RestoreFrame(hWndFrame, rectOpened));
    ExpectBottomControlsDrawn(hWndFrame, "restored");
    ASSERT_NO_FATAL_FAILURE(DragFrameCorner(hWndFrame, kGrowBy));
    ExpectBottomControlsDrawn(hWndFrame, "dragged larger");
    ASSERT_NO_FATAL_FAILURE(DragFrameCorner(hWndFrame, kShrinkBy));
    ExpectBottomControlsDrawn(hWndFrame, "dragged smaller");

    {
        SCOPED_TRACE("the top row's band hidden and shown again");
        HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
        HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
        ASSERT_TRUE(::GetWindowLongA(hWndGrid, GWL_STYLE) & WS_VSCROLL) << "all rows fit: nothing to check";
        const Screen::CPicture before = Screen::CPicture::OfWindow(hWndGrid);
        ToggleBand(hWndBands, kTopRowBand);
        EXPECT_TRUE(WaitUntil([&] { return !(Screen::CPicture::OfWindow(hWndGrid) == before); }))
            << "the rows did not hide";
        ToggleBand(hWndBands, kTopRowBand);
        EXPECT_TRUE(WaitUntil([&] { return Screen::CPicture::OfWindow(hWndGrid) == before; }, 3000))
            << "the grid shows other rows, or its thumb elsewhere, than before";
        UserInput::ClickWindow(hWndGrid);
    }
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// "Selected bands" says what it holds from the load on and after a reload;
// Space in a list just opened from the keyboard changes nothing; a quick
// double-click on a band toggles it twice.
TEST_F(UserSession, TheBandListsCaptionKeysAndClicks)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
    HWND hWndBands = FormControl(hWndFrame, IDC_BANDS);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 3; }));
    EXPECT_EQ(kFirstListBands, WindowText(hWndBands)) << "caption after the load";
    const std::vector<LRESULT> allChecked(3, 1);

    // Focus on the closed control: a click opens it, Escape closes it.
    UserInput::ClickWindow(hWndBands);
    ASSERT_NE(nullptr, OpenDropList(*m_host));
    UserInput::PressKey(VK_ESCAPE);
    m_host->Settle();
    for (WORD nOpenKey : { VK_DOWN, VK_F4 })
    {
        SCOPED_TRACE(nOpenKey == VK_DOWN ? "opened with Down" : "opened with F4");
        UserInput::PressKey(nOpenKey);
        ASSERT_NE(nullptr, OpenDropList(*m_host));
        UserInput::PressKey(VK_SPACE);
        m_host->Settle();
        EXPECT_EQ(allChecked, ItemData(hWndBands));
        EXPECT_EQ(kFirstListBands, WindowText(hWndBands));
        UserInput::PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return m_host->FindShown(kDropListClass) == NULL; })) << "the list stays open";
    }

    {
        SCOPED_TRACE("a double-click on a band");
        UserInput::PressKey(VK_F4);
        HWND hWndList = OpenDropList(*m_host);
        ASSERT_NE(nullptr, hWndList);
        const int nBand = ComboItemIndex(hWndBands, kTopRowBand);
        const POINT item = DropListItemPoint(hWndList, nBand);
        UserInput::DoubleClick(item);
        m_host->Settle();
        EXPECT_EQ(allChecked, ItemData(hWndBands)) << "toggled once";
        EXPECT_NE(nullptr, m_host->FindShown(kDropListClass)) << "the list closed";
        // One click more, elsewhere on the item: one toggle.
        UserInput::Click({ item.x + 10, item.y });
        m_host->Settle();
        EXPECT_EQ(0, ::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)nBand, 0));
        EXPECT_EQ("2M, 70CM", WindowText(hWndBands));
        UserInput::PressKey(VK_ESCAPE);
        m_host->Settle();
    }

    {
        SCOPED_TRACE("a rewritten list");
        WriteList(m_folder.Path() + "\\" + kListFile, kSecondList);
        m_folder.SetFileTime(kListFile, FileTimeFromUnix(m_tList + 60));
        ::PostMessage(::GetDlgItem(hWndFrame, kViewPane), WM_TIMER, kWatchTimer, 0);
        HWND hWndPrompt = m_host->WaitForDialog(kListCaption);
        ASSERT_NE(nullptr, hWndPrompt) << "no change prompt";
        UserInput::ClickWindow(::GetDlgItem(hWndPrompt, IDYES));
        ASSERT_TRUE(WaitUntil([&] { return ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) == 4; }));
        m_host->Settle();
        EXPECT_EQ(kSecondListBands, WindowText(hWndBands)) << "caption after the reload";
    }
    UserInput::ClickWindow(FormControl(hWndFrame, IDC_GRID));
    EXPECT_TRUE(m_host->CloseMainWindow());
}

// In the list window every column shows its whole caption, with its mark,
// at the left end or the right end of the grid (a long notes column is cut
// down to size), the last one clear of the scroll bar; so after the comment
// mark moves to the sponsor column. The widest item of each drop-down list fits into its list.
TEST_F(UserSession, ColumnsShowTheirCaptionsAndListsTheirItems)
{
    HWND hWndFrame = NULL;
    ASSERT_NO_FATAL_FAILURE(StartWithList(hWndFrame));
    HWND hWndGrid = FormControl(hWndFrame, IDC_GRID);
    ASSERT_TRUE(::GetWindowLongA(hWndGrid, GWL_STYLE) & WS_HSCROLL) << "all columns fit: no right end";
    size_t nLeftEnd = 0, nRightEnd = 0;
    {
        SCOPED_TRACE("left end");
        ASSERT_NO_FATAL_FAILURE(ExpectCaptionsShown(hWndGrid, kCaptions, false, nLeftEnd));
    }
    {
        SCOPED_TRACE("right end");
        ASSERT_NO_FATAL_FAILURE(ScrollGridToTheRight(hWndGrid));
        ASSERT_NO_FATAL_FAILURE(ExpectCaptionsShown(hWndGrid, kCaptions, true, nRightEnd));
    }
    EXPECT_GE(nLeftEnd + nRightEnd, kCaptions.size()) << "a column is never wholly in view";
    {
        SCOPED_TRACE("the sponsor column marked as the comment source");
        ChooseInDropDown(FormControl(hWndFrame, IDC_COMMENT_SOURCE), kSponsor);
        std::vector<std::string> captions = kCaptions;
        captions[10] = kNotes;
        captions[11] = std::string(kSponsor) + "\n(Comment)";
        ASSERT_NO_FATAL_FAILURE(ScrollGridToTheRight(hWndGrid));
        ExpectCaptionsShown(hWndGrid, captions, true, nRightEnd);
    }

    ExpectWidestItemFits(FormControl(hWndFrame, IDC_MODULES), kWidestModule);
    ExpectWidestItemFits(FormControl(hWndFrame, IDC_NAME_SOURCE), kNotes);
    ExpectWidestItemFits(FormControl(hWndFrame, IDC_COMMENT_SOURCE), kNotes);
    // Wine's combo box takes every system key, Alt+F4 too: the focus moves on.
    UserInput::ClickWindow(hWndGrid);
    EXPECT_TRUE(m_host->CloseMainWindow());
}

} // namespace

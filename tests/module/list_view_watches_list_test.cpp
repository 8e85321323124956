// The list window's watch for a new list: ticks of timer 200 compare the
// stamps (modification time and size) of "~result.mdb" and "~select.txt" with
// the last seen ones, a change that a second tick finds as the first did is
// offered in the "Trekora List" prompt, and Yes reloads the list in place.
// Ticks are sent by the test; times are set with SetFileTime.
#include "HostedList.h"

#include <sqlext.h>

#include <fstream>
#include <iterator>

namespace {

const char kPromptTitle[] = "Trekora List";
const char kPromptText[] = "The Trekora list has changed.\nDo you want to load the new list?";
const char kListFile[] = TREKORA_LIST_FILE;
const char kSelectionFile[] = TREKORA_SELECT_FILE;
const char kUnreadList[] = "The new Trekora list could not be read, so the list shown stays.";

const time_t kListTime = 1700000000;
const time_t kSelectionTime = 1700000100;
const ULONGLONG kMillisecond = 10000;       // in FILETIME units

FILETIME FileTimeAfter(time_t t, ULONGLONG nMilliseconds)
{
    FILETIME ft = FileTimeFromUnix(t);
    ULARGE_INTEGER n = { { ft.dwLowDateTime, ft.dwHighDateTime } };
    n.QuadPart += nMilliseconds * kMillisecond;
    ft.dwLowDateTime = n.LowPart;
    ft.dwHighDateTime = n.HighPart;
    return ft;
}

const std::vector<ListRow> kThreeRows = {
    { "2M", "146.940", "-", "Q1AAA", "Alpha", "Club A" },
    { "70CM", "442.100", "+", "Q1BBB", "Bravo", "Club B" },
    { "2M", "147.300", "+", "Q1CCC", "Charlie", "Club C" },
};
const std::vector<ListRow> kFiveRows = {
    { "2M", "145.110", "-", "Q2AAA", "Ashcombe", "Net 1" },
    { "2M", "145.130", "-", "Q2BBB", "Brindlemoor", "Net 2" },
    { "70CM", "443.000", "+", "Q2CCC", "Corrowick", "Net 3" },
    { "6M", "53.010", "-", "Q2DDD", "Dunmere", "Net 4" },
    { "2M", "146.520", "", "Q2EEE", "Elmsby", "Net 5" },
};

// Enough rows for a file larger than a list of a few rows.
std::vector<ListRow> ManyRows(size_t nRows)
{
    return std::vector<ListRow>(nRows, kFiveRows[0]);
}

class ListWatch : public HostedListTest {
protected:
    void SetUp() override
    {
        WriteList(kThreeRows, kListTime);
        WriteSelection(kSelectionTime);
    }

    // The prompts shown so far, each checked for its title and text.
    size_t Prompts()
    {
        for (const CMessageBoxAnswerer::Box& box : m_boxes.m_boxes) {
            EXPECT_EQ(box.caption, kPromptTitle);
            EXPECT_EQ(box.text, kPromptText);
        }
        return m_boxes.m_boxes.size();
    }

    // One tick, answered with nAnswer when it prompts; whether it prompted.
    bool TickAnswering(int nAnswer)
    {
        size_t nBefore = m_boxes.m_boxes.size();
        m_boxes.m_nAnswer = nAnswer;
        Tick();
        return Prompts() > nBefore;
    }

    // Two ticks: the first finds the files changed, the second, finding them
    // as the first did, offers the change. Whether the second prompted.
    bool SettledTickAnswering(int nAnswer)
    {
        EXPECT_FALSE(TickAnswering(nAnswer)) << "offered while it may still be changing";
        return TickAnswering(nAnswer);
    }

    // Unchecks the band list's item of pszBand, as a click in the list does.
    void UncheckBand(const char* pszBand)
    {
        CCheckComboBox& bands = Bands();
        const int nIndex = bands.FindStringExact(-1, pszBand);
        ASSERT_NE(nIndex, CB_ERR) << pszBand;
        bands.SetItemData(nIndex, 0);
        m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDS, CBN_SELCHANGE), (LPARAM)bands.m_hWnd);
    }

    bool IsRowHidden(long nRow)
    {
        Grid().SetRow(nRow);
        return Grid().GetRowHidden() != FALSE;
    }

    // The list of three rows, its 70CM row hidden, as the window shows it.
    void ExpectTheFirstListShown()
    {
        ASSERT_EQ(Grid().GetRowCount(), 3);
        for (long nRow = 1; nRow <= 3; ++nRow) {
            StdMemory* pMemory = RowRecord(nRow);
            ASSERT_NE(pMemory, nullptr) << nRow;
            EXPECT_EQ(NameOf(*pMemory), (LPCSTR)CallSignAt(nRow)) << nRow;
        }
        EXPECT_EQ(CallSignAt(3), "Q1CCC");
        EXPECT_EQ(Bands().GetCount(), 2);
        EXPECT_EQ(Bands().GetItemData(Bands().FindStringExact(-1, "70CM")), 0u);
        EXPECT_TRUE(IsRowHidden(2));
        EXPECT_FALSE(IsRowHidden(1));
    }

    // Yes to the prompt (the first box), OK to a box after it.
    void AnswerOkAfterThePrompt()
    {
        m_boxes.m_nAnswer = m_boxes.m_boxes.size() == 1 ? IDYES : IDOK;
    }

    // Yes on a list that cannot be read: one message, besides the prompt,
    // saying so and why.
    void ExpectOneUnreadListMessage(const char* pszWhy)
    {
        ASSERT_EQ(m_boxes.m_boxes.size(), 2u);
        EXPECT_EQ(m_boxes.m_boxes[0].text, kPromptText);
        const std::string& strText = m_boxes.m_boxes[1].text;
        EXPECT_EQ(strText.find(kUnreadList), 0u) << strText;
        EXPECT_NE(strText.find(pszWhy), std::string::npos) << strText;
        m_boxes.m_boxes.clear();
    }

    CString CallSignAt(long nRow)
    {
        Grid().SetRow(nRow);
        Grid().SetCol(5);
        return Grid().GetText();
    }
};

TEST_F(ListWatch, UnchangedFilesAreNotOffered) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(TickAnswering(IDNO));
    EXPECT_FALSE(TickAnswering(IDNO));
}

// Answered No, a change is not offered again until that file changes again.
TEST_F(ListWatch, ChangeAnsweredNoIsOfferedOnlyOnce) {
    const struct { const char* what; bool bList; } cases[] = {
        { "list database", true }, { "selection file alone", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(), nullptr);
        auto touch = [&](time_t t) { c.bList ? SetListTime(t) : SetSelectionTime(t); };
        touch(kSelectionTime + 1000);
        EXPECT_TRUE(SettledTickAnswering(IDNO));
        EXPECT_FALSE(TickAnswering(IDNO));
        EXPECT_FALSE(TickAnswering(IDNO));
        EXPECT_EQ(Grid().GetRowCount(), 3) << "No loads nothing";
        touch(kSelectionTime + 2000);
        EXPECT_TRUE(SettledTickAnswering(IDNO));
        Close();
        SetListTime(kListTime);
        SetSelectionTime(kSelectionTime);
    }
}

// A list written in pieces, each tick finding another size (and the same
// whole second), is offered once, when a tick finds it as the one before.
TEST_F(ListWatch, ListWrittenInPiecesIsOfferedOnceWhenWhole) {
    ASSERT_NE(Open(), nullptr);
    const std::string strWhole = m_folder.AddFile("whole.mdb");
    WriteListFile(strWhole, kFiveRows);
    std::string strBytes;
    {
        std::ifstream file(strWhole, std::ios::binary);
        strBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(strBytes.size(), 4096u);
    const FILETIME ftWritten = FileTimeAfter(kListTime + 60, 0);
    const size_t nPieces = 4;
    for (size_t nPiece = 1; nPiece <= nPieces; ++nPiece) {
        SCOPED_TRACE(nPiece);
        {
            std::ofstream file(FilePath(kListFile), std::ios::binary | std::ios::trunc);
            file.write(strBytes.data(), (std::streamsize)(strBytes.size() * nPiece / nPieces));
        }
        m_folder.SetFileTime(kListFile, ftWritten);
        EXPECT_FALSE(TickAnswering(IDYES)) << "offered while it was being written";
    }
    EXPECT_TRUE(TickAnswering(IDYES)) << "whole, and as the tick before found it";
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(Grid().GetRowCount(), 5);
    EXPECT_EQ(CallSignAt(5), "Q2EEE");
    EXPECT_FALSE(TickAnswering(IDYES));
}

// A list offered and answered No, then written again within the same second:
// a later time in that second, or the same time with another size, is a
// new list.
TEST_F(ListWatch, ListWrittenAgainWithinTheSecondIsOffered) {
    const std::vector<ListRow> manyRows = ManyRows(400);
    const struct { const char* what; ULONGLONG nLaterMs; const std::vector<ListRow>* pRows; } cases[] = {
        { "later in the same second, same size", 700, &kThreeRows },
        { "same time, another size", 200, &manyRows },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteList(kThreeRows, kListTime);
        ASSERT_NE(Open(), nullptr);
        m_folder.SetFileTime(kListFile, FileTimeAfter(kListTime + 60, 200));
        EXPECT_TRUE(SettledTickAnswering(IDNO));
        const FileStamp offered = Probe().StampsSeen().list;
        WriteListFile(FilePath(kListFile), *c.pRows);
        m_folder.SetFileTime(kListFile, FileTimeAfter(kListTime + 60, c.nLaterMs));
        WIN32_FILE_ATTRIBUTE_DATA now;
        ASSERT_TRUE(GetFileAttributesExA(FilePath(kListFile).c_str(), GetFileExInfoStandard, &now));
        EXPECT_EQ(now.nFileSizeLow == offered.nSize, c.pRows == &kThreeRows) << "the case's size";
        EXPECT_TRUE(SettledTickAnswering(IDYES));
        EXPECT_EQ(Grid().GetRowCount(), (long)c.pRows->size());
        Close();
    }
}

// A missing selection file hides nothing: the database is still compared.
TEST_F(ListWatch, ListChangeIsOfferedWhileTheSelectionFileIsMissing) {
    ASSERT_NE(Open(), nullptr);
    RemoveFile(kSelectionFile);
    SetListTime(kListTime + 60);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
    WriteSelection(kSelectionTime);
    EXPECT_FALSE(TickAnswering(IDNO)) << "back as it was last seen";
    SetSelectionTime(kSelectionTime + 60);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
}

// Until a selection file has been seen, only the database counts; the
// prompt's answer takes the selection file's stamp in.
TEST_F(ListWatch, SelectionFileSeenFirstByAPromptIsComparedAfterIt) {
    RemoveFile(kSelectionFile);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Probe().StampsSeen().select.bFound);
    WriteSelection(kSelectionTime);
    EXPECT_FALSE(TickAnswering(IDNO));
    SetSelectionTime(kSelectionTime + 60);
    EXPECT_FALSE(TickAnswering(IDNO)) << "only the database is compared";
    EXPECT_FALSE(TickAnswering(IDNO));

    SetListTime(kListTime + 60);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
    SetSelectionTime(kSelectionTime + 120);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
}

TEST_F(ListWatch, MissingListIsOfferedWhenItIsBackWithAnotherTime) {
    ASSERT_NE(Open(), nullptr);
    const std::string strAside = FilePath("aside.mdb");
    m_folder.AddFile("aside.mdb");
    ASSERT_TRUE(MoveFileA(FilePath(kListFile).c_str(), strAside.c_str()));
    EXPECT_FALSE(TickAnswering(IDYES));
    EXPECT_FALSE(TickAnswering(IDYES));

    ASSERT_TRUE(MoveFileA(strAside.c_str(), FilePath(kListFile).c_str()));
    EXPECT_FALSE(TickAnswering(IDYES)) << "back with the stamp last seen";
    EXPECT_FALSE(TickAnswering(IDYES));
    SetListTime(kListTime + 60);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
}

TEST_F(ListWatch, YesReloadsTheNewList) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Grid().GetRowCount(), 3);
    WriteList(kFiveRows, kListTime + 60);
    EXPECT_TRUE(SettledTickAnswering(IDYES));

    EXPECT_EQ(Grid().GetRowCount(), 5);
    EXPECT_EQ(CallSignAt(1), "Q2AAA");
    EXPECT_EQ(CallSignAt(5), "Q2EEE");
    for (long nRow = 1; nRow <= 5; ++nRow) {
        StdMemory* pMemory = RowRecord(nRow);
        ASSERT_NE(pMemory, nullptr) << nRow;
        EXPECT_EQ(NameOf(*pMemory), (LPCSTR)CallSignAt(nRow));
    }
    EXPECT_FALSE(TickAnswering(IDYES)) << "the loaded list is the one seen";
    EXPECT_FALSE(TickAnswering(IDYES));
    EXPECT_TRUE(Probe().IsListFound());
}

// A list written again while its prompt is open: Yes loads it as it is then,
// and that is the list seen.
TEST_F(ListWatch, ChangeDuringThePromptIsLoadedByTheYes) {
    ASSERT_NE(Open(), nullptr);
    WriteList(kThreeRows, kListTime + 60);
    m_boxes.m_whileOpen = [&] { WriteList(kFiveRows, kListTime + 120); };
    EXPECT_TRUE(SettledTickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_EQ(Grid().GetRowCount(), 5);
    const FILETIME ftRewritten = FileTimeFromUnix(kListTime + 120);
    EXPECT_EQ(CompareFileTime(&Probe().StampsSeen().list.ftWrite, &ftRewritten), 0);
    EXPECT_FALSE(TickAnswering(IDNO));
    EXPECT_FALSE(TickAnswering(IDNO));
}

// A list written again while a load reads it (here: as the load runs its
// count) has a newer stamp than the one the load kept, and is offered.
TEST_F(ListWatch, ListWrittenDuringTheLoadIsOfferedAfterIt) {
    static CTempFolder* s_pFolder = nullptr;
    static CImportHook* s_pHook = nullptr;
    struct Rewrite {
        static SQLRETURN SQL_API ExecDirect(SQLHSTMT hstmt, SQLCHAR* pszSQL, SQLINTEGER nLength)
        {
            s_pFolder->SetFileTime(kListFile, FileTimeFromUnix(kListTime + 60));
            return s_pHook->Original<decltype(&::SQLExecDirect)>()(hstmt, pszSQL, nLength);
        }
    };
    CImportHook hook(GetModuleHandleA("mfc42.dll"), "odbc32.dll", "SQLExecDirect",
                     reinterpret_cast<FARPROC>(&Rewrite::ExecDirect));
    ASSERT_TRUE(hook.IsHooked());
    s_pFolder = &m_folder;
    s_pHook = &hook;
    ASSERT_NE(Open(), nullptr);
    s_pFolder = nullptr;
    s_pHook = nullptr;
    EXPECT_EQ(Grid().GetRowCount(), 3);
    EXPECT_TRUE(SettledTickAnswering(IDNO));
}

// The watch's timer, as the module sets it: id 200, every three seconds.
TEST_F(ListWatch, TimerTicksEveryThreeSeconds) {
    struct SetTimerCall { HWND hWnd; UINT_PTR nId; UINT nElapse; };
    static std::vector<SetTimerCall> s_calls;
    static CImportHook* s_pHook = nullptr;
    struct Record {
        static UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nId, UINT nElapse, TIMERPROC pfn)
        {
            s_calls.push_back({ hWnd, nId, nElapse });
            return s_pHook->Original<decltype(&::SetTimer)>()(hWnd, nId, nElapse, pfn);
        }
    };
    // Loaded here, so that the hook is in place before the host loads it.
    HMODULE hModule = LoadLibraryA("TrekoraConverter.dll");
    ASSERT_NE(hModule, nullptr);
    {
        CImportHook hook(hModule, "user32.dll", "SetTimer", reinterpret_cast<FARPROC>(&Record::SetTimer));
        ASSERT_TRUE(hook.IsHooked());
        s_pHook = &hook;
        s_calls.clear();
        ASSERT_NE(Open(), nullptr);
        s_pHook = nullptr;
    }
    FreeLibrary(hModule);
    std::vector<SetTimerCall> viewCalls;
    for (const SetTimerCall& call : s_calls)
        if (call.hWnd == m_pView->m_hWnd)
            viewCalls.push_back(call);
    ASSERT_EQ(viewCalls.size(), 1u) << "the view's timers";
    EXPECT_EQ(viewCalls[0].nId, kWatchTimer);
    EXPECT_EQ(viewCalls[0].nElapse, 3000u);
}

// While the prompt is open, ticks keep coming and the user can still copy:
// no second prompt, and the records copied are those of the list shown.
TEST_F(ListWatch, PromptDoesNotPileUpAndKeepsTheRecords) {
    ASSERT_NE(Open(), nullptr);
    WriteList(kFiveRows, kListTime + 60);
    PutClipboardText("before");
    m_boxes.m_whileOpen = [&] {
        m_pView->SendMessage(WM_TIMER, kWatchTimer, 0);
        m_pView->PostMessage(WM_TIMER, kWatchTimer, 0);     // through the prompt's own loop
        m_pView->PostMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    };
    EXPECT_TRUE(SettledTickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_EQ(Prompts(), 1u);

    std::vector<StdMemory> copied = ClipboardRecords();
    ASSERT_EQ(copied.size(), 3u) << "copied from the list shown while the prompt was open";
    EXPECT_EQ(NameOf(copied[0]), "Q1AAA");
    EXPECT_EQ(NameOf(copied[2]), "Q1CCC");
    EXPECT_EQ(Grid().GetRowCount(), 5) << "then the new list was loaded";
}

// Yes on a list that turned out damaged (cut short, as while it is still
// being written): the window keeps the list it shows, says why once, and
// offers the list again after its next change.
TEST_F(ListWatch, DamagedListAnsweredYesKeepsTheListShown) {
    ASSERT_NE(Open(), nullptr);
    UncheckBand("70CM");
    const std::string strWhole = m_folder.AddFile("whole.mdb");
    WriteListFile(strWhole, ManyRows(400));
    std::string strBytes;
    {
        std::ifstream file(strWhole, std::ios::binary);
        strBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::ofstream(FilePath(kListFile), std::ios::binary | std::ios::trunc) << strBytes.substr(0, strBytes.size() / 2);
    SetListTime(kListTime + 60);
    EXPECT_FALSE(TickAnswering(IDYES));
    m_boxes.m_boxes.clear();
    m_boxes.m_whileOpen = [&] { AnswerOkAfterThePrompt(); };
    Tick();
    m_boxes.m_whileOpen = nullptr;
    ExpectOneUnreadListMessage("is damaged");
    ExpectTheFirstListShown();
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
    EXPECT_FALSE(TickAnswering(IDYES)) << "not offered again before it changes";
    EXPECT_FALSE(TickAnswering(IDYES));

    WriteList(kFiveRows, kListTime + 120);
    EXPECT_TRUE(SettledTickAnswering(IDYES));
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u) << "the prompt only";
    EXPECT_EQ(Grid().GetRowCount(), 5);
    EXPECT_EQ(CallSignAt(5), "Q2EEE");
}

// The list deleted while its prompt is open, then written again: the reload
// finds no list and keeps the one shown; the watch goes on and offers the
// new list when it is there.
TEST_F(ListWatch, ListDeletedAndWrittenAgainAroundAReload) {
    ASSERT_NE(Open(), nullptr);
    UncheckBand("70CM");
    SetListTime(kListTime + 60);
    EXPECT_FALSE(TickAnswering(IDYES));
    m_boxes.m_boxes.clear();
    m_boxes.m_whileOpen = [&] {
        if (m_boxes.m_boxes.size() == 1)
            RemoveFile(kListFile);
        AnswerOkAfterThePrompt();
    };
    Tick();
    m_boxes.m_whileOpen = nullptr;
    ExpectOneUnreadListMessage("Could not find file");
    ExpectTheFirstListShown();
    EXPECT_FALSE(TickAnswering(IDYES));
    EXPECT_FALSE(TickAnswering(IDYES));

    WriteList(kFiveRows, kListTime + 120);
    EXPECT_TRUE(SettledTickAnswering(IDYES));
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u) << "the prompt only";
    EXPECT_EQ(Grid().GetRowCount(), 5);
    EXPECT_FALSE(Bands().GetItemData(Bands().FindStringExact(-1, "70CM")) == 0)
        << "a list loaded shows every band";
}

// The list window closed while its prompt is open: the answer finds the
// view gone and touches nothing of it.
TEST_F(ListWatch, ListClosedWhileThePromptIsOpen) {
    ASSERT_NE(Open(), nullptr);
    SetListTime(kListTime + 60);
    HWND hWndView = m_pView->m_hWnd;
    m_boxes.m_whileOpen = [&] { m_pFrame->PostMessage(WM_CLOSE, 0, 0); };
    EXPECT_TRUE(SettledTickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_FALSE(::IsWindow(hWndView));
    m_pFrame = nullptr;
    m_pView = nullptr;
}

// The list window closed while a box of the reload is open (the list read
// was damaged): the box's answer finds the view gone, and nothing of the
// reload touches it afterwards.
TEST_F(ListWatch, ListClosedWhileAReloadsBoxIsOpen) {
    ASSERT_NE(Open(), nullptr);
    std::ofstream(FilePath(kListFile), std::ios::binary | std::ios::trunc) << "not a list";
    SetListTime(kListTime + 60);
    HWND hWndView = m_pView->m_hWnd;
    EXPECT_FALSE(TickAnswering(IDYES));
    m_boxes.m_boxes.clear();
    m_boxes.m_whileOpen = [&] {
        AnswerOkAfterThePrompt();
        if (m_boxes.m_boxes.size() == 2)
            m_pFrame->DestroyWindow();
    };
    Tick();
    m_boxes.m_whileOpen = nullptr;
    m_pFrame = nullptr;
    m_pView = nullptr;
    ASSERT_EQ(m_boxes.m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, kPromptText);
    EXPECT_EQ(m_boxes.m_boxes[1].text.find(kUnreadList), 0u) << m_boxes.m_boxes[1].text;
    EXPECT_FALSE(::IsWindow(hWndView));
}

// A window that found no list it could read (the folder without it, or a
// file that is no list) says so in the grid's place, and offers the list as
// soon as Trekora writes one that can be read; loaded, the grid is back.
TEST_F(ListWatch, WindowWithoutAListOffersItOnceItCanBeRead) {
    const struct { const char* what; bool bRemove; const char* pszNote; } cases[] = {
        { "the folder without the list", true, "the folder holds no ~result.mdb" },
        { "a file that is no list", false, "is not an Access database file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bRemove)
            RemoveFile(kListFile);
        else
            std::ofstream(FilePath(kListFile), std::ios::binary | std::ios::trunc) << "not a list";
        m_boxes.m_boxes.clear();
        m_boxes.m_nAnswer = 0;
        ASSERT_NE(Open(), nullptr);
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
        const std::string strNote = NoListNote();
        EXPECT_EQ(strNote.rfind("No Trekora list was loaded", 0), 0u) << strNote;
        EXPECT_NE(strNote.find(c.pszNote), std::string::npos) << strNote;
        EXPECT_NE(strNote.find(m_boxes.m_boxes[0].text), std::string::npos) << "the box's text, and more";
        m_boxes.m_boxes.clear();

        WriteList(kFiveRows, kListTime + 60);
        EXPECT_TRUE(SettledTickAnswering(IDYES));
        EXPECT_EQ(m_boxes.m_boxes.size(), 1u) << "the prompt only";
        EXPECT_EQ(Grid().GetRowCount(), 5);
        EXPECT_EQ(CallSignAt(5), "Q2EEE");
        EXPECT_EQ(NoListNote(), "");
        Close();
        WriteList(kThreeRows, kListTime);
    }
}

} // namespace

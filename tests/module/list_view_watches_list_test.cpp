// The list window's watch for a new list: ticks of timer 200 compare the
// modification times of "~result.mdb" and "~select.txt" with the last seen
// ones, a change is offered in the "Trekora List" prompt, and Yes reloads the
// list in place. Ticks are sent by the test; times are set with SetFileTime.
#include "HostedList.h"

namespace {

const char kPromptTitle[] = "Trekora List";
const char kPromptText[] = "The Trekora list has changed.\nDo you want to load the new list?";
const char kListFile[] = "~result.mdb";
const char kSelectionFile[] = "~select.txt";

const time_t kListTime = 1700000000;
const time_t kSelectionTime = 1700000100;

const std::vector<ListRow> kThreeRows = {
    { "2M", "146.940", "-", "W1AAA", "Alpha", "Club A" },
    { "70CM", "442.100", "+", "W1BBB", "Bravo", "Club B" },
    { "2M", "147.300", "+", "W1CCC", "Charlie", "Club C" },
};
const std::vector<ListRow> kFiveRows = {
    { "2M", "145.110", "-", "K2AAA", "Albany", "Net 1" },
    { "2M", "145.130", "-", "K2BBB", "Buffalo", "Net 2" },
    { "70CM", "443.000", "+", "K2CCC", "Corning", "Net 3" },
    { "6M", "53.010", "-", "K2DDD", "Dunkirk", "Net 4" },
    { "2M", "146.520", "", "K2EEE", "Elmira", "Net 5" },
};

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

    CString CallSignAt(long nRow)
    {
        m_pView->m_grid.SetRow(nRow);
        m_pView->m_grid.SetCol(5);
        return m_pView->m_grid.GetText();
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
        EXPECT_TRUE(TickAnswering(IDNO));
        EXPECT_FALSE(TickAnswering(IDNO));
        EXPECT_EQ(m_pView->m_nRows, 3) << "No loads nothing";
        touch(kSelectionTime + 2000);
        EXPECT_TRUE(TickAnswering(IDNO));
        Close();
        SetListTime(kListTime);
        SetSelectionTime(kSelectionTime);
    }
}

TEST_F(ListWatch, NothingIsComparedWhileTheSelectionFileIsMissing) {
    ASSERT_NE(Open(), nullptr);
    RemoveFile(kSelectionFile);
    SetListTime(kListTime + 60);
    EXPECT_FALSE(TickAnswering(IDNO));
    WriteSelection(kSelectionTime);
    EXPECT_TRUE(TickAnswering(IDNO)) << "the database change, once the selection file is back";
}

// Until a selection file has been seen (m_timeSelect 0), only the database
// counts; the prompt's answer takes the selection file's time in.
TEST_F(ListWatch, SelectionFileSeenFirstByAPromptIsComparedAfterIt) {
    RemoveFile(kSelectionFile);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(m_pView->m_timeSelect, CTime(0));
    WriteSelection(kSelectionTime);
    EXPECT_FALSE(TickAnswering(IDNO));
    SetSelectionTime(kSelectionTime + 60);
    EXPECT_FALSE(TickAnswering(IDNO)) << "only the database is compared";

    SetListTime(kListTime + 60);
    EXPECT_TRUE(TickAnswering(IDNO));
    SetSelectionTime(kSelectionTime + 120);
    EXPECT_TRUE(TickAnswering(IDNO));
}

TEST_F(ListWatch, MissingListIsOfferedWhenItIsBackWithAnotherTime) {
    ASSERT_NE(Open(), nullptr);
    const std::string strAside = FilePath("aside.mdb");
    m_folder.AddFile("aside.mdb");
    ASSERT_TRUE(MoveFileA(FilePath(kListFile).c_str(), strAside.c_str()));
    EXPECT_FALSE(TickAnswering(IDYES));

    ASSERT_TRUE(MoveFileA(strAside.c_str(), FilePath(kListFile).c_str()));
    EXPECT_FALSE(TickAnswering(IDYES)) << "back with the time last seen";
    SetListTime(kListTime + 60);
    EXPECT_TRUE(TickAnswering(IDNO));
}

TEST_F(ListWatch, YesReloadsTheNewList) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(m_pView->m_nRows, 3);
    WriteList(kFiveRows, kListTime + 60);
    EXPECT_TRUE(TickAnswering(IDYES));

    EXPECT_EQ(m_pView->m_nRows, 5);
    EXPECT_EQ(m_pView->m_grid.GetRowCount(), 5);
    EXPECT_EQ(CallSignAt(1), "K2AAA");
    EXPECT_EQ(CallSignAt(5), "K2EEE");
    for (long nRow = 1; nRow <= 5; ++nRow) {
        StdMemory* pMemory = RowRecord(nRow);
        ASSERT_NE(pMemory, nullptr) << nRow;
        EXPECT_EQ(NameOf(*pMemory), (LPCSTR)CallSignAt(nRow));
    }
    EXPECT_FALSE(TickAnswering(IDYES)) << "the loaded list is the one seen";
    EXPECT_TRUE(m_pView->m_bListFound);
}

// A file written again between the tick's reading and the reload: the tick
// keeps the time it read, so the next tick offers the newer list.
TEST_F(ListWatch, ChangeDuringThePromptIsOfferedByTheNextTick) {
    ASSERT_NE(Open(), nullptr);
    WriteList(kFiveRows, kListTime + 60);
    m_boxes.m_whileOpen = [&] { SetListTime(kListTime + 120); };
    EXPECT_TRUE(TickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_EQ(m_pView->m_nRows, 5);
    EXPECT_EQ(m_pView->m_timeList, CTime(kListTime + 60));
    EXPECT_TRUE(TickAnswering(IDNO));
    EXPECT_FALSE(TickAnswering(IDNO));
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
    EXPECT_TRUE(TickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_EQ(Prompts(), 1u);

    std::vector<StdMemory> copied = ClipboardRecords();
    ASSERT_EQ(copied.size(), 3u) << "copied from the list shown while the prompt was open";
    EXPECT_EQ(NameOf(copied[0]), "W1AAA");
    EXPECT_EQ(NameOf(copied[2]), "W1CCC");
    EXPECT_EQ(m_pView->m_nRows, 5) << "then the new list was loaded";
}

// The list window closed while its prompt is open: the answer finds the
// view gone and touches nothing of it.
TEST_F(ListWatch, ListClosedWhileThePromptIsOpen) {
    ASSERT_NE(Open(), nullptr);
    SetListTime(kListTime + 60);
    HWND hWndView = m_pView->m_hWnd;
    m_boxes.m_whileOpen = [&] { m_pFrame->PostMessage(WM_CLOSE, 0, 0); };
    EXPECT_TRUE(TickAnswering(IDYES));
    m_boxes.m_whileOpen = nullptr;
    EXPECT_FALSE(::IsWindow(hWndView));
    m_pFrame = nullptr;
    m_pView = nullptr;
}

} // namespace

// Create: the list's output rows stored into a new radio document of the
// module chosen in the Modules list, through the host's own templates and
// radio views, as memories 1, 2, 3 within the radio's capacity and ranges.
#include "HostedList.h"
#include "HostMessages.h"

namespace {

const time_t kListTime = 1700000000;

// The handheld takes 144-148 and 420-450 MHz, the mobile also 6 m.
const std::vector<ListRow> kRows = {
    { "2M", "146.940", "-", "Q1AAA", "Alpha", "Club A" },
    { "70CM", "442.100", "+", "Q1BBB", "Bravo", "Club B" },
    { "6M", "53.020", "-", "Q1CCC", "Charlie", "Club C" },
    { "2M", "147.300", "+", "Q1DDD", "Delta", "Club D" },
    { "70CM", "443.500", "+", "Q1EEE", "Echo", "Club E" },
};

// The host messages that reach windows of this thread, in order.
class CHostMessageLog
{
public:
    struct Message { HWND hWnd; UINT message; WPARAM wParam; };

    CHostMessageLog() { s_pLog = this; m_hHook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, NULL, GetCurrentThreadId()); }
    ~CHostMessageLog() { UnhookWindowsHookEx(m_hHook); s_pLog = nullptr; }

    int Count(UINT message) const
    {
        int nCount = 0;
        for (const Message& m : m_messages)
            nCount += m.message == message;
        return nCount;
    }
    std::vector<WPARAM> MemoryNumbers() const
    {
        std::vector<WPARAM> numbers;
        for (const Message& m : m_messages)
            if (m.message == WM_HOST_SETMEMORY)
                numbers.push_back(m.wParam);
        return numbers;
    }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const UINT hostMessages[] = { WM_HOST_GETCAPACITY, WM_HOST_CHECKFREQUENCY, WM_HOST_SETMEMORY };
        if (nCode == HC_ACTION && s_pLog != nullptr)
            for (UINT message : hostMessages)
                if (pMessage->message == message)
                    s_pLog->m_messages.push_back({ pMessage->hwnd, pMessage->message, pMessage->wParam });
        return CallNextHookEx(NULL, nCode, wParam, lParam);
    }

    static CHostMessageLog* s_pLog;
    HHOOK m_hHook;
    std::vector<Message> m_messages;
};
CHostMessageLog* CHostMessageLog::s_pLog = nullptr;

// The call signs of a document's memories, in memory order, as "n:call".
std::vector<std::string> StoredCallSigns(CRadioDoc* pDoc)
{
    std::vector<std::string> stored;
    for (const auto& entry : pDoc->GetMemories())
        stored.push_back(std::to_string(entry.first) + ":" + NameOf(entry.second));
    return stored;
}

class CreateOutput : public HostedListTest {
protected:
    void SetUp() override { WriteList(kRows, kListTime); }
};

struct RowCase
{
    const char* what;
    HostModel model;
    std::vector<long> selected;
    std::vector<long> hidden;
    std::vector<std::string> stored;
    long nOffered;              // the rows Create takes, as the host's summary counts them
    int nFrequencyRefused;
};

TEST_F(CreateOutput, StoresTheShownRowsOfTheSelectionOrOfTheGrid) {
    const RowCase cases[] = {
        { "no selection: every row", kMobile, {}, {},
          { "1:Q1AAA", "2:Q1BBB", "3:Q1CCC", "4:Q1DDD", "5:Q1EEE" }, 5, 0 },
        { "a refused frequency uses no number", kHandheld, {}, {},
          { "1:Q1AAA", "2:Q1BBB", "3:Q1DDD", "4:Q1EEE" }, 5, 1 },
        { "no selection: hidden rows left out", kMobile, {}, { 1, 4 },
          { "1:Q1BBB", "2:Q1CCC", "3:Q1EEE" }, 3, 0 },
        { "selection: its shown rows in ascending order", kMobile, { 5, 3, 2, 1 }, { 2 },
          { "1:Q1AAA", "2:Q1CCC", "3:Q1EEE" }, 3, 0 },
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(), nullptr);
        SelectRows(c.selected);
        HideRows(c.hidden);
        ChooseModule(c.model);
        CRadioDoc* pDoc = PressCreate(c.model);
        ASSERT_NE(pDoc, nullptr) << "a new document, stored into or not";
        EXPECT_EQ(StoredCallSigns(pDoc), c.stored);
        const CCreateSummary& summary = theApp.GetMainFrame()->GetLastCreate();
        EXPECT_STREQ(summary.strDocument, pDoc->GetTitle());
        EXPECT_EQ(summary.nOffered, c.nOffered);
        EXPECT_EQ(summary.nStored, (int)c.stored.size());
        EXPECT_EQ(summary.nFrequencyRefused, c.nFrequencyRefused);
        EXPECT_EQ(summary.nCapacityRefused, 0);

        // The grid is as the user left it.
        EXPECT_EQ(Grid().GetSelectedCount(), (long)c.selected.size());
        for (long nRow : c.hidden) {
            Grid().SetRow(nRow);
            EXPECT_TRUE(Grid().GetRowHidden());
        }
        Close();
    }
}

// With no shown row to store (every band unticked, or only hidden rows
// picked) Create makes no document, asks the host nothing and says why;
// the status bar keeps what the last Create said.
TEST_F(CreateOutput, WithNoShownRowToStoreMakesNoDocumentAndSaysWhy) {
    struct Case { const char* what; std::vector<long> selected; };
    const Case cases[] = { { "nothing picked", {} }, { "only hidden rows picked", { 2, 3 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(), nullptr);
        SelectRows(c.selected);
        HideRows({ 1, 2, 3, 4, 5 });
        ChooseModule(kTriband);
        const int nDocuments = HostDocumentCount();
        const CString strStatus = theApp.GetMainFrame()->GetStatusText();
        CHostMessageLog log;
        m_boxes.m_boxes.clear();
        EXPECT_EQ(PressCreate(kTriband), nullptr);
        EXPECT_EQ(HostDocumentCount(), nDocuments);
        EXPECT_EQ(log.Count(WM_HOST_GETCAPACITY), 0);
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes.m_boxes[0].text, TREKORA_NOTHING_TO_CREATE_TEXT);
        EXPECT_EQ(theApp.GetMainFrame()->GetStatusText(), strStatus);
        Close();
    }
}

// The radio is asked about the frequency it receives: a handheld takes a
// 2 m repeater whose input lies past 148 MHz, and refuses one whose output
// lies below 144 MHz whatever its input.
TEST_F(CreateOutput, AsksTheRadioAboutTheReceiveFrequency) {
    WriteList({ { "2M", "147.990", "+", "Q1TOP", "Top", "Club" }, { "2M", "143.990", "+", "Q1LOW", "Low", "Club" } },
              kListTime);
    ASSERT_NE(Open(), nullptr);
    ChooseModule(kHandheld);
    CRadioDoc* pDoc = PressCreate(kHandheld);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(StoredCallSigns(pDoc), (std::vector<std::string>{ "1:Q1TOP" }));
    ASSERT_EQ(pDoc->GetMemories().size(), 1u);
    EXPECT_EQ(pDoc->GetMemories().begin()->second.TxFrequency, 148590000u);
}

// The host copies each record as it is sent: what it stores is the list's
// record, byte for byte.
TEST_F(CreateOutput, StoresTheRecordsOfTheList) {
    ASSERT_NE(Open(), nullptr);
    ChooseModule(kMobile);
    CRadioDoc* pDoc = PressCreate(kMobile);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetMemories().size(), kRows.size());
    long nRow = 1;
    for (const auto& entry : pDoc->GetMemories()) {
        StdMemory* pRecord = RowRecord(nRow++);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(memcmp(&entry.second, pRecord, sizeof(StdMemory)), 0) << "memory " << entry.first;
    }
}

// Past the capacity no row gets a message at all; the messages go to the new
// document's view. The host's status bar counts those rows as refused for
// capacity.
TEST_F(CreateOutput, StopsAtTheRadiosCapacity) {
    const int nCapacity = GetRadioModel(kHandheld).nCapacity;
    std::vector<std::string> calls;
    std::vector<ListRow> rows;
    for (int i = 0; i < nCapacity + 2; ++i)
        calls.push_back("N" + std::to_string(i + 1));
    for (const std::string& strCall : calls)
        rows.push_back({ "2M", "146.520", "", strCall.c_str(), "City", "Club" });
    WriteList(rows, kListTime);
    ASSERT_NE(Open(), nullptr);
    ChooseModule(kHandheld);

    CHostMessageLog log;
    CRadioDoc* pDoc = PressCreate(kHandheld);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ((int)pDoc->GetMemories().size(), nCapacity);
    EXPECT_EQ(NameOf(pDoc->GetMemories().rbegin()->second), calls[nCapacity - 1]);
    EXPECT_EQ(log.Count(WM_HOST_GETCAPACITY), 1);
    EXPECT_EQ(log.Count(WM_HOST_CHECKFREQUENCY), nCapacity);
    std::vector<WPARAM> numbers;
    for (int i = 1; i <= nCapacity; ++i)
        numbers.push_back((WPARAM)i);
    EXPECT_EQ(log.MemoryNumbers(), numbers);
    EXPECT_EQ(std::string(theApp.GetMainFrame()->GetStatusText()),
              "Create stored 10 memories in " + std::string(pDoc->GetTitle()) +
              "; the radio refused 0 rows for frequency and 2 for capacity.");
}

// A row whose row value names no record (a row never converted) is passed
// over and uses no memory number.
TEST_F(CreateOutput, LeavesOutRowsWithoutARecord) {
    ASSERT_NE(Open(), nullptr);
    Grid().SetRowData(2, 0);
    Grid().SetRowData(4, Grid().GetRowCount() + 1);
    ChooseModule(kMobile);
    CRadioDoc* pDoc = PressCreate(kMobile);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(StoredCallSigns(pDoc), (std::vector<std::string>{ "1:Q1AAA", "2:Q1CCC", "3:Q1EEE" }));
}

// The Create button waits for a module; without one, Create opens nothing.
TEST_F(CreateOutput, WithoutAChosenModuleOpensNothing) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pView->m_hWnd, IDC_CREATE)));
    EXPECT_EQ(Combo(IDC_MODULES).GetCount(), GetRadioModelCount());
    int nDocuments = HostDocumentCount();
    EXPECT_EQ(PressCreate(kMobile), nullptr);
    EXPECT_EQ(HostDocumentCount(), nDocuments);

    ChooseModule(kHandheld);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pView->m_hWnd, IDC_CREATE)));
    Close();

    // No list: nothing fills the Modules list.
    RemoveFile("~result.mdb");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Combo(IDC_MODULES).GetCount(), 0);
    EXPECT_EQ(PressCreate(kMobile), nullptr);
    EXPECT_EQ(HostDocumentCount(), nDocuments);
}

// A name source chosen by the user reaches the stored records and the copied
// ones, read from the grid; until then the records keep the load's names.
TEST_F(CreateOutput, ChangedNameSourceReachesStoredAndCopiedRecords) {
    ASSERT_NE(Open(), nullptr);
    ChooseModule(kMobile);
    CRadioDoc* pBefore = PressCreate(kMobile);
    ASSERT_NE(pBefore, nullptr);
    EXPECT_EQ(NameOf(pBefore->GetMemories().begin()->second), "Q1AAA");

    CComboBox& names = Combo(IDC_NAME_SOURCE);
    names.SetCurSel(names.FindStringExact(-1, "City"));
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(names.GetDlgCtrlID(), CBN_CLOSEUP), (LPARAM)names.m_hWnd);
    // What the grid shows is what the name is taken from.
    Grid().SetRow(1);
    Grid().SetCol(8);
    Grid().SetText("Edited");

    CRadioDoc* pAfter = PressCreate(kMobile);
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(StoredCallSigns(pAfter),
              (std::vector<std::string>{ "1:Edited", "2:Bravo", "3:Charlie", "4:Delta", "5:Echo" }));
    EXPECT_EQ(NameOf(pBefore->GetMemories().begin()->second), "Q1AAA") << "stored records are the host's";

    CopyFromMenu();
    std::vector<StdMemory> copied = ClipboardRecords();
    ASSERT_EQ(copied.size(), kRows.size());
    EXPECT_EQ(NameOf(copied[0]), "Edited");
    EXPECT_EQ(NameOf(copied[4]), "Echo");
}

} // namespace

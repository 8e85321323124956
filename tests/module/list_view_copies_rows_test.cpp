// Copy: the list's output rows put on the host's row clipboard, as records
// and as text, by the host's Edit Copy routed through the list frame; and
// pasted into a radio document of the host, the same records.
#include "HostedList.h"
#include "ClipBoard.h"
#include "MemoryText.h"

#include <sstream>

namespace {

// The tests write a five-row list, open it in the host, select or hide rows, run the host's Edit
// Copy and read the clipboard back, both as records and as text. The clipboard starts with a known
// text, so a Copy that does nothing can be told from one that empties it. Copied records are
// compared byte for byte with those behind the grid rows, or by name where only the choice of rows
// matters.
const time_t kListTime = 1700000000;
const char kUntouched[] = "clipboard before the copy";

const std::vector<ListRow> kRows = {
    { "2M", "146.940", "-", "Q1AAA", "Alpha", "Club A", "Hilltop site", "100" },
    { "70CM", "442.100", "+", "Q1BBB", "Bravo", "Club B", "Linked" },
    { "6M", "53.020", "-", "Q1CCC", "Charlie", "Club C", "", "88.5" },
    { "2M", "147.300", "+", "Q1DDD", "Delta", "Club D" },
    { "70CM", "443.500", "+", "Q1EEE", "Echo", "Club E" },
};

// Splits clipboard text into lines and tab-separated fields: "a\tb\r\n" gives one row of "a" and
// "b". A line always yields at least one field, even when blank, and a line break at the very end
// adds no row.
std::vector<std::vector<std::string>> TextRows(const std::string& strText)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::vector<std::string> fields(1);
        for (char ch : strLine) {
            if (ch == '\t')
                fields.emplace_back();
            else
                fields.back() += ch;
        }
        rows.push_back(fields);
    }
    return rows;
}

class CopyOutput : public HostedListTest {
protected:
    void SetUp() override
    {
        WriteList(kRows, kListTime);
        PutClipboardText(kUntouched);
    }

    std::vector<std::string> CopiedNames()
    {
        std::vector<std::string> names;
        for (const StdMemory& memory : ClipboardRecords())
            names.push_back(NameOf(memory));
        return names;
    }
};

TEST_F(CopyOutput, PutsTheRecordsAndTheirTextOnTheClipboard) {
    ASSERT_NE(Open(), nullptr);
    SelectRows({ 3, 1 });
    CopyFromMenu();

    std::vector<StdMemory> copied = ClipboardRecords();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(memcmp(&copied[0], RowRecord(1), sizeof(StdMemory)), 0);
    EXPECT_EQ(memcmp(&copied[1], RowRecord(3), sizeof(StdMemory)), 0);

    std::vector<std::vector<std::string>> text = TextRows(ClipboardText());
    ASSERT_EQ(text.size(), 3u) << "a caption line and one line per record";
    EXPECT_EQ(text[0][0], "Channel");
    for (size_t i = 0; i < copied.size(); ++i) {
        ASSERT_GE(text[i + 1].size(), 10u);
        EXPECT_EQ(text[i + 1][0], std::to_string(i + 1));
        EXPECT_EQ(text[i + 1][1], NameOf(copied[i]));
        EXPECT_EQ(text[i + 1][2], (LPCSTR)MemoryFrequencyText((long)copied[i].RxFrequency));
        EXPECT_EQ(text[i + 1][9], CommentOf(copied[i]));
    }
    EXPECT_EQ(text[1][1], "Q1AAA");
    EXPECT_EQ(text[1][9], "Hilltop site");
}

TEST_F(CopyOutput, TakesTheShownRowsOfTheSelectionOrOfTheGrid) {
    const struct {
        const char* what;
        std::vector<long> selected;
        std::vector<long> hidden;
        std::vector<std::string> copied;    // empty: the clipboard keeps its text
    } cases[] = {
        { "no selection: every row, no frequency check", {}, {},
          { "Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE" } },
        { "no selection: hidden rows left out", {}, { 2, 5 }, { "Q1AAA", "Q1CCC", "Q1DDD" } },
        { "selection: its shown rows in ascending order", { 4, 2, 1 }, { 1 }, { "Q1BBB", "Q1DDD" } },
        { "every row hidden", {}, { 1, 2, 3, 4, 5 }, {} },
        { "selection of hidden rows only", { 1, 2 }, { 1, 2 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(), nullptr);
        SelectRows(c.selected);
        HideRows(c.hidden);
        PutClipboardText(kUntouched);
        CopyFromMenu();
        EXPECT_EQ(CopiedNames(), c.copied);
        if (c.copied.empty()) {
            EXPECT_EQ(ClipboardText(), kUntouched);
        }
        Close();
    }
}

TEST_F(CopyOutput, LeavesOutRowsWithoutARecord) {
    ASSERT_NE(Open(), nullptr);
    Grid().SetRowData(1, 0);
    Grid().SetRowData(3, -1);
    CopyFromMenu();
    EXPECT_EQ(CopiedNames(), (std::vector<std::string>{ "Q1BBB", "Q1DDD", "Q1EEE" }));
}

// A host that gave the list no clipboard object: Copy does nothing.
TEST_F(CopyOutput, WithoutAClipboardObjectDoesNothing) {
    ASSERT_NE(Open(), nullptr);
    CClipBoard* pClipBoard = Probe().ClipBoard();
    Probe().ClipBoard() = NULL;
    CopyFromMenu();
    Probe().ClipBoard() = pClipBoard;
    EXPECT_EQ(ClipboardText(), kUntouched);
    EXPECT_TRUE(CopiedNames().empty());
}

// The user picks a source in the name or comment list and closes it up, as
// the choice is taken.
void ChooseSource(CWnd* pView, int nListId, const char* lpszSource)
{
    const HWND hWndList = ::GetDlgItem(pView->GetSafeHwnd(), nListId);
    const LRESULT nItem = ::SendMessage(hWndList, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)lpszSource);
    ASSERT_NE(nItem, CB_ERR) << lpszSource;
    ::SendMessage(hWndList, CB_SETCURSEL, (WPARAM)nItem, 0);
    ::SendMessage(hWndList, CB_SHOWDROPDOWN, TRUE, 0);
    ::SendMessage(hWndList, CB_SHOWDROPDOWN, FALSE, 0);
}

// Sources chosen after the load name the copied records, not the ones the
// load filled them from.
TEST_F(CopyOutput, NamesAndCommentsFollowTheSourcesChosenSinceTheLoad) {
    const struct {
        const char* name;
        const char* comment;
        std::vector<std::string> names, comments;
    } cases[] = {
        { "City", "Sponsor", { "Alpha", "Bravo", "Charlie", "Delta", "Echo" },
          { "Club A", "Club B", "Club C", "Club D", "Club E" } },
        { "Sponsor", "Callsign", { "Club A", "Club B", "Club C", "Club D", "Club E" },
          { "Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(), nullptr);
        ChooseSource(m_pView, IDC_NAME_SOURCE, c.name);
        ChooseSource(m_pView, IDC_COMMENT_SOURCE, c.comment);
        CopyFromMenu();
        std::vector<std::string> names, comments;
        for (const StdMemory& memory : ClipboardRecords()) {
            names.push_back(NameOf(memory));
            comments.push_back(CommentOf(memory));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(comments, c.comments);
        Close();
    }
}

// Paste in a radio document of the host stores what Copy put there.
TEST_F(CopyOutput, PastesIntoARadioDocumentAsTheSameRecords) {
    ASSERT_NE(Open(), nullptr);
    CopyFromMenu();
    CRadioDoc* pDoc = NewRadioDocument(kMobile);
    ASSERT_NE(pDoc, nullptr);
    m_documents.push_back(pDoc);
    ASSERT_EQ(ViewOf(pDoc)->PasteChannels(), (int)kRows.size());
    // Nothing is selected or hidden, so Copy took all five rows in grid order, and the n-th stored
    // memory must equal the record of row n.
    long nRow = 1;
    for (const auto& entry : pDoc->GetMemories())
        EXPECT_EQ(memcmp(&entry.second, RowRecord(nRow++), sizeof(StdMemory)), 0) << entry.first;
}

} // namespace

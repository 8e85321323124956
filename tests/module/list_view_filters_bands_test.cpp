// The band filter and the row selection of the list view on loaded lists
// inside the host: toggles in the real open band list (clicks through the
// input queue) hide and show their band's rows, Select All and UnSelect All
// set the grid's selection; a row listed under several bands follows them
// all, rows that lead to no record follow their band, and neither Select
// All nor the outputs ever take a row without a record.
#include "HostedList.h"
#include "UserInput.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<long>;

const time_t kListTime = 1700000000;

ListRow Row(const char* band, const char* output, const char* callsign)
{
    return { band, output, "", callsign, "Fernwick", "Radio Club" };
}

// Rows 1 to 6 of the list, bands in list order 2M, 6M, 70CM.
const std::vector<ListRow> kBandRows = {
    Row("2M", "146.940", "Q1ABC"), Row("70CM", "443.350", "Q2XYZ"), Row("2M", "147.000", "Q3SIM"),
    Row("6M", "52.525", "Q4SIX"), Row("70CM", "444.000", "Q5SEV"), Row("2M", "145.230", "Q6TWO"),
};

class BandFilter : public HostedListTest
{
protected:
    // Trekora's two files, as the change watch wants them.
    CDBReaderView* Load(const std::vector<ListRow>& rows)
    {
        WriteList(rows, kListTime);
        WriteSelection(kListTime);
        return Open();
    }

    HWND BandList() { return Bands().m_hWnd; }

    int BandIndex(const char* pszBand)
    {
        return (int)::SendMessage(BandList(), CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)pszBand);
    }

    // Opens the band list's drop-down, which then reports its colours.
    HWND DropDown()
    {
        ::SendMessage(BandList(), CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info = { sizeof info };
        ::GetComboBoxInfo(BandList(), &info);
        ::UpdateWindow(info.hwndList);
        PumpMessages();
        return info.hwndList;
    }

    // The toggle of the band list's drop-down as the view hears it.
    void Toggle(const char* pszBand)
    {
        const int nIndex = BandIndex(pszBand);
        ASSERT_NE(nIndex, CB_ERR) << pszBand;
        const LRESULT nCheck = ::SendMessage(BandList(), CB_GETITEMDATA, nIndex, 0);
        ::SendMessage(BandList(), CB_SETITEMDATA, nIndex, nCheck == 0 ? 1 : 0);
        m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDS, CBN_SELCHANGE), (LPARAM)BandList());
    }

    Rows HiddenRows()
    {
        Rows rows;
        for (long nRow = 1; nRow <= Grid().GetRowCount(); ++nRow) {
            Grid().SetRow(nRow);
            if (Grid().GetRowHidden())
                rows.push_back(nRow);
        }
        return rows;
    }

    Rows SelectedRows()
    {
        Rows rows;
        for (long nRow = Grid().GetNextSelectedRow(0); nRow != -1;
             nRow = Grid().GetNextSelectedRow(nRow))
            rows.push_back(nRow);
        return rows;
    }

    std::vector<int> Applied()
    {
        std::vector<int> checks;
        for (int i = 0; i < Bands().GetCount(); ++i)
            checks.push_back(Bands().GetItemData(i) != 0);
        return checks;
    }

    void Press(UINT nButton)
    {
        ::SendMessage(::GetDlgItem(m_pView->m_hWnd, nButton), BM_CLICK, 0, 0);
    }
};

TEST_F(BandFilter, ClicksInTheOpenBandListHideAndShowTheirBandsRows)
{
    ASSERT_NE(Load(kBandRows), nullptr);
    ASSERT_EQ(Applied(), std::vector<int>({ 1, 1, 1 }));
    m_pFrame->GetParentFrame()->SetForegroundWindow();
    HWND hWndList = DropDown();

    struct Step { const char* pszBand; int nQuarter; Rows hidden; std::vector<int> applied; };
    const Step steps[] = {
        { "70CM", 1, { 2, 5 }, { 1, 1, 0 } },
        { "6M", 3, { 2, 4, 5 }, { 1, 0, 0 } },
        { "70CM", 1, { 4 }, { 1, 0, 1 } },
        { "6M", 3, {}, { 1, 1, 1 } },
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(user_input::ClickAt(user_input::ListItemPoint(hWndList, BandIndex(step.pszBand), step.nQuarter)));
        EXPECT_EQ(HiddenRows(), step.hidden) << step.pszBand;
        EXPECT_EQ(Applied(), step.applied) << step.pszBand;
        EXPECT_TRUE(::SendMessage(BandList(), CB_GETDROPPEDSTATE, 0, 0)) << "the list stays open";
    }
    ::SendMessage(BandList(), CB_SHOWDROPDOWN, FALSE, 0);
}

// The band list keeps one item for a band whatever its letter case (the last
// spelling): its check hides and shows the rows of every spelling.
TEST_F(BandFilter, RowsOfOneBandInAnyLetterCaseHideTogether)
{
    std::vector<ListRow> rows = kBandRows;
    rows.push_back(Row("2m", "146.520", "Q7LOW"));
    ASSERT_NE(Load(rows), nullptr);
    ASSERT_EQ(Bands().GetCount(), 3);
    CString strFirst;
    Bands().GetLBText(0, strFirst);
    ASSERT_EQ(strFirst, "2m");
    Toggle("2m");
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3, 6, 7 }));
    Toggle("70CM");
    EXPECT_EQ(HiddenRows(), Rows({ 1, 2, 3, 5, 6, 7 }));
    Toggle("2m");
    Toggle("70CM");
    EXPECT_EQ(HiddenRows(), Rows());
}

// Two spellings of a band that differ in letter case only, accented letters
// included, are one item of the band list: its check hides and shows the
// rows of both, and Create then stores only the other band's row.
struct Spellings
{
    const char* pszFirst;       // as the list holds them, in UTF-8
    const char* pszSecond;
};

void PrintTo(const Spellings& spellings, std::ostream* os)
{
    *os << spellings.pszFirst << " / " << spellings.pszSecond;
}

class BandSpellings : public BandFilter, public ::testing::WithParamInterface<Spellings>
{
};

TEST_P(BandSpellings, FollowTheirOneItemIntoCreate)
{
    const Spellings& spellings = GetParam();
    ASSERT_NE(Load({ Row(spellings.pszFirst, "146.940", "Q1ABC"), Row("6M", "52.525", "Q4SIX"),
                     Row(spellings.pszSecond, "147.000", "Q3SIM") }), nullptr);
    ASSERT_EQ(Bands().GetCount(), 2);
    CString strItem;
    Bands().GetLBText(BandIndex("6M") == 0 ? 1 : 0, strItem);
    Toggle(strItem);
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3 }));
    ChooseModule(kMobile);
    CRadioDoc* pDoc = PressCreate(kMobile);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetMemories().size(), 1u);
    EXPECT_EQ(NameOf(pDoc->GetMemories().begin()->second), "Q4SIX");
    Toggle(strItem);
    EXPECT_EQ(HiddenRows(), Rows());
}

INSTANTIATE_TEST_SUITE_P(LetterCase, BandSpellings,
                         ::testing::Values(Spellings{ "B\xC3\xA4nde", "B\xC3\x84NDE" },
                                           Spellings{ "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9" }));

TEST_F(BandFilter, ABandWithTrailingBlanksIsTheSameItemAndFollowsItsCheck)
{
    std::vector<ListRow> rows = kBandRows;
    rows.push_back(Row("2M  ", "146.520", "Q7BLK"));
    ASSERT_NE(Load(rows), nullptr);
    EXPECT_EQ(Bands().GetCount(), 3) << "one 2M item";
    Toggle("2M");
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3, 6, 7 }));
    Toggle("2M");
    EXPECT_EQ(HiddenRows(), Rows());
}

TEST_F(BandFilter, SelectAllSelectsHiddenRowsTooAndUnselectAllClears)
{
    ASSERT_NE(Load(kBandRows), nullptr);
    Press(IDC_UNSELECT_ALL);
    EXPECT_EQ(SelectedRows(), Rows()) << "nothing to clear";
    Toggle("2M");
    Press(IDC_SELECT_ALL);
    EXPECT_EQ(SelectedRows(), Rows({ 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3, 6 })) << "selecting shows nothing";
    Press(IDC_UNSELECT_ALL);
    EXPECT_EQ(SelectedRows(), Rows());
}

TEST_F(BandFilter, CreateAfterSelectAllStoresTheRowsOfTheCheckedBandsOnly)
{
    ASSERT_NE(Load(kBandRows), nullptr);
    Toggle("70CM");
    Press(IDC_SELECT_ALL);
    ChooseModule(kMobile);
    CRadioDoc* pDoc = PressCreate(kMobile);
    ASSERT_NE(pDoc, nullptr);
    std::vector<std::string> stored;
    for (const auto& entry : pDoc->GetMemories())
        stored.push_back(NameOf(entry.second));
    EXPECT_EQ(stored, std::vector<std::string>({ "Q1ABC", "Q3SIM", "Q4SIX", "Q6TWO" }));
}

TEST_F(BandFilter, ReloadShowsEveryRowWithEveryBandChecked)
{
    ASSERT_NE(Load(kBandRows), nullptr);
    Toggle("70CM");
    Toggle("6M");
    ASSERT_EQ(HiddenRows(), Rows({ 2, 4, 5 }));
    WriteList(kBandRows, kListTime + 60);
    m_boxes.m_nAnswer = IDYES;
    TickTwice();
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << "the change prompt";
    EXPECT_EQ(HiddenRows(), Rows());
    EXPECT_EQ(Applied(), std::vector<int>({ 1, 1, 1 }));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(::SendMessage(BandList(), CB_GETITEMDATA, i, 0), 0) << i;
    Toggle("2M");
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3, 6 })) << "the filter goes on from the new list";
}

TEST_F(BandFilter, SelectAllOnAnEmptyGridSelectsNothingAndRepaintsIt)
{
    ASSERT_NE(Load({ Row("Radio Points of Interest", "146.940", "Q1POI") }), nullptr);
    ASSERT_EQ(Grid().GetRowCount(), 0);
    Grid().UpdateWindow();
    Press(IDC_SELECT_ALL);
    EXPECT_EQ(SelectedRows(), Rows());
    RECT rect;
    EXPECT_TRUE(::GetUpdateRect(Grid().m_hWnd, &rect, FALSE));
}

TEST_F(BandFilter, RowsWithoutARecordFollowTheirBandButAreNeverSelected)
{
    // The component refuses the third row's frequency: the row is shown
    // without a record, and the load goes on.
    ASSERT_NE(Load({ Row("2M", "146.940", "Q1ABC"), Row("70CM", "443.350", "Q2XYZ"),
                     Row("6M", "99999", "Q3BAD"), Row("6M", "52.525", "Q4AFT") }), nullptr);
    ASSERT_EQ(Grid().GetRowCount(), 4);
    ASSERT_EQ(RowRecord(3), nullptr);
    ASSERT_NE(RowRecord(4), nullptr);
    Toggle("6M");
    EXPECT_EQ(HiddenRows(), Rows({ 3, 4 }));
    Press(IDC_SELECT_ALL);
    EXPECT_EQ(SelectedRows(), Rows({ 1, 2, 4 }));
    Toggle("6M");
    EXPECT_EQ(HiddenRows(), Rows());
}

// A band text holding the list separator ("220,33CM") is offered to the band
// list as its pieces; the row is shown while any of them is checked. The
// 10 GHz row is shown without a record and follows its band. Copy and
// Create hand on the records of the shown rows that have one, in order.
TEST_F(BandFilter, RowsOfSeveralBandsAndRowsWithoutARecordFollowTheirChecksIntoTheOutputs)
{
    ASSERT_NE(Load({ Row("2M", "146.940", "Q1ABC"), Row("220,33CM", "223.500", "Q2MUL"),
                     Row("220", "224.100", "Q3TWO"), Row("33CM", "927.500", "Q4NIN"),
                     Row("3CM", "10000.000", "Q5TEN"), Row("2M", "147.000", "Q6END") }), nullptr);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << "the row that could not be converted";
    ASSERT_EQ(Bands().GetCount(), 4) << "2M, 220, 33CM, 3CM: the list separator is a comma";
    ASSERT_NE(BandIndex("220"), CB_ERR);
    ASSERT_NE(BandIndex("33CM"), CB_ERR);
    ASSERT_EQ(RowRecord(5), nullptr);

    struct Step { const char* pszBand; Rows hidden; Rows copied; };
    const Step steps[] = {
        { "220", { 3 }, { 1, 2, 4, 6 } },
        { "33CM", { 2, 3, 4 }, { 1, 6 } },
        { "3CM", { 2, 3, 4, 5 }, { 1, 6 } },
        { "220", { 4, 5 }, { 1, 2, 3, 6 } },
        { "3CM", { 4 }, { 1, 2, 3, 6 } },
        { "33CM", {}, { 1, 2, 3, 4, 6 } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszBand);
        Toggle(step.pszBand);
        EXPECT_EQ(HiddenRows(), step.hidden);
        PutClipboardText("before the copy");
        CopyFromMenu();
        const std::vector<StdMemory> copied = ClipboardRecords();
        ASSERT_EQ(copied.size(), step.copied.size());
        for (size_t i = 0; i < copied.size(); ++i)
            EXPECT_EQ(memcmp(&copied[i], RowRecord(step.copied[i]), sizeof(StdMemory)), 0) << "row " << step.copied[i];
    }

    // Only bands the tri-band radio takes are left shown; row 5 is shown.
    Toggle("33CM");
    ASSERT_EQ(HiddenRows(), Rows({ 4 }));
    ChooseModule(kTriband);
    CRadioDoc* pDoc = PressCreate(kTriband);
    ASSERT_NE(pDoc, nullptr);
    const Rows stored = { 1, 2, 3, 6 };
    ASSERT_EQ(pDoc->GetMemories().size(), stored.size());
    size_t i = 0;
    for (const auto& entry : pDoc->GetMemories())
        EXPECT_EQ(memcmp(&entry.second, RowRecord(stored[i++]), sizeof(StdMemory)), 0) << "memory " << entry.first;
}

}  // namespace

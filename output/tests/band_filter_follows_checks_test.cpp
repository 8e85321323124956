// The band filter and Select All on a real grid control: rows follow the
// check of the band whose name their band cell holds, whatever its letter
// case, a row listed under several bands is shown while any of them is
// checked, only changed bands are touched, rows without a record follow
// their band and blank rows stay as they are, and Select All leaves rows
// without a record out.
#include "SpreadSheetTestSupport.h"

#include "BandFilter.h"
#include "CheckComboBox.h"

#include <set>

namespace {

using Rows = std::vector<long>;
using Checks = std::vector<BYTE>;

// Band cells of rows 1..11, '|' standing for the user's list separator.
// Row 8 has no record (its frequency could not be converted); row 11 is
// blank, as a load leaves the rows it never reached.
const char* const kRowBands[] = { "2M", "70CM", "2M", "6M", "2m", "70CM", "2M", "2M", "2M|6M", "6m| 70CM", "" };
const std::set<long> kRowsWithoutRecord = { 8, 11 };
const char* const kBandNames[] = { "2M", "6M", "70CM" };     // the band list, in order

class BandFilterTest : public SpreadSheetTest
{
protected:
    void SetUp() override
    {
        SpreadSheetTest::SetUp();
        m_grid.SetRowCount(_countof(kRowBands));
        m_grid.SetColCount(2);
        for (long nRow = 1; nRow <= (long)_countof(kRowBands); ++nRow)
            SetTextAt(kBandColumn, nRow, WithListSeparator(kRowBands[nRow - 1]));
        for (const char* pszName : kBandNames)
            m_names.Add(pszName);
        m_applied.Add(1);
        m_applied.Add(1);
        m_applied.Add(1);
    }

    static CString WithListSeparator(const char* pszBands)
    {
        CString strBands(pszBands);
        strBands.Replace("|", GetListSeparator());
        return strBands;
    }

    void Apply(const Checks& checks)
    {
        CByteArray now;
        for (BYTE check : checks)
            now.Add(check);
        ApplyBandChecks(m_grid, m_names, now, m_applied);
    }

    Rows HiddenRows()
    {
        Rows rows;
        for (long nRow = 1; nRow <= m_grid.GetRowCount(); ++nRow) {
            m_grid.SetRow(nRow);
            if (m_grid.GetRowHidden())
                rows.push_back(nRow);
        }
        return rows;
    }

    Checks Applied() const
    {
        return Checks(m_applied.GetData(), m_applied.GetData() + m_applied.GetSize());
    }

    CStringArray m_names;
    CByteArray m_applied;
    RowHasRecord m_hasRecord = [](long nRow) { return kRowsWithoutRecord.count(nRow) == 0; };
};

TEST_F(BandFilterTest, UncheckingABandHidesExactlyItsRowsAndCheckingShowsThem)
{
    struct Step { Checks checks; Rows hidden; const char* pszWhy; };
    const Step steps[] = {
        { { 0, 1, 1 }, { 1, 3, 5, 7, 8 }, "2m and the row without a record too; 2M|6M stays for 6M" },
        { { 0, 1, 0 }, { 1, 2, 3, 5, 6, 7, 8 }, "6m| 70CM stays for 6M" },
        { { 0, 0, 0 }, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, "rows of several bands go with the last; blank row stays" },
        { { 1, 0, 0 }, { 2, 4, 6, 10 }, "2M|6M back with 2M" },
        { { 1, 0, 1 }, { 4 }, "6m| 70CM back with 70CM" },
        { { 1, 1, 1 }, {}, "" },
    };
    for (const Step& step : steps) {
        Apply(step.checks);
        EXPECT_EQ(HiddenRows(), step.hidden) << step.pszWhy;
        EXPECT_EQ(Applied(), step.checks);
    }
}

TEST_F(BandFilterTest, OnlyBandsWhoseCheckChangedAreTouched)
{
    // A row hidden by other means stays hidden while its band keeps its check.
    Hide(2);
    Apply({ 1, 0, 1 });
    EXPECT_EQ(HiddenRows(), Rows({ 2, 4 }));
    // So does a row of several bands while none of them changes.
    Hide(10);
    Apply({ 0, 0, 1 });
    EXPECT_EQ(HiddenRows(), Rows({ 1, 2, 3, 4, 5, 7, 8, 9, 10 }));
}

TEST_F(BandFilterTest, BandNameInOtherLetterCaseMovesTheSameRows)
{
    m_names.SetAt(1, "6m");
    Apply({ 1, 0, 1 });
    EXPECT_EQ(HiddenRows(), Rows({ 4 }));
    Apply({ 1, 1, 1 });
    EXPECT_EQ(HiddenRows(), Rows());
}

TEST_F(BandFilterTest, BandMatchingNoRowHidesNothing)
{
    m_names.SetAt(1, "23CM");
    Apply({ 1, 1, 1 });
    Apply({ 1, 0, 1 });
    EXPECT_EQ(HiddenRows(), Rows());
}

TEST_F(BandFilterTest, EmptyAppliedStatesCountAsNoChange)
{
    m_applied.RemoveAll();
    Apply({ 0, 1, 0 });
    EXPECT_EQ(HiddenRows(), Rows());
    EXPECT_EQ(Applied(), Checks({ 0, 1, 0 }));
    Apply({ 1, 1, 0 });
    EXPECT_EQ(HiddenRows(), Rows()) << "showing shown rows";
}

TEST_F(BandFilterTest, ItemsWithoutANameMoveNoRows)
{
    m_names.RemoveAt(1, 2);
    m_applied.Add(1);
    Apply({ 1, 0, 0, 0 });
    EXPECT_EQ(HiddenRows(), Rows());
    EXPECT_EQ(Applied(), Checks({ 1, 0, 0, 0 }));
}

TEST_F(BandFilterTest, SelectAllSelectsHiddenRowsButNoRowWithoutARecord)
{
    Apply({ 0, 1, 1 });
    SelectAllRows(m_grid, m_hasRecord);
    EXPECT_EQ(SelectedRows(), Rows({ 1, 2, 3, 4, 5, 6, 7, 9, 10 }));
    m_grid.ClearSelection();
    EXPECT_EQ(SelectedRows(), Rows());
}

TEST_F(BandFilterTest, SelectAllOnAnEmptyGridSelectsNothingAndRepaints)
{
    m_grid.SetRowCount(0);
    m_grid.UpdateWindow();
    SelectAllRows(m_grid, m_hasRecord);
    EXPECT_EQ(SelectedRows(), Rows());
    CRect rect;
    EXPECT_TRUE(::GetUpdateRect(m_grid.GetSafeHwnd(), &rect, FALSE)) << "the whole grid is to be painted";
    CRect client;
    m_grid.GetClientRect(&client);
    EXPECT_EQ(rect, client);
}

}  // namespace

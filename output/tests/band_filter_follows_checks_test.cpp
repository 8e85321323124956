// The band filter and Select All on a real grid control: rows follow the
// check of the band whose name their band cell holds, whatever its letter
// case, only changed bands are touched, and rows without a record stay as
// they are.
#include "SpreadSheetTestSupport.h"

#include "BandFilter.h"

#include <set>

namespace {

using Rows = std::vector<long>;
using Checks = std::vector<BYTE>;

// Band cells of rows 1..8; row 8 has no record.
const char* const kRowBands[] = { "2M", "70CM", "2M", "6M", "2m", "70CM", "2M", "2M" };
const long kRowWithoutRecord = 8;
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
            SetTextAt(kBandColumn, nRow, kRowBands[nRow - 1]);
        for (const char* pszName : kBandNames)
            m_names.Add(pszName);
        m_applied.Add(1);
        m_applied.Add(1);
        m_applied.Add(1);
    }

    void Apply(const Checks& checks)
    {
        CByteArray now;
        for (BYTE check : checks)
            now.Add(check);
        ApplyBandChecks(m_grid, m_names, now, m_applied, m_hasRecord);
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
    RowHasRecord m_hasRecord = [](long nRow) { return nRow != kRowWithoutRecord; };
};

TEST_F(BandFilterTest, UncheckingABandHidesExactlyItsRowsAndCheckingShowsThem)
{
    Apply({ 0, 1, 1 });
    EXPECT_EQ(HiddenRows(), Rows({ 1, 3, 5, 7 })) << "2m too, not the row without a record";
    EXPECT_EQ(Applied(), Checks({ 0, 1, 1 }));
    Apply({ 0, 1, 0 });
    EXPECT_EQ(HiddenRows(), Rows({ 1, 2, 3, 5, 6, 7 }));
    Apply({ 1, 1, 0 });
    EXPECT_EQ(HiddenRows(), Rows({ 2, 6 }));
    Apply({ 1, 1, 1 });
    EXPECT_EQ(HiddenRows(), Rows());
    EXPECT_EQ(Applied(), Checks({ 1, 1, 1 }));
}

TEST_F(BandFilterTest, OnlyBandsWhoseCheckChangedAreTouched)
{
    // A row hidden by other means stays hidden while its band keeps its check.
    Hide(2);
    Apply({ 1, 0, 1 });
    EXPECT_EQ(HiddenRows(), Rows({ 2, 4 }));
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
    EXPECT_EQ(SelectedRows(), Rows({ 1, 2, 3, 4, 5, 6, 7 }));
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

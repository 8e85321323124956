// The grid's model on its own: the cell texts it keeps row by row, the cell
// types it keeps by column, and the column widths it keeps as texts are put.
#include "GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace {

typedef std::map<std::pair<long, long>, std::wstring> CTextsByCell;   // (column, row)

void Put(CGridModel& grid, long nCol, long nRow, const std::wstring& strText)
{
    grid.SetActiveCol(nCol);
    grid.SetActiveRow(nRow);
    grid.SetText(strText.data(), strText.size());
}

void ExpectTexts(const CGridModel& grid, const CTextsByCell& expected)
{
    for (long nRow = 0; nRow <= grid.GetRowCount(); ++nRow) {
        for (long nCol = 0; nCol <= grid.GetColCount(); ++nCol) {
            auto it = expected.find({ nCol, nRow });
            EXPECT_EQ(it != expected.end() ? it->second : std::wstring(), grid.GetCellText(nCol, nRow))
                << "column " << nCol << ", row " << nRow;
        }
    }
}

// Texts narrow and not, empty, and past what 16-bit offsets reach, put
// back and forth between rows, some twice.
TEST(GridModelCells, KeepTheirTextsWhateverOrderTheyArePutIn)
{
    CGridModel grid;
    grid.SetRowCount(4);
    grid.SetColCount(6);
    const std::wstring strLong(70000, L'x');
    const struct { long nCol, nRow; const std::wstring strText; } puts[] = {
        { 3, 2, L"146.940" }, { 1, 1, L"2M" }, { 0, 2, L"row header" }, { 6, 1, L"Gr\u00FCnzell" },
        { 2, 2, L"\u20AC 5, \u65E5\u672C" }, { 1, 1, L"70CM" }, { 5, 3, strLong }, { 6, 3, L"after the long one" },
        { 2, 2, L"" }, { 4, 0, L"Offset\nDirection" }, { 3, 2, L"147.000" }, { 1, 4, L"last" },
        { 7, 1, L"outside the grid" }, { 1, 5, L"outside the grid" },
    };
    CTextsByCell expected;
    for (const auto& put : puts) {
        Put(grid, put.nCol, put.nRow, put.strText);
        if (put.nCol <= 6 && put.nRow <= 4)
            expected[{ put.nCol, put.nRow }] = put.strText;
        ExpectTexts(grid, expected);
    }
    grid.SetActiveCol(6);
    grid.SetActiveRow(3);
    EXPECT_EQ(L"after the long one", grid.GetText());
}

// A row's texts that end exactly where 16-bit offsets stop (65,535
// characters) or one past it, a byte a character or not: every cell reads
// back whole once the row is stored and another row is written.
TEST(GridModelCells, RowsAtTheEndOfShortOffsetsKeepEveryCell)
{
    const struct { size_t nTotal; wchar_t chWide; } cases[] = {
        { 0xFFFF, 0 }, { 0x10000, 0 }, { 0x10001, 0 }, { 0xFFFF, L'\u20AC' }, { 0x10000, L'\u20AC' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nTotal << " characters" << (c.chWide ? ", wide" : ""));
        CGridModel grid;
        grid.SetRowCount(2);
        grid.SetColCount(3);
        std::wstring strFirst(c.nTotal - 3, L'x');
        if (c.chWide)
            strFirst[0] = c.chWide;
        // In this order: row 1 is stored when row 2 is written.
        const std::pair<std::pair<long, long>, std::wstring> puts[] = {
            { { 1, 1 }, strFirst }, { { 2, 1 }, L"ab" }, { { 3, 1 }, L"c" }, { { 1, 2 }, L"next row" },
        };
        for (const auto& put : puts)
            Put(grid, put.first.first, put.first.second, put.second);
        ExpectTexts(grid, CTextsByCell(std::begin(puts), std::end(puts)));
    }
}

// A row written over and over before another row is: every cell keeps its
// last text, through the packing of the texts the row left behind, narrow
// or not, and once the row is stored.
TEST(GridModelCells, KeepTheirLastTextsWhenOneRowIsWrittenOverAndOver)
{
    for (const wchar_t* pszWide : { L"", L"\u20AC" }) {
        SCOPED_TRACE(*pszWide ? "wide" : "narrow");
        CGridModel grid;
        grid.SetRowCount(2);
        grid.SetColCount(4);
        CTextsByCell expected;
        for (int nRound = 0; nRound < 300; ++nRound) {
            for (long nCol = 4; nCol >= 1; --nCol) {
                const std::wstring strText = std::wstring(nCol * 10, L'a' + nRound % 26) + pszWide;
                Put(grid, nCol, 1, strText);
                expected[{ nCol, 1 }] = strText;
                ExpectTexts(grid, expected);
            }
        }
        Put(grid, 1, 2, L"next row");
        expected[{ 1, 2 }] = L"next row";
        ExpectTexts(grid, expected);
    }
}

// A row whose only character beyond a byte is written over, or cleared,
// is stored a byte a character again: its texts read back as they were put,
// once stored and again after another wide text.
TEST(GridModelCells, RowWhoseWideTextWentKeepsItsOtherTexts)
{
    CGridModel grid;
    grid.SetRowCount(2);
    grid.SetColCount(3);
    CTextsByCell expected;
    Put(grid, 1, 1, L"Gr\u00FCnzell");
    Put(grid, 2, 1, L"5 \u20AC");
    Put(grid, 3, 1, L"Lakeside Amateurs");
    Put(grid, 2, 1, L"5 EUR");
    expected = { { { 1, 1 }, L"Gr\u00FCnzell" }, { { 2, 1 }, L"5 EUR" }, { { 3, 1 }, L"Lakeside Amateurs" } };
    Put(grid, 1, 2, L"next row");
    expected[{ 1, 2 }] = L"next row";
    ExpectTexts(grid, expected);

    Put(grid, 3, 1, L"\u20AC");
    expected[{ 3, 1 }] = L"\u20AC";
    Put(grid, 1, 2, L"next row");
    ExpectTexts(grid, expected);

    grid.ClearRange(3, 1, 3, 1, true);
    expected.erase({ 3, 1 });
    Put(grid, 1, 2, L"next row");
    ExpectTexts(grid, expected);
}

TEST(GridModelCells, ClearingAndShrinkingDropOnlyWhatTheyCover)
{
    CGridModel grid;
    grid.SetRowCount(3);
    grid.SetColCount(4);
    CTextsByCell expected;
    for (long nRow = 0; nRow <= 3; ++nRow) {
        for (long nCol = 0; nCol <= 4; ++nCol) {
            const std::wstring strText = L"c" + std::to_wstring(nCol) + L"r" + std::to_wstring(nRow);
            Put(grid, nCol, nRow, strText);
            expected[{ nCol, nRow }] = strText;
        }
    }
    grid.ClearRange(2, 1, 3, 2, true);
    for (long nRow = 1; nRow <= 2; ++nRow)
        expected.erase({ 2, nRow }), expected.erase({ 3, nRow });
    ExpectTexts(grid, expected);

    // Whole data rows, the row header column kept.
    grid.ClearRange(1, 3, 4, 3, true);
    for (long nCol = 1; nCol <= 4; ++nCol)
        expected.erase({ nCol, 3 });
    ExpectTexts(grid, expected);

    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetColCount(4);
    grid.SetRowCount(3);
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.first > 2 || it->first.second > 1 ? expected.erase(it) : std::next(it);
    ExpectTexts(grid, expected);
}

TEST(GridModelCells, CellTypesApplyToTheirBlockOnly)
{
    CGridModel grid;
    grid.SetRowCount(10);
    grid.SetColCount(3);
    auto setBlock = [&](long nCol1, long nRow1, long nCol2, long nRow2, long nType) {
        grid.SetActiveCol(nCol1);
        grid.SetActiveRow(nRow1);
        grid.SetBlockEndCol(nCol2);
        grid.SetBlockEndRow(nRow2);
        grid.SetBlockMode(true);
        grid.SetCellType(nType);
        grid.SetBlockMode(false);
    };
    setBlock(2, 1, 3, 10, 5);
    setBlock(3, 4, 3, 6, 13);
    setBlock(1, 0, 1, 0, 13);           // one header cell
    setBlock(2, 8, 2, 30, 7);           // limited to the grid
    grid.ClearRange(2, 2, 3, 2, false); // types go with the texts
    grid.ClearRange(2, 3, 3, 3, true);  // texts only
    grid.SetActiveCol(1);
    grid.SetActiveRow(5);
    grid.SetCellType(9);                // out of block mode: the active cell

    auto expectedType = [](long nCol, long nRow) -> long {
        if (nCol == 1)
            return nRow == 0 ? 13 : nRow == 5 ? 9 : 0;
        if (nRow < 1 || nRow == 2)
            return 0;
        if (nCol == 3 && nRow >= 4 && nRow <= 6)
            return 13;
        return nCol == 2 && nRow >= 8 ? 7 : 5;
    };
    for (long nRow = 0; nRow <= 11; ++nRow) {
        for (long nCol = 0; nCol <= 4; ++nCol)
            EXPECT_EQ(nCol >= 1 && nCol <= 3 && nRow <= 10 ? expectedType(nCol, nRow) : 0, grid.GetCellType(nCol, nRow))
                << "column " << nCol << ", row " << nRow;
    }
    grid.SetRowCount(4);
    grid.SetRowCount(10);
    EXPECT_EQ(0, grid.GetCellType(2, 8)) << "rows that went come back without a type";
    EXPECT_EQ(5, grid.GetCellType(2, 4));
}

// The width a column's widest text is painted in, with the cell margins, in
// column units.
double PaintedWidth(const CGridModel& grid, std::initializer_list<std::pair<std::wstring, UINT>> texts)
{
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, grid.GetFont());
    int nWidest = 0;
    for (const auto& text : texts) {
        RECT rc = { 0, 0, 0, 0 };
        DrawTextW(hdc, text.first.c_str(), (int)text.first.size(), &rc, text.second | DT_CALCRECT);
        nWidest = std::max(nWidest, (int)rc.right);
    }
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return (double)(nWidest + 2 * CGridModel::kTextMarginX) / grid.GetCharWidth();
}

// Kept as the texts are put, the width follows a text that grows, one that
// shrinks, a font that changes and rows that are cleared.
TEST(GridModelWidths, ContentWidthIsThatOfTheWidestTextAsPainted)
{
    const UINT kCell = CGridModel::kCellTextFormat, kHeader = CGridModel::kHeaderTextFormat;
    CGridModel grid;
    grid.SetRowCount(3);
    grid.SetColCount(1);
    Put(grid, 1, 0, L"Out\nFrequency");
    Put(grid, 1, 1, L"146.940");
    Put(grid, 1, 2, L"Q1AW Repeater Club");
    Put(grid, 1, 3, L"\u20AC 5");
    EXPECT_DOUBLE_EQ(PaintedWidth(grid, { { L"Frequency", kHeader }, { L"Q1AW Repeater Club", kCell } }),
                     grid.GetColContentWidth(1));

    Put(grid, 1, 2, L"Q1AW");
    Put(grid, 1, 3, L"\u20AC 5 \u20AC 5 \u20AC 5 \u20AC 5");
    EXPECT_DOUBLE_EQ(PaintedWidth(grid, { { L"Frequency", kHeader }, { L"\u20AC 5 \u20AC 5 \u20AC 5 \u20AC 5", kCell } }),
                     grid.GetColContentWidth(1));
    Put(grid, 1, 3, L"");
    Put(grid, 1, 2, L"146.940\tMHz");
    EXPECT_DOUBLE_EQ(PaintedWidth(grid, { { L"Frequency", kHeader }, { L"146.940\tMHz", kCell } }),
                     grid.GetColContentWidth(1));

    HFONT hFont = CreateFontW(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
    grid.SetFont(hFont);
    EXPECT_DOUBLE_EQ(PaintedWidth(grid, { { L"Frequency", kHeader }, { L"146.940\tMHz", kCell } }),
                     grid.GetColContentWidth(1));
    grid.ClearRange(1, 1, 1, 3, true);
    EXPECT_DOUBLE_EQ(PaintedWidth(grid, { { L"Frequency", kHeader } }), grid.GetColContentWidth(1));
    grid.SetFont(NULL);
    DeleteObject(hFont);
}

// Left at its default, the row header shows the last row's number whole
// however many rows there are; a width that is set stays as set.
TEST(GridModelWidths, RowHeaderFitsTheLastRowsNumber)
{
    CGridModel grid;
    grid.SetColCount(1);
    grid.SetRowCount(12);
    const int nDefault = grid.GetColWidthPixels(0);
    for (long nRows : { 100000L, 1000000L }) {
        grid.SetRowCount(nRows);
        const double dNeeded = PaintedWidth(grid, { { std::to_wstring(nRows).c_str(), CGridModel::kCellTextFormat } });
        EXPECT_GE(grid.GetColWidthPixels(0), (int)(dNeeded * grid.GetCharWidth()));
    }
    EXPECT_GT(grid.GetColWidthPixels(0), nDefault);
    grid.SetRowCount(12);
    EXPECT_EQ(nDefault, grid.GetColWidthPixels(0));
    grid.SetColWidth(0, 2.0);
    grid.SetRowCount(100000);
    EXPECT_EQ((int)(2.0 * grid.GetCharWidth() + 0.5), grid.GetColWidthPixels(0));
}

}  // namespace

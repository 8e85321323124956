// The selection walked row by row to its end, and the width a column needs
// for its texts as the grid paints them.
#include "GridTestSupport.h"

#include <gtest/gtest.h>
#include <limits.h>

namespace {

TEST(GridSelection, NextSelectedRowEndsAfterTheLastRow)
{
    CGridTestWindow window;
    window.Put(kRowCount, { VLong(4) });
    window.Put(kColCount, { VLong(1) });
    for (long nRow : { 1L, 3L }) {
        window.Put(kRow, { VLong(nRow) });
        window.Put(kRowSelected, { VBool(true) });
    }
    const struct { long nAfter, nNext; } cases[] = {
        { LONG_MIN, 1 }, { -5, 1 }, { 0, 1 }, { 1, 3 }, { 3, -1 }, { 4, -1 },
        { 5, -1 }, { LONG_MAX - 1, -1 }, { LONG_MAX, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.CallLong(kNextSelectedRow, { VLong(c.nAfter) }), c.nNext) << "after " << c.nAfter;
}

// A column of one data cell, or of a caption only, and the width it needs.
double ContentWidth(CGridTestWindow& window, const wchar_t* pszCaption, const wchar_t* pszCell)
{
    window.SetText(1, 0, pszCaption);
    window.SetText(1, 1, pszCell);
    return window.GetDouble(kColContentWidth, { VLong(1) });
}

TEST(GridSizing, ContentWidthMeasuresTextsAsTheyArePainted)
{
    CGridTestWindow window;
    window.Put(kRowCount, { VLong(1) });
    window.Put(kColCount, { VLong(1) });

    // A data cell is painted on one line, line break and all: its width is
    // at least that of the same text without the break.
    const double dJoined = ContentWidth(window, L"", L"146.940 MHz");
    EXPECT_GE(ContentWidth(window, L"", L"146.940\n MHz"), dJoined);
    EXPECT_GE(ContentWidth(window, L"", L"146.940\r\n MHz"), dJoined);

    // A caption breaks into lines: its widest line counts.
    const double dLine = ContentWidth(window, L"Frequency", L"");
    EXPECT_EQ(ContentWidth(window, L"Out\nFrequency", L""), dLine);
    EXPECT_LT(dLine, ContentWidth(window, L"Out Frequency", L""));
}

}  // namespace

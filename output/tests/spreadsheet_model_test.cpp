// The grid model as the list view relies on it, through CSpreadSheet on a
// real grid control: texts, captions, selection, hidden rows, blocks, row
// values, sizes, ClearRange, and failures raised as MFC exceptions.
#include "SpreadSheetTestSupport.h"

#include <string>

namespace {

using Rows = std::vector<long>;

TEST(SpreadSheetClass, IsADynamicallyCreatableCWndWithoutData)
{
    // Equal sizes mean that the class adds no data members to CWnd.
    EXPECT_EQ(sizeof(CSpreadSheet), sizeof(CWnd));
    const CRuntimeClass* pClass = RUNTIME_CLASS(CSpreadSheet);
    EXPECT_STREQ(pClass->m_lpszClassName, "CSpreadSheet");
    EXPECT_EQ(pClass->m_pfnGetBaseClass(), RUNTIME_CLASS(CWnd));
    // Creation by name finds the class through its runtime class record, so this also checks that
    // the class is registered there.
    CObject* pObject = CRuntimeClass::CreateObject("CSpreadSheet");
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CSpreadSheet)));
    EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
    delete pObject;
}

TEST_F(SpreadSheetTest, CreateMakesTheControlWindowOfTheGridClass)
{
    // The class name is 38 characters long, so the 64 bytes hold it with its terminator.
    char szClass[64] = "";
    GetClassNameA(m_grid.GetSafeHwnd(), szClass, sizeof szClass);
    EXPECT_STREQ(szClass, "{7114683A-020D-4D16-80FD-6ACE384B66DF}");
    EXPECT_EQ(m_grid.GetDlgCtrlID(), kGridId);
    // MFC hands back the CWnd already attached to a window handle, so the pointers themselves can
    // be compared.
    EXPECT_EQ(m_grid.GetParent(), &m_host);
}

TEST_F(SpreadSheetTest, WithoutSelectionThereIsNoSelectedRow)
{
    Fill(5, 3);
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    // The search starts after the row given, so 0 covers the grid from row 1; -1 means that no
    // selected row follows.
    EXPECT_EQ(m_grid.GetNextSelectedRow(0), -1);
    m_grid.ClearSelection();
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    EXPECT_EQ(m_grid.GetNextSelectedRow(0), -1);
}

TEST_F(SpreadSheetTest, SelectedRowsComeInAscendingOrderHiddenOnesIncluded)
{
    Fill(9, 2);
    // The rows are selected out of order, so the ascending result cannot be just the order of the
    // calls.
    for (long nRow : { 7L, 2L, 5L })
        Select(nRow);
    Hide(5);
    Hide(6);
    EXPECT_EQ(SelectedRows(), (Rows{ 2, 5, 7 }));
    EXPECT_EQ(m_grid.GetSelectedCount(), 3);
    // The row given is itself left out of the search: row 7 is selected, yet nothing follows it.
    // From row 3 the next one is 5, although it is hidden.
    EXPECT_EQ(m_grid.GetNextSelectedRow(7), -1);
    EXPECT_EQ(m_grid.GetNextSelectedRow(3), 5);

    // Selecting a selected row and showing a shown row change nothing.
    Select(7);
    Hide(3, FALSE);
    EXPECT_EQ(SelectedRows(), (Rows{ 2, 5, 7 }));
    EXPECT_EQ(m_grid.GetSelectedCount(), 3);
    for (long nRow = 1; nRow <= 9; ++nRow) {
        m_grid.SetRow(nRow);
        // GetRowHidden answers for the active row, hence the SetRow before it. Comparing with
        // FALSE makes a bool of the BOOL, so that it can be compared with the condition.
        EXPECT_EQ(m_grid.GetRowHidden() != FALSE, nRow == 5 || nRow == 6) << nRow;
    }
    Hide(5, FALSE);
    m_grid.SetRow(5);
    EXPECT_FALSE(m_grid.GetRowHidden());

    m_grid.ClearSelection();
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    EXPECT_EQ(SelectedRows(), Rows{});
}

TEST_F(SpreadSheetTest, TextsComeBackExactlyAsPut)
{
    // Twelve columns leave room beside the nine texts: they take columns 1 to 9 of rows 0 and 2,
    // the three edge lengths columns 10 to 12 of row 1, and the long text row 3.
    Fill(3, 12);
    const char* const texts[] = {
        "Output\nFrequency", "Callsign\n(Name)", "Repeater Notes\n(Comment)", "", "2M",
        "  blanks around  ", "tab\there", "Gr\xFCnzell", "caf\xE9 & \"quotes\" \\ %s",
    };
    long nCol = 1;
    for (const char* pszText : texts) {
        SetTextAt(nCol, 0, pszText);
        SetTextAt(nCol, 2, pszText);
        ++nCol;
    }
    const CString strLong(std::string(2000, 'x').c_str());
    SetTextAt(12, 3, strLong);
    // Around the length that a call carries in its own storage, and a text
    // that leaves ASCII only near its end.
    const CString edges[] = { CString('a', 256), CString('b', 257), CString('c', 200) + "\xE9" + CString('d', 80) };
    // The lengths are 256, 257 and 281 characters. All are written before the first is read back,
    // so a text that spoiled its neighbour would show.
    for (int i = 0; i < 3; ++i)
        SetTextAt(10 + i, 1, edges[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextAt(10 + i, 1), edges[i]) << "column " << 10 + i;
    nCol = 1;
    for (const char* pszText : texts) {
        EXPECT_EQ(TextAt(nCol, 0), pszText) << "caption of column " << nCol;
        EXPECT_EQ(TextAt(nCol, 2), pszText) << "cell of column " << nCol;
        ++nCol;
    }
    EXPECT_EQ(TextAt(12, 3), strLong);
    // This cell was never written after Fill, so it shows that the writes around it stayed in
    // their own cells.
    EXPECT_EQ(TextAt(1, 1), "r1c1");
}

TEST_F(SpreadSheetTest, BlockSettingsAndDisplayOptionsKeepTheTexts)
{
    Fill(6, 7);
    SetTextAt(1, 0, "Band");
    m_grid.SetGridOption(1);
    m_grid.SetGridMode(5);
    m_grid.SetCol(1);
    m_grid.SetRow(0);
    m_grid.SetColumnOption(TRUE);
    // Each entry is a column and the cell type it gets; type 13 takes a cell format as well, type
    // 5 a cell option.
    struct { long nCol, nType; } const blocks[] = { { 2, 13 }, { 3, 5 }, { 6, 5 }, { 7, 5 } };
    for (const auto& block : blocks) {
        // The block runs from the active cell to the block end, here rows 1 to 6 of one column.
        // Block mode is switched off after each column, so that later calls act on single cells
        // again.
        m_grid.SetRow(1);
        m_grid.SetBlockEndRow(6);
        m_grid.SetBlockMode(TRUE);
        m_grid.SetCol(block.nCol);
        m_grid.SetBlockEndCol(block.nCol);
        m_grid.SetCellType(block.nType);
        if (block.nType == 13)
            m_grid.SetCellFormat(5);
        else
            m_grid.SetCellOption(1);
        m_grid.SetBlockMode(FALSE);
    }
    // The active cell is where the last SetCol/SetRow left it.
    EXPECT_EQ(m_grid.GetText(), "r1c7");
    EXPECT_EQ(TextAt(1, 0), "Band");
    for (long nRow = 1; nRow <= 6; ++nRow) {
        for (long nCol = 1; nCol <= 7; ++nCol) {
            CString strExpected;
            strExpected.Format("r%ldc%ld", nRow, nCol);
            EXPECT_EQ(TextAt(nCol, nRow), strExpected);
        }
    }
    EXPECT_EQ(m_grid.GetRowCount(), 6);
    EXPECT_EQ(m_grid.GetColCount(), 7);
}

TEST_F(SpreadSheetTest, ClearRangeClearsTheCellsItNames)
{
    Fill(5, 4);
    SetTextAt(2, 0, "Output\nFrequency");
    // The arguments are column, row, column, row: from column 3, row 4 to column 2, row 2. That
    // names six cells, columns 2 to 3 of rows 2 to 4.
    m_grid.ClearRange(3, 4, 2, 2, TRUE);   // corners in either order
    for (long nRow = 1; nRow <= 5; ++nRow) {
        for (long nCol = 1; nCol <= 4; ++nCol) {
            const bool bCleared = nCol >= 2 && nCol <= 3 && nRow >= 2 && nRow <= 4;
            EXPECT_EQ(TextAt(nCol, nRow).IsEmpty() != FALSE, bCleared) << nCol << "," << nRow;
        }
    }
    // The caption stands in a cleared column, but row 0 is outside the range.
    EXPECT_EQ(TextAt(2, 0), "Output\nFrequency");
}

TEST_F(SpreadSheetTest, ClearingWholeRowsBeforeAReloadLeavesFreshRows)
{
    Fill(5, 4);
    // The values 101 to 105 are all nonzero, so the zeros expected later can only come from the
    // clearing.
    for (long nRow = 1; nRow <= 5; ++nRow)
        m_grid.SetRowData(nRow, 100 + nRow);
    Select(2);
    Select(4);
    Hide(3);
    // A range over every column and row resets more than texts: selection, hidden state and row
    // values go too, while the row and column counts stay.
    m_grid.ClearRange(1, 1, m_grid.GetColCount(), m_grid.GetRowCount(), TRUE);
    EXPECT_EQ(m_grid.GetRowCount(), 5);
    EXPECT_EQ(m_grid.GetColCount(), 4);
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    for (long nRow = 1; nRow <= 5; ++nRow) {
        // No row value may still name a record of the list that was freed.
        EXPECT_EQ(m_grid.GetRowData(nRow), 0) << nRow;
        m_grid.SetRow(nRow);
        EXPECT_FALSE(m_grid.GetRowHidden()) << nRow;
        for (long nCol = 1; nCol <= 4; ++nCol)
            EXPECT_EQ(TextAt(nCol, nRow), "") << nCol << "," << nRow;
    }
}

TEST_F(SpreadSheetTest, RowValuesHoldAll32Bits)
{
    Fill(4, 1);
    // The largest and the smallest 32-bit values and -1 would come back changed if the sign or any
    // of the upper bits were lost on the way.
    const long values[] = { 0x7FFFFFFF, -1, (long)0x80000000, 1 };
    for (long nRow = 1; nRow <= 4; ++nRow)
        m_grid.SetRowData(nRow, values[nRow - 1]);
    // A column value is kept apart from the row values, so setting one here must leave all four
    // rows as they are.
    m_grid.SetColData(1, 1);
    for (long nRow = 1; nRow <= 4; ++nRow)
        EXPECT_EQ(m_grid.GetRowData(nRow), values[nRow - 1]);
    EXPECT_EQ(m_grid.GetRowData(5), 0) << "a row that does not exist has no value";
    EXPECT_EQ(m_grid.GetRowData(0), 0);

    // Rows given up by a smaller count come back empty.
    Select(4);
    // Row 4 now has a text, the value 1, a selection and the hidden state; none of them may return
    // when the count goes from 3 back to 4.
    Hide(4);
    m_grid.SetRowCount(3);
    EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    m_grid.SetRowCount(4);
    EXPECT_EQ(m_grid.GetRowData(4), 0);
    EXPECT_EQ(TextAt(1, 4), "");
    m_grid.SetRow(4);
    EXPECT_FALSE(m_grid.GetRowHidden());
}

TEST_F(SpreadSheetTest, HeaderHeightDoublesOnceAsTheLayoutDoesIt)
{
    Fill(3, 2);
    // The second pass finds the heights different and does nothing: rows of 20 give a header of
    // 40, not 80.
    for (int nLayout = 0; nLayout < 2; ++nLayout) {
        if (m_grid.GetRowHeight(1) == m_grid.GetRowHeight(0))
            m_grid.SetRowHeight(0, 2 * m_grid.GetRowHeight(0));
    }
    // Without this check, heights of zero would satisfy the comparison below.
    EXPECT_GT(m_grid.GetRowHeight(1), 0);
    EXPECT_EQ(m_grid.GetRowHeight(0), 2 * m_grid.GetRowHeight(1));
    EXPECT_EQ(m_grid.GetRowHeight(2), m_grid.GetRowHeight(1));
}

// The width in column units (average characters of the control's font)
// that a text needs, checked against the text's extent in that font.
TEST_F(SpreadSheetTest, ContentWidthFitsTheWidestTextInTheControlsFont)
{
    // A large bold font differs clearly from a default one, so a width measured in the wrong font
    // falls outside the limits below.
    HFONT hFont = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    m_grid.SendMessage(WM_SETFONT, (WPARAM)hFont, FALSE);
    Fill(3, 3);
    SetTextAt(1, 2, "WWWWWWWWWWWWWWWWWWWW");
    SetTextAt(2, 0, "Offset\nDirection");   // the caption's widest line counts
    SetTextAt(3, 1, "");
    SetTextAt(3, 2, "");
    SetTextAt(3, 3, "");

    // The expected extents are measured apart from the grid, in a memory DC with the same font;
    // the old font is selected back before the DC goes.
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRICA tm;
    GetTextMetricsA(hdc, &tm);
    SIZE sizeWide, sizeCaption;
    GetTextExtentPoint32A(hdc, "WWWWWWWWWWWWWWWWWWWW", 20, &sizeWide);
    GetTextExtentPoint32A(hdc, "Direction", 9, &sizeCaption);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);

    // Column units times the average character width give pixels. With an average of 13 and a text
    // of 460 pixels, the result must be at least 460 and below 486.
    const double dWide = m_grid.GetColContentWidth(1) * tm.tmAveCharWidth;
    EXPECT_GE(dWide, sizeWide.cx);
    EXPECT_LT(dWide, sizeWide.cx + 2 * tm.tmAveCharWidth);
    const double dCaption = m_grid.GetColContentWidth(2) * tm.tmAveCharWidth;
    EXPECT_GE(dCaption, sizeCaption.cx);
    EXPECT_LT(dCaption, sizeCaption.cx + 2 * tm.tmAveCharWidth);
    EXPECT_LT(m_grid.GetColContentWidth(3), 2.0) << "an empty column needs only its margins";

    m_grid.SetColWidth(1, m_grid.GetColContentWidth(1) + 1.0);
    // The control goes back to its default font before the font is deleted, because WM_SETFONT
    // does not make the control its owner.
    m_grid.SendMessage(WM_SETFONT, 0, FALSE);
    DeleteObject(hFont);
}

TEST_F(SpreadSheetTest, RejectedValuesSurfaceAsMfcExceptions)
{
    Fill(2, 2);
    bool bThrown = false;
    try {
        m_grid.SetRowCount(-5);
    } catch (CException* pException) {
        bThrown = true;
        pException->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The rejected call must leave the old row count standing.
    EXPECT_EQ(m_grid.GetRowCount(), 2);
}

}  // namespace

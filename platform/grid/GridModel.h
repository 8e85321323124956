// The spreadsheet grid's data: cells, rows, columns, the active cell and its
// block, row values, hidden and selected rows, sizes. No window of its own:
// the grid window paints it and is told of changes through CGridObserver.
//
// Addressing: row 0 is the header row (column captions), rows 1..RowCount
// the data rows; column 0 is the row header column, columns 1..ColCount the
// data columns. Column widths are in character units of the grid's font
// (its average character width), row heights in pixels.
#pragma once

#include <windows.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Told of changes so that the window repaints what changed; ranges are
// inclusive and ordered.
class CGridObserver {
public:
    virtual void OnCellsChanged(long nCol1, long nRow1, long nCol2, long nRow2) = 0;
    virtual void OnLayoutChanged() = 0;   // counts, sizes, hidden rows, font

protected:
    ~CGridObserver() {}
};

class CGridModel {
public:
    // Limits that keep a wrong count from exhausting memory.
    enum { kMaxRows = 4 * 1024 * 1024, kMaxCols = 16 * 1024 };

    CGridModel();

    void SetObserver(CGridObserver* pObserver) { m_pObserver = pObserver; }

    // Size of the grid.
    long GetRowCount() const { return (long)m_rows.size() - 1; }
    long GetColCount() const { return (long)m_cols.size() - 1; }
    bool SetRowCount(long nRows);
    bool SetColCount(long nCols);

    // The active cell and the block that runs from it to the block end.
    void SetActiveCol(long nCol) { m_nActiveCol = nCol; }
    void SetActiveRow(long nRow) { m_nActiveRow = nRow; }
    void SetBlockEndCol(long nCol) { m_nBlockEndCol = nCol; }
    void SetBlockEndRow(long nRow) { m_nBlockEndRow = nRow; }
    void SetBlockMode(bool bOn) { m_bBlockMode = bOn; }

    // Operations on the active cell (or its row).
    std::wstring GetText() const { return GetCellText(m_nActiveCol, m_nActiveRow); }
    void SetText(const wchar_t* pszText, size_t nLength);
    bool GetRowHidden() const { return IsRowHidden(m_nActiveRow); }
    void SetRowHidden(bool bHidden);
    void SetRowSelected(bool bSelected);
    // The active cell, or every cell of the block in block mode.
    void SetCellType(long nType);

    // Rows and columns by number.
    bool SetColWidth(long nCol, double dWidth);
    double GetColWidth(long nCol) const;
    bool SetRowHeight(long nRow, double dHeight);
    double GetRowHeight(long nRow) const;
    void SetColData(long nCol, LONG nTag);
    void SetRowData(long nRow, LONG nValue);
    LONG GetRowData(long nRow) const;
    // The width, in column width units, that the texts of a column need as
    // they are painted with the grid's font, the header caption included.
    // Kept as the texts are put, so that it costs no pass over the rows.
    double GetColContentWidth(long nCol);
    // The same for the header and the shown rows only, measured now: what a
    // column fitted to what it shows needs.
    double GetShownContentWidth(long nCol) const;

    // Clears cell texts (and cell types unless bTextOnly). A data row cleared
    // across all its columns becomes a fresh row: shown, not selected, no
    // row value, so that nothing reaches what its old value named.
    void ClearRange(long nCol1, long nRow1, long nCol2, long nRow2, bool bTextOnly);

    // Selection.
    long GetSelectedCount() const { return m_nSelected; }
    long GetNextSelectedRow(long nAfterRow) const;   // -1 when none follows
    bool IsRowSelected(long nRow) const { return IsDataRow(nRow) && m_rows[nRow].bSelected; }
    void ClearSelection();
    void SelectRow(long nRow, bool bSelected);
    // Selects the shown rows from nRow1 to nRow2; bExtend keeps the others.
    void SelectRange(long nRow1, long nRow2, bool bExtend);

    // Shown rows, for painting and moving through the grid.
    bool IsRowHidden(long nRow) const { return IsDataRow(nRow) && m_rows[nRow].bHidden; }
    long GetShownRowCount() const { return GetRowCount() - m_nHidden; }
    long NextShownRow(long nRow, long nStep) const;  // nStep shown rows on (or back); stays in 1..RowCount
    long FirstShownRow() const { return NextShownRow(0, 1); }
    long ShownRowIndex(long nRow) const;             // shown rows before nRow
    long ShownRowAt(long nIndex) const;              // the shown row with that index, or 0

    // Cells for painting.
    std::wstring GetCellText(long nCol, long nRow) const;
    long GetCellType(long nCol, long nRow) const;

    // Font and the metrics derived from it.
    void SetFont(HFONT hFont);
    HFONT GetFont() const { return m_hFont; }
    int GetColWidthPixels(long nCol) const;
    int GetRowHeightPixels(long nRow) const { return (int)(GetRowHeight(nRow) + 0.5); }
    int GetDefaultRowHeight() const { return m_nDefaultRowHeight; }
    int GetCharWidth() const { return m_nCharWidth; }

    // Inner margin of a cell's text, pixels.
    enum { kTextMarginX = 3 };
    // How texts are drawn (DrawText formats, alignment aside): the captions
    // of the header row may break into lines, every other cell is one line.
    enum : UINT {
        kHeaderTextFormat = DT_NOPREFIX,
        kCellTextFormat = DT_SINGLELINE | DT_NOPREFIX,
    };

private:
    class CRowDraft;

    // The texts of one row's cells, columns 0 to Count() - 1, in one
    // allocation: a header, the offset where each text ends, then the
    // characters, a byte each when all of them fit in one (the usual case),
    // else UTF-16. Offsets are 16 bits unless the row holds more characters.
    class CRowTexts {
    public:
        long Count() const;
        std::wstring Get(long nCol) const;
        bool IsEmpty(long nCol) const;
        // A cell's characters where they are kept: bytes, or UTF-16 units
        // (2 bytes each, unaligned).
        struct CSpan {
            const unsigned char* pChars;
            size_t nLength;
            bool bWide;
        };
        CSpan Span(long nCol) const;
        static std::wstring TextOf(const CSpan& span);
        void Encode(const CRowDraft& draft);
        void Reset() { m_pBlock.reset(); }

    private:
        struct CHeader {
            unsigned short nCells;
            unsigned char bWide;
            unsigned char bLongOffsets;
        };
        const CHeader& Header() const { return *reinterpret_cast<const CHeader*>(m_pBlock.get()); }
        size_t TextEnd(long nCol) const;   // in characters; 0 before column 0
        const unsigned char* Characters() const;

        std::unique_ptr<unsigned char[]> m_pBlock;  // null: no texts
    };
    // A row's texts while they change, kept as CRowTexts keeps them (a byte
    // a character until one needs more, then UTF-16) so that storing the row
    // copies them once: every cell's characters lie in one buffer, where a
    // text put again goes to the end.
    class CRowDraft {
    public:
        long Count() const { return (long)m_cells.size(); }
        CRowTexts::CSpan Span(long nCol) const;
        size_t CharCount() const { return m_nChars; }   // of the cells as they stand
        bool IsWide() const { return m_bWide; }
        // Whether one of the first nCells cells of a wide draft needs UTF-16.
        bool HoldsWideCharacter(long nCells) const;
        // The cells' characters in column order, one after another, when no
        // text was put again or cleared since the draft was loaded or packed.
        const unsigned char* InOrderChars() const { return m_bInOrder ? m_chars.data() : nullptr; }

        // The draft of a stored row, with room for nCells cells at least.
        void Load(const CRowTexts& texts, long nCells);
        // The width of a text of only plain byte characters (see
        // IsPlainByteChar) is found as it is copied: the sum of their
        // charWidths, or -1 for any other text.
        int Put(long nCol, const wchar_t* pszText, size_t nLength, const int (&charWidths)[256]);
        void Clear(long nCol);
        void Truncate(long nCount);

    private:
        struct CCell {
            size_t nStart = 0;      // in characters
            size_t nLength = 0;
        };
        enum { kPackingSlack = 1024 };      // bytes left behind that are never worth a packing
        size_t CharsUsed() const { return m_nBytesUsed / (m_bWide ? 2 : 1); }
        bool IsMostlyUnused() const
        {
            const size_t nInUse = m_nChars * (m_bWide ? 2 : 1);
            return m_nBytesUsed - nInUse > std::max(nInUse, (size_t)kPackingSlack);
        }
        void Pack();
        unsigned char* Room(size_t nBytes);
        void Widen();
        void PlaceCell(long nCol, size_t nLength);

        std::vector<CCell> m_cells;
        std::vector<unsigned char> m_chars;     // m_nBytesUsed of them hold texts
        size_t m_nBytesUsed = 0;
        size_t m_nChars = 0;
        long m_nNextCol = 0;        // the column after the last one put
        bool m_bInOrder = true;
        bool m_bWide = false;
    };
    struct CRow {
        CRowTexts texts;
        double dHeight = -1;        // negative: the default height
        LONG nData = 0;
        bool bHidden = false;
        bool bSelected = false;
    };
    // Rows nFirst..nLast of a column with one cell type (0 where no run is).
    struct CTypeRun {
        long nFirst, nLast;
        long nType;
    };
    struct CColumn {
        double dWidth = -1;         // negative: the default width
        LONG nTag = 0;
        std::vector<CTypeRun> types;    // ordered, not overlapping
        int nWidestText = 0;        // pixels, of the texts put so far
        bool bWidestStale = false;  // a text that may have been the widest went
    };

    bool IsDataRow(long nRow) const { return nRow >= 1 && nRow <= GetRowCount(); }
    bool IsCell(long nCol, long nRow) const;
    void OpenRow(long nRow);
    void CloseOpenRow();
    void SetTypeRun(CColumn& column, long nFirst, long nLast, long nType);
    int RowNumberWidth() const;
    int TextWidth(const wchar_t* pszText, size_t nLength, long nRow) const;
    int CellTextWidth(long nCol, long nRow) const;
    void NoteTextWidth(CColumn& column, int nOldWidth, int nNewWidth);
    void MeasureColumn(CColumn& column, long nCol);
    int WidestText(long nCol, bool bShownOnly) const;
    double ContentWidth(int nWidestText) const;
    bool ClipRange(long& nCol1, long& nRow1, long& nCol2, long& nRow2) const;
    void MarkRowSelected(CRow& row, bool bSelected);
    void ResetRow(CRow& row);
    void CellsChanged(long nCol1, long nRow1, long nCol2, long nRow2);
    void LayoutChanged();

    std::vector<CRow> m_rows;       // [0] is the header row
    std::vector<CColumn> m_cols;    // [0] is the row header column
    // The row being written: its texts are kept apart until a write goes to
    // another row (or the row's texts are changed in bulk), so that filling
    // a row cell by cell stores it once.
    long m_nOpenRow = -1;
    CRowDraft m_openRow;
    int m_charWidths[256] = {};     // pixels, of the characters a byte holds
    long m_nActiveCol = 1, m_nActiveRow = 1;
    long m_nBlockEndCol = 1, m_nBlockEndRow = 1;
    bool m_bBlockMode = false;
    long m_nSelected = 0;
    long m_nHidden = 0;
    HFONT m_hFont = NULL;
    int m_nCharWidth = 7;
    int m_nDefaultRowHeight = 17;
    CGridObserver* m_pObserver = nullptr;
};

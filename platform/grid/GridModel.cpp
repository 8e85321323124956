/*
 * Holds the grid's texts, cell types, sizes, selection and hidden rows; row 0 and column 0 are the
 * headers. Each row's texts lie packed in one block (CRowTexts), and the row being written is
 * unpacked into a CRowDraft. While that row is open its block is out of date, so readers look at
 * the draft and code that changes stored blocks closes it first. Columns keep cell types as sorted
 * runs and remember their widest text, measured again on demand once it is marked stale. An
 * optional observer hears of changed cells or layout.
 */
#include "GridModel.h"

#include "GridDebug.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

const double kDefaultColWidth = 9.0;        // character units
const double kDefaultRowHeaderWidth = 6.0;  // character units

// Width in pixels of a text drawn with nFormat in hFont.
int MeasureText(HFONT hFont, const wchar_t* pszText, size_t nLength, UINT nFormat)
{
    // A memory DC is enough, because DT_CALCRECT only sizes the rectangle and draws nothing.
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    RECT rc = { 0, 0, 0, 0 };
    DrawTextW(hdc, pszText, (int)nLength, &rc, nFormat | DT_CALCRECT);
    SelectObject(hdc, hOldFont);
    DeleteDC(hdc);
    return (int)(rc.right - rc.left);
}

// A text on one line of these characters is as wide as their widths added:
// no control character that the line would treat apart.
bool IsPlainByteChar(wchar_t ch)
{
    return ch >= 0x20 && ch <= 0xFF;
}

// The widths of a text's characters added, or -1 when one of them is not a
// plain byte character.
template <class TChar>
int PlainTextWidth(const TChar* pText, size_t nLength, const int (&charWidths)[256])
{
    int nWidth = 0;
    for (size_t i = 0; i < nLength; ++i) {
        if (!IsPlainByteChar(pText[i]))
            return -1;
        nWidth += charWidths[pText[i]];
    }
    return nWidth;
}

// Refuses NaN, infinity, negative sizes and anything from 1e6 up; 0 is accepted. Negative values
// must stay out, because the getters take a negative stored size as not set.
bool IsUsableSize(double d)
{
    return std::isfinite(d) && d >= 0 && d < 1e6;
}

}  // namespace

// A row without texts has no block. Otherwise the count runs to the last cell with a text and can
// be less than the grid's columns.
long CGridModel::CRowTexts::Count() const
{
    return m_pBlock ? Header().nCells : 0;
}

// Gives where a cell's text ends, in characters from the start of the row, which is also where the
// next one starts. For the texts ab, nothing and c the ends are 2, 2 and 3, so cell 1 starts at 2
// with length 0. Column -1 gives 0, the start of the first cell.
size_t CGridModel::CRowTexts::TextEnd(long nCol) const
{
    if (nCol < 0)
        return 0;
    ASSERT(nCol < Count());
    const unsigned char* pOffsets = m_pBlock.get() + sizeof(CHeader);
    if (Header().bLongOffsets) {
        uint32_t nEnd;
        memcpy(&nEnd, pOffsets + nCol * sizeof nEnd, sizeof nEnd);
        return nEnd;
    }
    uint16_t nEnd;
    memcpy(&nEnd, pOffsets + nCol * sizeof nEnd, sizeof nEnd);
    return nEnd;
}

const unsigned char* CGridModel::CRowTexts::Characters() const
{
    return m_pBlock.get() + sizeof(CHeader) + Header().nCells * (Header().bLongOffsets ? 4 : 2);
}

// Points into the block without copying, so a span is good only until the row is encoded again or
// reset. Columns past the stored cells read as empty.
CGridModel::CRowTexts::CSpan CGridModel::CRowTexts::Span(long nCol) const
{
    if (nCol < 0 || nCol >= Count())
        return { nullptr, 0, false };
    const size_t nStart = TextEnd(nCol - 1);
    const bool bWide = Header().bWide != 0;
    return { Characters() + nStart * (bWide ? 2 : 1), TextEnd(nCol) - nStart, bWide };
}

bool CGridModel::CRowTexts::IsEmpty(long nCol) const
{
    return Span(nCol).nLength == 0;
}

std::wstring CGridModel::CRowTexts::TextOf(const CSpan& span)
{
    std::wstring strText(span.nLength, L'\0');
    if (span.bWide)
        memcpy(&strText[0], span.pChars, span.nLength * sizeof(wchar_t));
    else
        std::copy(span.pChars, span.pChars + span.nLength, strText.begin());
    return strText;
}

std::wstring CGridModel::CRowTexts::Get(long nCol) const
{
    return TextOf(Span(nCol));
}

namespace {

// Keeps the low byte of each character, so it fits only texts without characters above 0xFF;
// Encode checks that with HoldsWideCharacter.
void NarrowCharacters(unsigned char* pOut, const unsigned char* pWide, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i) {
        wchar_t ch;
        memcpy(&ch, pWide + 2 * i, sizeof ch);
        pOut[i] = (unsigned char)ch;
    }
}

} // namespace

// Packs a draft into one block: header, end offset of each cell, then the characters in column
// order. Empty cells at the end are left out, and a row with no text at all gives up its block.
void CGridModel::CRowTexts::Encode(const CRowDraft& draft)
{
    long nCells = draft.Count();
    while (nCells > 0 && draft.Span(nCells - 1).nLength == 0)
        --nCells;
    if (nCells == 0) {
        m_pBlock.reset();
        return;
    }
    const size_t nChars = draft.CharCount();
    // A draft stays wide once widened, but when the characters left in it all fit in a byte, the
    // row is stored narrow again.
    const bool bWide = draft.IsWide() && draft.HoldsWideCharacter(nCells);
    const bool bNarrowed = draft.IsWide() && !bWide;
    const size_t nCharSize = bWide ? 2 : 1;
    ASSERT(nCells <= USHRT_MAX);
    // Offsets take 4 bytes only when the row has more than 65535 characters; up to that, each end
    // fits in 16 bits.
    const CHeader header = { (unsigned short)nCells, (unsigned char)bWide, (unsigned char)(nChars > 0xFFFF) };
    const size_t nOffsetSize = header.bLongOffsets ? 4 : 2;
    std::unique_ptr<unsigned char[]> pBlock(new unsigned char[sizeof header + nCells * nOffsetSize + nChars * nCharSize]);
    memcpy(pBlock.get(), &header, sizeof header);
    unsigned char* pOffset = pBlock.get() + sizeof header;
    unsigned char* pChars = pOffset + nCells * nOffsetSize;
    // A row filled cell by cell holds its characters in order already.
    const unsigned char* pInOrder = bNarrowed ? nullptr : draft.InOrderChars();
    if (pInOrder)
        memcpy(pChars, pInOrder, nChars * nCharSize);
    uint32_t nEnd = 0;
    for (long nCol = 0; nCol < nCells; ++nCol, pOffset += nOffsetSize) {
        const CSpan span = draft.Span(nCol);
        if (bNarrowed)
            NarrowCharacters(pChars + nEnd, span.pChars, span.nLength);
        else if (!pInOrder)
            memcpy(pChars + nEnd * nCharSize, span.pChars, span.nLength * nCharSize);
        nEnd += (uint32_t)span.nLength;
        ASSERT(header.bLongOffsets || nEnd <= USHRT_MAX);
        // Stores of a fixed size: a row makes a dozen of them.
        if (header.bLongOffsets) {
            memcpy(pOffset, &nEnd, sizeof nEnd);
        } else {
            const uint16_t nShortEnd = (uint16_t)nEnd;
            memcpy(pOffset, &nShortEnd, sizeof nShortEnd);
        }
    }
    ASSERT(nEnd == nChars);
    // The old block is replaced only here, so a failed allocation above leaves the stored texts as
    // they were.
    m_pBlock = std::move(pBlock);
}

// The texts that needed more than a byte a character may all have been put
// over or cleared since the draft widened.
bool CGridModel::CRowDraft::HoldsWideCharacter(long nCells) const
{
    // Reads two bytes for each character, so it may be asked only of a wide draft; Encode tests
    // IsWide() first.
    for (long nCol = 0; nCol < nCells; ++nCol) {
        const CRowTexts::CSpan span = Span(nCol);
        for (size_t i = 0; i < span.nLength; ++i) {
            wchar_t ch;
            memcpy(&ch, span.pChars + 2 * i, sizeof ch);
            if (ch > 0xFF)
                return true;
        }
    }
    return false;
}

CGridModel::CRowTexts::CSpan CGridModel::CRowDraft::Span(long nCol) const
{
    if (nCol < 0 || nCol >= Count())
        return { nullptr, 0, false };
    const CCell& cell = m_cells[nCol];
    return { m_chars.data() + cell.nStart * (m_bWide ? 2 : 1), cell.nLength, m_bWide };
}

// A stored row's characters lie in column order, as one text.
void CGridModel::CRowDraft::Load(const CRowTexts& texts, long nCells)
{
    // A row opened for writing gets a cell for each column of the grid. Callers that only clear or
    // cut pass 0 and get just the stored cells.
    m_cells.assign(std::max(texts.Count(), nCells), CCell());
    m_nBytesUsed = 0;
    m_nChars = 0;
    m_nNextCol = texts.Count();
    m_bInOrder = true;
    m_bWide = false;
    if (texts.Count() == 0)
        return;
    // Cell 0 starts at character 0, so its pointer is the start of the whole row's characters and
    // one copy takes them all.
    const CRowTexts::CSpan first = texts.Span(0);
    m_bWide = first.bWide;
    for (long nCol = 0; nCol < texts.Count(); ++nCol) {
        m_cells[nCol] = { m_nChars, texts.Span(nCol).nLength };
        m_nChars += m_cells[nCol].nLength;
    }
    const size_t nBytes = m_nChars * (m_bWide ? 2 : 1);
    memcpy(Room(nBytes), first.pChars, nBytes);
    m_nBytesUsed = nBytes;
}

// Texts put again leave their old characters behind; once those outweigh
// the row's own, the cells are packed again in column order.
void CGridModel::CRowDraft::Pack()
{
    const size_t nCharSize = m_bWide ? 2 : 1;
    const size_t nInUse = m_nChars * nCharSize;
    // Cells may lie in any order, so packing in place could overwrite characters that are still to
    // be moved.
    std::vector<unsigned char> packed(nInUse);
    size_t nStart = 0;
    for (CCell& cell : m_cells) {
        memcpy(packed.data() + nStart * nCharSize, m_chars.data() + cell.nStart * nCharSize, cell.nLength * nCharSize);
        cell.nStart = nStart;
        nStart += cell.nLength;
    }
    m_chars.swap(packed);
    m_nBytesUsed = nInUse;
    m_nNextCol = Count();
    m_bInOrder = true;
}

// Gives the cell the next free place and books its new length before the characters are there; Put
// must then write exactly that many. The text being replaced is left behind as unused.
void CGridModel::CRowDraft::PlaceCell(long nCol, size_t nLength)
{
    // Packing moves the cells and lowers the used count, so it must come before the new start is
    // taken from CharsUsed().
    if (IsMostlyUnused())
        Pack();
    // The grid may have gained columns since the row was opened.
    if (nCol >= Count())
        m_cells.resize(nCol + 1);
    // Puts in columns 0, 1 and 2 keep the order; another put in column 1 then lies behind column 2
    // and ends it until the next Pack or Load.
    if (nCol < m_nNextCol)
        m_bInOrder = false;
    m_nNextCol = nCol + 1;
    CCell& cell = m_cells[nCol];
    m_nChars = m_nChars - cell.nLength + nLength;
    cell = { CharsUsed(), nLength };
}

// Returns the sum of the characters' widths, or -1 when the caller must find the width itself: for
// a text with a control character, and for any text put in a wide draft, even a plain one.
int CGridModel::CRowDraft::Put(long nCol, const wchar_t* pszText, size_t nLength, const int (&charWidths)[256])
{
    PlaceCell(nCol, nLength);
    if (!m_bWide) {
        unsigned char* pOut = Room(nLength);
        int nWidth = 0;
        bool bPlain = true;
        size_t i = 0;
        // Bytes are written before it is known whether the whole text fits. The used count has not
        // moved yet, so when a character above 0xFF turns up, Widen leaves the written part out
        // and the text is copied anew.
        for (; i < nLength && pszText[i] <= 0xFF; ++i) {
            pOut[i] = (unsigned char)pszText[i];
            bPlain = bPlain && IsPlainByteChar(pszText[i]);
            nWidth += charWidths[pszText[i]];
        }
        if (i == nLength) {
            m_nBytesUsed += nLength;
            return bPlain ? nWidth : -1;
        }
        Widen();
    }
    memcpy(Room(nLength * sizeof(wchar_t)), pszText, nLength * sizeof(wchar_t));
    m_nBytesUsed += nLength * sizeof(wchar_t);
    return -1;
}

// The characters stay in the buffer as a gap, so the row can no longer be copied as one text.
void CGridModel::CRowDraft::Clear(long nCol)
{
    if (nCol >= Count() || m_cells[nCol].nLength == 0)
        return;
    m_nChars -= m_cells[nCol].nLength;
    m_cells[nCol].nLength = 0;
    m_bInOrder = false;
}

void CGridModel::CRowDraft::Truncate(long nCount)
{
    while (Count() > nCount) {
        m_nChars -= m_cells.back().nLength;
        m_cells.pop_back();
        m_bInOrder = false;
    }
}

// Makes room behind the used bytes without counting it as used; the caller does that. The pointer
// is good only until the buffer grows or is replaced. With a buffer of 100 bytes, 90 used and 20
// wanted, the size doubles to 200.
unsigned char* CGridModel::CRowDraft::Room(size_t nBytes)
{
    if (m_nBytesUsed + nBytes > m_chars.size())
        m_chars.resize(std::max(2 * m_chars.size(), m_nBytesUsed + nBytes));
    return m_chars.data() + m_nBytesUsed;
}

// Each byte becomes the UTF-16 unit of the same character; cells keep
// their places, counted in characters.
void CGridModel::CRowDraft::Widen()
{
    std::vector<unsigned char> wide(std::max(m_chars.size(), 2 * m_nBytesUsed));
    for (size_t i = 0; i < m_nBytesUsed; ++i) {
        const wchar_t ch = m_chars[i];
        memcpy(&wide[2 * i], &ch, sizeof ch);
    }
    m_chars.swap(wide);
    // Twice the bytes at twice the size is the same number of characters, so the start that
    // PlaceCell has just given out still holds.
    m_nBytesUsed *= 2;
    m_bWide = true;
}

// The header row and column exist from the start: both vectors hold one element more than the row
// and column counts.
CGridModel::CGridModel()
    : m_rows(1), m_cols(1)
{
    SetFont(NULL);
}

bool CGridModel::SetRowCount(long nRows)
{
    if (nRows < 0 || nRows > kMaxRows)
        return false;
    if (m_nOpenRow > nRows)
        m_nOpenRow = -1;    // its row goes
    // Rows that go must leave the selected and hidden counts before resize destroys them.
    for (long nRow = nRows + 1; nRow <= GetRowCount(); ++nRow) {
        MarkRowSelected(m_rows[nRow], false);
        if (m_rows[nRow].bHidden)
            --m_nHidden;
    }
    if (nRows < GetRowCount()) {
        for (CColumn& column : m_cols) {
            // Here LONG_MAX stands for all rows to the end. SetTypeRun adds 1 to nLast only for a
            // run that reaches beyond it, so this cannot overflow.
            SetTypeRun(column, nRows + 1, LONG_MAX, 0);
            column.bWidestStale = true;
        }
    }
    m_rows.resize(nRows + 1);
    LayoutChanged();
    return true;
}

bool CGridModel::SetColCount(long nCols)
{
    if (nCols < 0 || nCols > kMaxCols)
        return false;
    if (nCols < GetColCount()) {
        // The draft must be stored before the blocks are cut, or closing it later would bring the
        // removed columns' texts back. Growing needs no such step, as missing cells read as empty.
        CloseOpenRow();
        CRowDraft draft;
        for (CRow& row : m_rows) {
            if (row.texts.Count() <= nCols + 1)
                continue;
            draft.Load(row.texts, 0);
            draft.Truncate(nCols + 1);
            row.texts.Encode(draft);
        }
    }
    m_cols.resize(nCols + 1);
    LayoutChanged();
    return true;
}

bool CGridModel::IsCell(long nCol, long nRow) const
{
    return nCol >= 0 && nCol <= GetColCount() && nRow >= 0 && nRow <= GetRowCount();
}

std::wstring CGridModel::GetCellText(long nCol, long nRow) const
{
    if (!IsCell(nCol, nRow))
        return std::wstring();
    if (nRow == m_nOpenRow)
        return CRowTexts::TextOf(m_openRow.Span(nCol));
    return m_rows[nRow].texts.Get(nCol);
}

// Finds the last run that starts at or before nRow. With runs 1-5 and 8-9, row 6 lands on the
// first, lies past its end and so has type 0.
long CGridModel::GetCellType(long nCol, long nRow) const
{
    if (!IsCell(nCol, nRow))
        return 0;
    const std::vector<CTypeRun>& types = m_cols[nCol].types;
    auto it = std::upper_bound(types.begin(), types.end(), nRow,
                               [](long n, const CTypeRun& run) { return n < run.nFirst; });
    if (it == types.begin())
        return 0;
    --it;
    return nRow <= it->nLast ? it->nType : 0;
}

// Rows nFirst..nLast of the column get nType; the runs around keep theirs.
void CGridModel::SetTypeRun(CColumn& column, long nFirst, long nLast, long nType)
{
    // A run that reaches over the range is cut: setting rows 4-6 within a run 1-10 leaves 1-3 and
    // 7-10. Type 0 is what rows without a run have, so it is not stored. The result is sorted and
    // free of overlaps, which the binary search in GetCellType relies on.
    std::vector<CTypeRun> types;
    for (const CTypeRun& run : column.types) {
        if (run.nLast < nFirst || run.nFirst > nLast) {
            types.push_back(run);
            continue;
        }
        if (run.nFirst < nFirst)
            types.push_back({ run.nFirst, nFirst - 1, run.nType });
        if (run.nLast > nLast)
            types.push_back({ nLast + 1, run.nLast, run.nType });
    }
    if (nType != 0)
        types.push_back({ nFirst, nLast, nType });
    std::sort(types.begin(), types.end(), [](const CTypeRun& a, const CTypeRun& b) { return a.nFirst < b.nFirst; });
    ASSERT(std::adjacent_find(types.begin(), types.end(),
                              [](const CTypeRun& a, const CTypeRun& b) { return a.nLast >= b.nFirst; })
           == types.end());
    column.types.swap(types);
}

// The row stays open between puts, so a fill along the rows packs each row once, while one down
// the columns packs at each change of row.
void CGridModel::OpenRow(long nRow)
{
    ASSERT(nRow >= 0 && nRow <= GetRowCount());
    if (nRow == m_nOpenRow)
        return;
    CloseOpenRow();
    m_openRow.Load(m_rows[nRow].texts, GetColCount() + 1);
    m_nOpenRow = nRow;
}

void CGridModel::CloseOpenRow()
{
    if (m_nOpenRow < 0)
        return;
    // The row counts as open until its block is stored, so a failed allocation in Encode does not
    // lose the draft.
    m_rows[m_nOpenRow].texts.Encode(m_openRow);
    m_nOpenRow = -1;
}

void CGridModel::SetText(const wchar_t* pszText, size_t nLength)
{
    if (!IsCell(m_nActiveCol, m_nActiveRow))
        return;
    OpenRow(m_nActiveRow);
    // A fill puts texts in empty cells.
    const int nOldWidth = m_openRow.Span(m_nActiveCol).nLength == 0 ? 0 : CellTextWidth(m_nActiveCol, m_nActiveRow);
    int nWidth = m_openRow.Put(m_nActiveCol, pszText, nLength, m_charWidths);
    // Captions may break into lines.
    if (nWidth < 0 || m_nActiveRow == 0)
        nWidth = TextWidth(pszText, nLength, m_nActiveRow);
    NoteTextWidth(m_cols[m_nActiveCol], nOldWidth, nWidth);
    CellsChanged(m_nActiveCol, m_nActiveRow, m_nActiveCol, m_nActiveRow);
}

void CGridModel::SetRowHidden(bool bHidden)
{
    if (!IsDataRow(m_nActiveRow))
        return;
    CRow& row = m_rows[m_nActiveRow];
    if (row.bHidden == bHidden)
        return;
    row.bHidden = bHidden;
    m_nHidden += bHidden ? 1 : -1;
    ASSERT(m_nHidden >= 0 && m_nHidden <= GetRowCount());
    LayoutChanged();
}

void CGridModel::SetRowSelected(bool bSelected)
{
    SelectRow(m_nActiveRow, bSelected);
}

// The block, or the active cell alone, limited to the grid; false when
// nothing of it lies in the grid.
bool CGridModel::ClipRange(long& nCol1, long& nRow1, long& nCol2, long& nRow2) const
{
    // Corners may come in any order: columns 5 to 2 become 2 to 5. A range wholly outside the grid
    // ends with its first above its last.
    if (nCol1 > nCol2)
        std::swap(nCol1, nCol2);
    if (nRow1 > nRow2)
        std::swap(nRow1, nRow2);
    nCol1 = std::max(nCol1, 0L);
    nRow1 = std::max(nRow1, 0L);
    nCol2 = std::min(nCol2, GetColCount());
    nRow2 = std::min(nRow2, GetRowCount());
    return nCol1 <= nCol2 && nRow1 <= nRow2;
}

// In block mode the active cell and the block end are opposite corners; otherwise the range is the
// active cell.
void CGridModel::SetCellType(long nType)
{
    long nCol1 = m_nActiveCol, nRow1 = m_nActiveRow;
    long nCol2 = m_bBlockMode ? m_nBlockEndCol : nCol1;
    long nRow2 = m_bBlockMode ? m_nBlockEndRow : nRow1;
    if (!ClipRange(nCol1, nRow1, nCol2, nRow2))
        return;
    for (long nCol = nCol1; nCol <= nCol2; ++nCol)
        SetTypeRun(m_cols[nCol], nRow1, nRow2, nType);
    CellsChanged(nCol1, nRow1, nCol2, nRow2);
}

// False only for an unusable size; a column outside the grid is accepted without effect.
bool CGridModel::SetColWidth(long nCol, double dWidth)
{
    if (!IsUsableSize(dWidth))
        return false;
    if (nCol >= 0 && nCol <= GetColCount()) {
        m_cols[nCol].dWidth = dWidth;
        LayoutChanged();
    }
    return true;
}

bool CGridModel::SetRowHeight(long nRow, double dHeight)
{
    if (!IsUsableSize(dHeight))
        return false;
    if (nRow >= 0 && nRow <= GetRowCount()) {
        m_rows[nRow].dHeight = dHeight;
        LayoutChanged();
    }
    return true;
}

// A width that was set comes back as given, not rounded to pixels. Otherwise it is worked out from
// the default's pixels, which takes in a row header widened for its numbers.
double CGridModel::GetColWidth(long nCol) const
{
    if (nCol >= 0 && nCol <= GetColCount() && m_cols[nCol].dWidth >= 0)
        return m_cols[nCol].dWidth;
    return (double)GetColWidthPixels(nCol) / m_nCharWidth;
}

double CGridModel::GetRowHeight(long nRow) const
{
    if (nRow >= 0 && nRow <= GetRowCount() && m_rows[nRow].dHeight >= 0)
        return m_rows[nRow].dHeight;
    return m_nDefaultRowHeight;
}

int CGridModel::GetColWidthPixels(long nCol) const
{
    const bool bSet = nCol >= 0 && nCol <= GetColCount() && m_cols[nCol].dWidth >= 0;
    // Rounded to the nearest pixel: 2.5 units of 7 pixels are 17.5 and give 18.
    if (bSet)
        return (int)(m_cols[nCol].dWidth * m_nCharWidth + 0.5);
    if (nCol == 0)
        return std::max((int)(kDefaultRowHeaderWidth * m_nCharWidth + 0.5), RowNumberWidth());
    return (int)(kDefaultColWidth * m_nCharWidth + 0.5);
}

// The row header left at its default width widens to show the last row's
// number whole (every digit as wide as the widest one).
int CGridModel::RowNumberWidth() const
{
    int nDigitWidth = 0;
    for (wchar_t ch = L'0'; ch <= L'9'; ++ch)
        nDigitWidth = std::max(nDigitWidth, TextWidth(&ch, 1, 1));
    // 12345 rows need 5 digits; a grid without rows still gets room for one.
    const size_t nDigits = std::to_wstring(std::max(GetRowCount(), 1L)).size();
    return (int)nDigits * nDigitWidth + 2 * kTextMarginX;
}

void CGridModel::SetColData(long nCol, LONG nTag)
{
    if (nCol >= 0 && nCol <= GetColCount())
        m_cols[nCol].nTag = nTag;
}

void CGridModel::SetRowData(long nRow, LONG nValue)
{
    if (IsDataRow(nRow))
        m_rows[nRow].nData = nValue;
}

LONG CGridModel::GetRowData(long nRow) const
{
    return IsDataRow(nRow) ? m_rows[nRow].nData : 0;
}

// A data cell is one line; a caption may break into lines.
int CGridModel::TextWidth(const wchar_t* pszText, size_t nLength, long nRow) const
{
    // Captions skip the sum, as a text broken into lines is not as wide as all its characters
    // added.
    const int nPlainWidth = nRow != 0 ? PlainTextWidth(pszText, nLength, m_charWidths) : -1;
    if (nPlainWidth >= 0)
        return nPlainWidth;
    return nLength == 0 ? 0 : MeasureText(m_hFont, pszText, nLength, nRow == 0 ? kHeaderTextFormat : kCellTextFormat);
}

// Kept texts of plain characters are measured where they lie.
int CGridModel::CellTextWidth(long nCol, long nRow) const
{
    if (nRow != 0) {
        const CRowTexts::CSpan span = nRow == m_nOpenRow ? m_openRow.Span(nCol) : m_rows[nRow].texts.Span(nCol);
        const int nPlainWidth = span.bWide ? -1 : PlainTextWidth(span.pChars, span.nLength, m_charWidths);
        if (nPlainWidth >= 0)
            return nPlainWidth;
    }
    const std::wstring strText = GetCellText(nCol, nRow);
    return TextWidth(strText.data(), strText.size(), nRow);
}

// A text that may have been the widest and is now narrower leaves the
// widest unknown until the column is measured again.
void CGridModel::NoteTextWidth(CColumn& column, int nOldWidth, int nNewWidth)
{
    // When a widest text of 80 is replaced by one of 50, another cell may still hold 80 or 60, so
    // the kept 80 is only an upper limit until MeasureColumn runs.
    if (nOldWidth > 0 && nOldWidth >= column.nWidestText && nNewWidth < nOldWidth)
        column.bWidestStale = true;
    column.nWidestText = std::max(column.nWidestText, nNewWidth);
}

// Pixels, of the header's text and the data rows' (the shown ones only, or all).
int CGridModel::WidestText(long nCol, bool bShownOnly) const
{
    int nWidest = 0;
    for (long nRow = 0; nRow <= GetRowCount(); ++nRow) {
        if (!(bShownOnly && m_rows[nRow].bHidden))
            nWidest = std::max(nWidest, CellTextWidth(nCol, nRow));
    }
    return nWidest;
}

void CGridModel::MeasureColumn(CColumn& column, long nCol)
{
    column.nWidestText = WidestText(nCol, false);
    column.bWidestStale = false;
}

// Column width units that a text of that many pixels needs, with the margins.
double CGridModel::ContentWidth(int nWidestText) const
{
    return (double)(nWidestText + 2 * kTextMarginX) / m_nCharWidth;
}

double CGridModel::GetColContentWidth(long nCol)
{
    if (nCol < 0 || nCol > GetColCount())
        return 0;
    CColumn& column = m_cols[nCol];
    // However many texts have changed, they are measured once, when the width is asked for.
    if (column.bWidestStale)
        MeasureColumn(column, nCol);
    return ContentWidth(column.nWidestText);
}

// Measured anew at each call, because the width kept in the column also covers hidden rows.
double CGridModel::GetShownContentWidth(long nCol) const
{
    return nCol >= 0 && nCol <= GetColCount() ? ContentWidth(WidestText(nCol, true)) : 0;
}

// Takes back the selection and the hidden state together with their counts, and the row's value;
// the height stays.
void CGridModel::ResetRow(CRow& row)
{
    MarkRowSelected(row, false);
    if (row.bHidden) {
        row.bHidden = false;
        --m_nHidden;
    }
    row.nData = 0;
}

void CGridModel::ClearRange(long nCol1, long nRow1, long nCol2, long nRow2, bool bTextOnly)
{
    if (!ClipRange(nCol1, nRow1, nCol2, nRow2))
        return;
    CloseOpenRow();
    // Column 1 to the last counts as whole rows, even without the row header. Selection, hidden
    // state and row data are then reset too, whatever bTextOnly says; that flag spares only the
    // cell types.
    const bool bWholeRows = nCol1 <= 1 && nCol2 >= GetColCount();
    CRowDraft draft;
    for (long nRow = nRow1; nRow <= nRow2; ++nRow) {
        CRow& row = m_rows[nRow];
        // When no text lies outside the range, the block can go without being unpacked. The stored
        // cells must end within the range, and cell 0 must be in it or empty.
        if (nCol1 <= 1 && nCol2 >= row.texts.Count() - 1 && (nCol1 == 0 || row.texts.IsEmpty(0))) {
            row.texts.Reset();
        } else if (nCol1 < row.texts.Count()) {
            draft.Load(row.texts, 0);
            for (long nCol = nCol1; nCol <= nCol2 && nCol < draft.Count(); ++nCol)
                draft.Clear(nCol);
            row.texts.Encode(draft);
        }
        if (bWholeRows && nRow >= 1)
            ResetRow(row);
    }
    // Cleared data rows leave the caption as the widest text, or nothing.
    const bool bAllDataRows = nRow1 <= 1 && nRow2 >= GetRowCount();
    for (long nCol = nCol1; nCol <= nCol2; ++nCol) {
        CColumn& column = m_cols[nCol];
        if (!bTextOnly)
            SetTypeRun(column, nRow1, nRow2, 0);
        // With all data rows cleared the widest text is known at once; otherwise the column is
        // measured when next asked for.
        column.bWidestStale = !bAllDataRows;
        if (bAllDataRows)
            column.nWidestText = nRow1 == 0 ? 0 : CellTextWidth(nCol, 0);
    }
    if (bWholeRows)
        LayoutChanged();
    else
        CellsChanged(nCol1, nRow1, nCol2, nRow2);
}

// Keeps m_nSelected in step with the rows; setting bSelected directly would break the count. The
// observer is not told here, so that callers can report a whole range at once.
void CGridModel::MarkRowSelected(CRow& row, bool bSelected)
{
    if (row.bSelected == bSelected)
        return;
    row.bSelected = bSelected;
    m_nSelected += bSelected ? 1 : -1;
    ASSERT(m_nSelected >= 0 && m_nSelected <= GetRowCount());
}

void CGridModel::SelectRow(long nRow, bool bSelected)
{
    if (!IsDataRow(nRow) || m_rows[nRow].bSelected == bSelected)
        return;
    MarkRowSelected(m_rows[nRow], bSelected);
    CellsChanged(0, nRow, GetColCount(), nRow);
}

void CGridModel::ClearSelection()
{
    if (m_nSelected == 0)
        return;
    // Some row is selected, so the first search succeeds. The observer gets one range from the
    // first to the last selected row.
    long nFirst = GetNextSelectedRow(0), nLast = nFirst;
    for (long nRow = nFirst; nRow != -1; nRow = GetNextSelectedRow(nRow)) {
        MarkRowSelected(m_rows[nRow], false);
        nLast = nRow;
    }
    CellsChanged(0, nFirst, GetColCount(), nLast);
}

void CGridModel::SelectRange(long nRow1, long nRow2, bool bExtend)
{
    if (!bExtend)
        ClearSelection();
    if (nRow1 > nRow2)
        std::swap(nRow1, nRow2);
    nRow1 = std::max(nRow1, 1L);
    nRow2 = std::min(nRow2, GetRowCount());
    for (long nRow = nRow1; nRow <= nRow2; ++nRow) {
        // Hidden rows are passed over, so a range does not select rows that are not shown.
        if (!m_rows[nRow].bHidden)
            MarkRowSelected(m_rows[nRow], true);
    }
    if (nRow1 <= nRow2)
        CellsChanged(0, nRow1, GetColCount(), nRow2);
}

long CGridModel::GetNextSelectedRow(long nAfterRow) const
{
    // Checked before the next row number is formed: it must not wrap.
    if (m_nSelected == 0 || nAfterRow >= GetRowCount())
        return -1;
    // A start of 0 or less begins at row 1. Passing each result back in walks through the
    // selection until -1.
    for (long nRow = std::max(nAfterRow + 1, 1L); nRow <= GetRowCount(); ++nRow) {
        if (m_rows[nRow].bSelected)
            return nRow;
    }
    return -1;
}

// Goes over up to nStep shown rows, upwards when negative, and stays on the last one found. With
// rows 1 to 5 and row 2 hidden, a step of 2 from row 1 gives 4, and a step of 10 gives 5.
long CGridModel::NextShownRow(long nRow, long nStep) const
{
    const long nDirection = nStep < 0 ? -1 : 1;
    long nFound = IsDataRow(nRow) ? nRow : 0;
    for (long nLeft = std::abs(nStep), n = nRow + nDirection; nLeft > 0 && n >= 1 && n <= GetRowCount();
         n += nDirection) {
        if (!m_rows[n].bHidden) {
            nFound = n;
            --nLeft;
        }
    }
    return nFound;
}

// Counts the shown rows above nRow: with only row 2 hidden, row 4 has index 2, and ShownRowAt(2)
// leads back to row 4.
long CGridModel::ShownRowIndex(long nRow) const
{
    long nIndex = 0;
    for (long n = 1; n < nRow && n <= GetRowCount(); ++n) {
        if (!m_rows[n].bHidden)
            ++nIndex;
    }
    return nIndex;
}

long CGridModel::ShownRowAt(long nIndex) const
{
    for (long n = 1; n <= GetRowCount(); ++n) {
        // The index counts down on shown rows only, as hidden ones fail the first test. An index
        // past the last shown row ends in 0, which is no data row.
        if (!m_rows[n].bHidden && nIndex-- == 0)
            return n;
    }
    return 0;
}

// The handle itself is kept, so the font has to live as long as the grid measures with it. NULL
// chooses a stock font, which needs no deletion.
void CGridModel::SetFont(HFONT hFont)
{
    m_hFont = hFont ? hFont : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOldFont = SelectObject(hdc, m_hFont);
    TEXTMETRICW tm;
    if (GetTextMetricsW(hdc, &tm)) {
        // At least 1, because widths in pixels are divided by it.
        m_nCharWidth = std::max((int)tm.tmAveCharWidth, 1);
        m_nDefaultRowHeight = tm.tmHeight + 4;
    }
    // A one-line text of these characters is as wide as their advance
    // widths added.
    if (!GetCharWidth32W(hdc, 0, 255, m_charWidths))
        std::fill(std::begin(m_charWidths), std::end(m_charWidths), m_nCharWidth);
    SelectObject(hdc, hOldFont);
    DeleteDC(hdc);
    // The kept widths were measured in the old font.
    for (CColumn& column : m_cols)
        column.bWidestStale = true;
    LayoutChanged();
}

void CGridModel::CellsChanged(long nCol1, long nRow1, long nCol2, long nRow2)
{
    if (m_pObserver)
        m_pObserver->OnCellsChanged(nCol1, nRow1, nCol2, nRow2);
}

// For changes that can move or resize rows and columns; CellsChanged reports those that alter only
// what cells show.
void CGridModel::LayoutChanged()
{
    if (m_pObserver)
        m_pObserver->OnLayoutChanged();
}

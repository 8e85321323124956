#include "GridModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

const double kDefaultColWidth = 9.0;        // character units
const double kDefaultRowHeaderWidth = 6.0;  // character units

const std::wstring& EmptyText()
{
    static const std::wstring empty;
    return empty;
}

// Width in pixels of a text drawn with nFormat.
int MeasureText(HDC hdc, const std::wstring& strText, UINT nFormat)
{
    RECT rc = { 0, 0, 0, 0 };
    DrawTextW(hdc, strText.c_str(), (int)strText.size(), &rc, nFormat | DT_CALCRECT);
    return (int)(rc.right - rc.left);
}

bool IsUsableSize(double d)
{
    return std::isfinite(d) && d >= 0 && d < 1e6;
}

}  // namespace

CGridModel::CGridModel()
    : m_rows(1), m_cols(1)
{
    SetFont(NULL);
}

bool CGridModel::SetRowCount(long nRows)
{
    if (nRows < 0 || nRows > kMaxRows)
        return false;
    for (long nRow = nRows + 1; nRow <= GetRowCount(); ++nRow) {
        MarkRowSelected(m_rows[nRow], false);
        if (m_rows[nRow].bHidden)
            --m_nHidden;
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
        for (CRow& row : m_rows) {
            if ((long)row.cells.size() > nCols + 1)
                row.cells.resize(nCols + 1);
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

const std::wstring& CGridModel::GetCellText(long nCol, long nRow) const
{
    if (!IsCell(nCol, nRow) || nCol >= (long)m_rows[nRow].cells.size())
        return EmptyText();
    return m_rows[nRow].cells[nCol].strText;
}

long CGridModel::GetCellType(long nCol, long nRow) const
{
    if (!IsCell(nCol, nRow) || nCol >= (long)m_rows[nRow].cells.size())
        return 0;
    return m_rows[nRow].cells[nCol].nType;
}

CGridModel::CCell* CGridModel::CellForWrite(long nCol, long nRow)
{
    if (!IsCell(nCol, nRow))
        return nullptr;
    std::vector<CCell>& cells = m_rows[nRow].cells;
    if (nCol >= (long)cells.size())
        cells.resize(nCol + 1);
    return &cells[nCol];
}

void CGridModel::SetText(const wchar_t* pszText, size_t nLength)
{
    CCell* pCell = CellForWrite(m_nActiveCol, m_nActiveRow);
    if (!pCell)
        return;
    pCell->strText.assign(pszText, nLength);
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

void CGridModel::SetCellType(long nType)
{
    long nCol1 = m_nActiveCol, nRow1 = m_nActiveRow;
    long nCol2 = m_bBlockMode ? m_nBlockEndCol : nCol1;
    long nRow2 = m_bBlockMode ? m_nBlockEndRow : nRow1;
    if (!ClipRange(nCol1, nRow1, nCol2, nRow2))
        return;
    for (long nRow = nRow1; nRow <= nRow2; ++nRow) {
        for (long nCol = nCol1; nCol <= nCol2; ++nCol)
            CellForWrite(nCol, nRow)->nType = nType;
    }
    CellsChanged(nCol1, nRow1, nCol2, nRow2);
}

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

double CGridModel::GetRowHeight(long nRow) const
{
    if (nRow >= 0 && nRow <= GetRowCount() && m_rows[nRow].dHeight >= 0)
        return m_rows[nRow].dHeight;
    return m_nDefaultRowHeight;
}

int CGridModel::GetColWidthPixels(long nCol) const
{
    double dWidth = nCol == 0 ? kDefaultRowHeaderWidth : kDefaultColWidth;
    if (nCol >= 0 && nCol <= GetColCount() && m_cols[nCol].dWidth >= 0)
        dWidth = m_cols[nCol].dWidth;
    return (int)(dWidth * m_nCharWidth + 0.5);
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

double CGridModel::GetColContentWidth(long nCol) const
{
    if (nCol < 0 || nCol > GetColCount())
        return 0;
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOldFont = SelectObject(hdc, m_hFont);
    int nWidest = 0;
    // A column repeats its texts (bands, directions, tones): each distinct
    // text of the data rows is measured once.
    std::unordered_set<std::wstring> measured;
    for (size_t nRow = 0; nRow < m_rows.size(); ++nRow) {
        const CRow& row = m_rows[nRow];
        if (nCol >= (long)row.cells.size() || row.cells[nCol].strText.empty())
            continue;
        const std::wstring& strText = row.cells[nCol].strText;
        if (nRow != 0 && !measured.insert(strText).second)
            continue;
        nWidest = std::max(nWidest, MeasureText(hdc, strText, nRow == 0 ? kHeaderTextFormat : kCellTextFormat));
    }
    SelectObject(hdc, hOldFont);
    DeleteDC(hdc);
    return (double)(nWidest + 2 * kTextMarginX) / m_nCharWidth;
}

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
    const bool bWholeRows = nCol1 <= 1 && nCol2 >= GetColCount();
    for (long nRow = nRow1; nRow <= nRow2; ++nRow) {
        CRow& row = m_rows[nRow];
        long nLast = std::min(nCol2, (long)row.cells.size() - 1);
        for (long nCol = nCol1; nCol <= nLast; ++nCol) {
            row.cells[nCol].strText.clear();
            if (!bTextOnly)
                row.cells[nCol].nType = 0;
        }
        if (bWholeRows && nRow >= 1)
            ResetRow(row);
    }
    if (bWholeRows)
        LayoutChanged();
    else
        CellsChanged(nCol1, nRow1, nCol2, nRow2);
}

void CGridModel::MarkRowSelected(CRow& row, bool bSelected)
{
    if (row.bSelected == bSelected)
        return;
    row.bSelected = bSelected;
    m_nSelected += bSelected ? 1 : -1;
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
    for (long nRow = std::max(nAfterRow + 1, 1L); nRow <= GetRowCount(); ++nRow) {
        if (m_rows[nRow].bSelected)
            return nRow;
    }
    return -1;
}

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
        if (!m_rows[n].bHidden && nIndex-- == 0)
            return n;
    }
    return 0;
}

void CGridModel::SetFont(HFONT hFont)
{
    m_hFont = hFont ? hFont : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOldFont = SelectObject(hdc, m_hFont);
    TEXTMETRICW tm;
    if (GetTextMetricsW(hdc, &tm)) {
        m_nCharWidth = std::max((int)tm.tmAveCharWidth, 1);
        m_nDefaultRowHeight = tm.tmHeight + 4;
    }
    SelectObject(hdc, hOldFont);
    DeleteDC(hdc);
    LayoutChanged();
}

void CGridModel::CellsChanged(long nCol1, long nRow1, long nCol2, long nRow2)
{
    if (m_pObserver)
        m_pObserver->OnCellsChanged(nCol1, nRow1, nCol2, nRow2);
}

void CGridModel::LayoutChanged()
{
    if (m_pObserver)
        m_pObserver->OnLayoutChanged();
}

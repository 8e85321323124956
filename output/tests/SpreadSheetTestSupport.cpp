/*
 * Starts MFC and OLE once for the test program, then gives fixture tests a host window with a grid
 * control in it and helpers that work on the grid. The helpers address a cell by setting the
 * grid's current column and row, and they leave that position behind, so a test that calls the
 * grid directly afterwards must set its own cell first. Mouse-up events of control 1000 reach the
 * host through its event sink map and collect in m_mouseUps.
 */
#include "SpreadSheetTestSupport.h"

#include <olectl.h>

namespace {

CWinApp theApp;

// MFC and OLE for the test program's thread, once.
class CMfcEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(AfxWinInit(GetModuleHandle(NULL), NULL, GetCommandLineA(), SW_SHOW));
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
    }
};

// googletest owns the environment and deletes it. Registering during static initialization puts
// SetUp ahead of the first test.
const ::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CMfcEnvironment);

}  // namespace

BEGIN_EVENTSINK_MAP(CGridHostWnd, CWnd)
    ON_EVENT(CGridHostWnd, 1000, DISPID_MOUSEUP, OnMouseUpGrid, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

void CGridHostWnd::OnMouseUpGrid(short nButton, short nShift, long x, long y)
{
    m_mouseUps.push_back({ nButton, nShift, x, y });
}

void SpreadSheetTest::SetUp()
{
    // Shown without activation: Wine then waits for no window manager when
    // the window goes away.
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "Grid host",
                                WS_POPUP, 20, 20, 620, 340, NULL, NULL));
    ASSERT_TRUE(m_grid.Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(10, 10, 610, 330),
                              &m_host, kGridId));
    m_host.ShowWindow(SW_SHOWNOACTIVATE);
}

void SpreadSheetTest::TearDown()
{
    // The grid is a child window, so it is destroyed along with the host.
    m_host.DestroyWindow();
}

void SpreadSheetTest::Fill(long nRows, long nCols)
{
    m_grid.SetRowCount(nRows);
    m_grid.SetColCount(nCols);
    for (long nRow = 1; nRow <= nRows; ++nRow) {
        for (long nCol = 1; nCol <= nCols; ++nCol) {
            CString str;
            str.Format("r%ldc%ld", nRow, nCol);
            SetTextAt(nCol, nRow, str);
        }
    }
}

CString SpreadSheetTest::TextAt(long nCol, long nRow)
{
    m_grid.SetCol(nCol);
    m_grid.SetRow(nRow);
    return m_grid.GetText();
}

void SpreadSheetTest::SetTextAt(long nCol, long nRow, LPCTSTR lpszText)
{
    m_grid.SetCol(nCol);
    m_grid.SetRow(nRow);
    m_grid.SetText(lpszText);
}

void SpreadSheetTest::Hide(long nRow, BOOL bHidden)
{
    m_grid.SetRow(nRow);
    m_grid.SetRowHidden(bHidden);
}

void SpreadSheetTest::Select(long nRow)
{
    m_grid.SetRow(nRow);
    m_grid.SetRowSelected(TRUE);
}

std::vector<long> SpreadSheetTest::SelectedRows()
{
    std::vector<long> rows;
    // The walk starts from 0 and ends at -1. The size limit ends a walk that would go round in
    // circles, after 100001 rows.
    for (long nRow = m_grid.GetNextSelectedRow(0); nRow != -1 && rows.size() <= 100000;
         nRow = m_grid.GetNextSelectedRow(nRow))
        rows.push_back(nRow);
    return rows;
}

CPoint SpreadSheetTest::RowPoint(long nRow)
{
    // Row 0 is the header. For row 3 with row 2 hidden, y is the header's height, plus row 1, plus
    // half of row 3.
    double y = m_grid.GetRowHeight(0);
    for (long n = 1; n < nRow; ++n) {
        m_grid.SetRow(n);
        if (!m_grid.GetRowHidden())
            y += m_grid.GetRowHeight(n);
    }
    return CPoint(60, (int)(y + m_grid.GetRowHeight(nRow) / 2));
}

void SpreadSheetTest::Click(long nRow, WPARAM nKeys)
{
    const CPoint point = RowPoint(nRow);
    // The button's own flag goes with the press but not with the release, when the button is
    // already up.
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | nKeys, MAKELPARAM(point.x, point.y));
    m_grid.SendMessage(WM_LBUTTONUP, nKeys, MAKELPARAM(point.x, point.y));
}

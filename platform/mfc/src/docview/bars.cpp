// CControlBar and CStatusBar: bars along an edge of a frame.
#include "afxwin.h"
#include "afxext.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

const int kStretching = -1;     // the width of the pane that takes the room left

} // namespace

CControlBar::CControlBar() : m_dwStyle(0)
{
}

CStatusBar::CStatusBar() : m_nCount(0), m_cyBar(0)
{
}

// The frame places the bar (CCS_NOPARENTALIGN); the status window keeps the
// height it takes for its font, which it has chosen once it exists.
BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD dwWindowStyle = (dwStyle & ~CBRS_ALL) | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    if (!CreateEx(0, STATUSCLASSNAMEA, NULL, dwWindowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    m_cyBar = rect.Height();
    return TRUE;
}

// Every pane but the stretching one is as wide as its text in the bar's font.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 1 || nIDCount > 255)
        return FALSE;
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(GetFont());
    std::vector<CString> texts(nIDCount);
    m_widths.assign(nIDCount, kStretching);
    BOOL bStretching = FALSE;
    for (int i = 0; i < nIDCount; ++i)
    {
        if (lpIDArray[i] == ID_SEPARATOR && !bStretching)
        {
            bStretching = TRUE;
            continue;
        }
        if (lpIDArray[i] != ID_SEPARATOR)
            texts[i].LoadString(lpIDArray[i]);
        m_widths[i] = dc.GetTextExtent(texts[i]).cx + 2 * ::GetSystemMetrics(SM_CXEDGE);
    }
    dc.SelectObject(pOldFont);
    m_nCount = nIDCount;
    if (!ApplyPaneWidths())
        return FALSE;
    for (int i = 0; i < nIDCount; ++i)
        SetPaneText(i, texts[i]);
    return TRUE;
}

// Panes are given to the status window by their right edges, the last at -1.
BOOL CStatusBar::ApplyPaneWidths()
{
    if (m_nCount == 0)
        return TRUE;
    CRect rectClient;
    GetClientRect(&rectClient);
    int nFixed = 0;
    for (int nWidth : m_widths)
        nFixed += nWidth != kStretching ? nWidth : 0;
    std::vector<int> edges(m_nCount);
    int nRight = 0;
    for (int i = 0; i < m_nCount; ++i)
    {
        nRight += m_widths[i] != kStretching ? m_widths[i] : std::max(0, (int)rectClient.Width() - nFixed);
        edges[i] = i == m_nCount - 1 ? -1 : nRight;
    }
    return (BOOL)SendMessage(SB_SETPARTS, (WPARAM)m_nCount, (LPARAM)edges.data());
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    Default();
    ApplyPaneWidths();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    if (!SendMessage(SB_SETTEXTA, (WPARAM)nIndex, (LPARAM)lpszNewText))
        return FALSE;
    if (bUpdate)
        UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString strText;
    if (nIndex < 0 || nIndex >= m_nCount)
        return strText;
    int nLength = LOWORD(::SendMessage(m_hWnd, SB_GETTEXTLENGTHA, (WPARAM)nIndex, 0));
    ::SendMessage(m_hWnd, SB_GETTEXTA, (WPARAM)nIndex, (LPARAM)strText.GetBuffer(nLength));
    strText.ReleaseBuffer(nLength);
    return strText;
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(SHRT_MAX, m_cyBar);
}

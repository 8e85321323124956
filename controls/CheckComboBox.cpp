/*
 * Keeps a combo box's check marks, its joined caption and its edit text in step. A toggle in the
 * open list arrives through SetCheck, which stores the item data and has UpdateCaption join the
 * checked texts into m_strCaption; typing goes the other way, from CBN_EDITCHANGE through
 * ChecksFromEditText and SplitList to the item data. Both ways use GetListSeparator, so captions
 * and typed lists share one format. The sink can act only once OnCtlColor has hooked the drop-down
 * list.
 */
#include "CheckComboBox.h"

#include "ThemePainter.h"

#include <algorithm>

namespace {

const DWORD_PTR kChecked = 1;
const char kDefaultListSeparator[] = ",";
const int kListSeparatorSize = 9;
const int kSelectionFieldHeight = 9;    // vertical dialog units
const int kDlgUnitsPerBaseUnitY = 8;    // vertical dialog units in one base unit
const int kCheckBoxPadding = 6;         // pixels beside the text height
const UINT kComboStyleMask = 0x000F;
const UINT kItemTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

CString Trimmed(const CString& str)
{
    CString strTrimmed(str);
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    return strTrimmed;
}

void AppendIfNotEmpty(CStringArray& pieces, const CString& strPiece)
{
    CString strTrimmed = Trimmed(strPiece);
    if (!strTrimmed.IsEmpty())
        pieces.Add(strTrimmed);
}

} // namespace

CString GetListSeparator()
{
    char szSeparator[kListSeparatorSize];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, szSeparator, sizeof szSeparator) == 0)
        szSeparator[0] = '\0';
    CString strSeparator = Trimmed(szSeparator);
    return strSeparator.IsEmpty() ? CString(kDefaultListSeparator) : strSeparator;
}

// With "," as the separator, "a, ,b" gives the pieces "a" and "b" and the result 2; an empty text
// gives 0. The loop ends because the separator is never empty, so nPieceStart moves on with each
// hit.
int SplitList(const CString& strText, CStringArray& pieces)
{
    pieces.RemoveAll();
    CString strSeparator = GetListSeparator();
    int nPieceStart = 0;
    for (int nFound = strText.Find(strSeparator); nFound != -1;
         nFound = strText.Find(strSeparator, nPieceStart)) {
        AppendIfNotEmpty(pieces, strText.Mid(nPieceStart, nFound - nPieceStart));
        nPieceStart = nFound + strSeparator.GetLength();
    }
    AppendIfNotEmpty(pieces, strText.Mid(nPieceStart));
    return pieces.GetSize();
}

/////////////////////////////////////////////////////////////////////////////
// CDlgUnitConverter

CDlgUnitConverter::CDlgUnitConverter(CWnd* pDlg)
    : m_hWndDlg(pDlg != NULL ? pDlg->GetSafeHwnd() : NULL),
      m_nBaseUnitY(HIWORD(::GetDialogBaseUnits()))
{
}

// A window that is no dialog cannot map dialog units; the system's base
// units stand in for its font then.
int CDlgUnitConverter::VertToPixels(int nUnits) const
{
    RECT rect = { 0, 0, 0, nUnits };
    if (m_hWndDlg != NULL && ::MapDialogRect(m_hWndDlg, &rect))
        return rect.bottom;
    // With a base unit of 16 pixels, 9 units become 9 * 16 / 8 = 18 pixels.
    return ::MulDiv(nUnits, m_nBaseUnitY, kDlgUnitsPerBaseUnitY);
}

/////////////////////////////////////////////////////////////////////////////
// CCheckComboBox

IMPLEMENT_DYNAMIC(CCheckComboBox, CEditableComboBox)

BEGIN_MESSAGE_MAP(CCheckComboBox, CEditableComboBox)
    ON_WM_CTLCOLOR()
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChangeReflect)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDownReflect)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUpReflect)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    // The drop-down list's selection changes end here: the combo box would
    // close the list and notify its parent on each of them.
    ON_CONTROL(LBN_SELCHANGE, kDropListId, OnListSelChange)
END_MESSAGE_MAP()

CCheckComboBox::CCheckComboBox(BOOL bTrackList, BOOL bCaseSensitive)
    : CEditableComboBox(bTrackList, bCaseSensitive),
      m_listSink(this),
      m_bItemHeightSet(FALSE),
      m_bHideSel(TRUE)
{
}

CCheckComboBox::~CCheckComboBox()
{
}

// Any dwCheck is stored as it is given, so readers of the item data must compare with 0 and not
// with 1. The caption is rebuilt only when the index existed.
int CCheckComboBox::SetCheck(int nIndex, DWORD dwCheck)
{
    int nResult = SetItemData(nIndex, dwCheck);
    if (nResult >= 0)
        ShowCaption(TRUE);
    return nResult;
}

void CCheckComboBox::ShowCaption(BOOL bNotify)
{
    UpdateCaption(TRUE, bNotify);
    Invalidate(FALSE);
}

// A piece holds no separator, so the AddItem calls that AddItems makes for it take the plain path
// below and the recursion ends after one level. The caption stays as it was; ShowCaption must
// follow once the items are in.
int CCheckComboBox::AddItem(const CString& strText)
{
    if (strText.Find(GetListSeparator()) != -1) {
        CStringArray pieces;
        SplitList(strText, pieces);
        return AddItems(pieces);
    }
    int nIndex = CEditableComboBox::AddItem(strText);
    if (nIndex != -1)
        SetItemData(nIndex, kChecked);
    return nIndex;
}

BOOL CCheckComboBox::DeleteListSelection()
{
    if (!CEditableComboBox::DeleteListSelection())
        return FALSE;
    UpdateCaption(TRUE, TRUE);
    return TRUE;
}

int CCheckComboBox::GetCheckStates(CByteArray& states) const
{
    states.RemoveAll();
    int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
        states.Add(GetItemData(i) != 0 ? 1 : 0);
    return nCount;
}

int CCheckComboBox::GetCheckedTexts(CStringArray& texts) const
{
    texts.RemoveAll();
    int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        if (GetItemData(i) == 0)
            continue;
        CString strText;
        GetLBText(i, strText);
        texts.Add(strText);
    }
    return texts.GetSize();
}

// Joins the checked texts in list order: with "A" and "C" checked and "," as the separator the
// caption is "A, C". With bApply FALSE only m_strCaption is refreshed, the window is left alone
// and bNotify has no effect.
void CCheckComboBox::UpdateCaption(BOOL bApply, BOOL bNotify)
{
    CString strSeparator = GetListSeparator() + " ";
    CStringArray texts;
    GetCheckedTexts(texts);
    CString strCaption;
    for (int i = 0; i < texts.GetSize(); ++i) {
        if (!strCaption.IsEmpty())
            strCaption += strSeparator;
        strCaption += texts[i];
    }

    if (bApply) {
        if (IsComboStyle(CBS_DROPDOWNLIST)) {
            SetWindowText(strCaption);
        } else {
            ::SetDlgItemText(GetSafeHwnd(), kEditId, strCaption);
            if (bNotify && strCaption.Compare(m_strCaption) != 0)
                NotifyParent(CBN_EDITCHANGE);
        }
    }
    // Stored last because the comparison above needs the previous caption.
    m_strCaption = strCaption;
}

// The text decides every check: all items are cleared first, then each piece that names an item
// checks it, and pieces that match none are ignored. An empty edit field therefore unchecks
// everything. Neither the edit text nor m_strCaption is changed here, so typing is not
// overwritten.
void CCheckComboBox::ChecksFromEditText()
{
    if (IsComboStyle(CBS_DROPDOWNLIST))
        return;
    CString strText = WindowText(::GetDlgItem(GetSafeHwnd(), kEditId));
    int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
        SetItemData(i, 0);

    CStringArray pieces;
    for (int i = SplitList(strText, pieces) - 1; i >= 0; --i) {
        // Typed texts match whatever the letter case.
        int nFound = FindItemExact(-1, pieces[i], FALSE);
        if (nFound != -1)
            SetItemData(nFound, kChecked);
    }

    if (GetDroppedState())
        m_listSink.InvalidateList();
    Invalidate(FALSE);
}

// While m_bHideSel is set, the sink answers LB_GETCURSEL with LB_ERR in the drop-down list style,
// so the flag is lifted for this one question and then put back to what it was.
int CCheckComboBox::GetRealCurSel()
{
    BOOL bHideSel = m_bHideSel;
    m_bHideSel = FALSE;
    int nCurSel = GetCurSel();
    m_bHideSel = bHideSel;
    return nCurSel;
}

void CCheckComboBox::NotifyParent(UINT nCode)
{
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        ::SendMessage(pParent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), (LPARAM)GetSafeHwnd());
}

BOOL CCheckComboBox::IsComboStyle(UINT nStyle) const
{
    // These styles are the values 1, 2 and 3, not separate bits: a test of the CBS_DROPDOWN bit
    // alone would also accept CBS_DROPDOWNLIST.
    return (GetStyle() & kComboStyleMask) == nStyle;
}

void CCheckComboBox::PreSubclassWindow()
{
    SetSelectionFieldHeight();
    CEditableComboBox::PreSubclassWindow();
}

int CCheckComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEditableComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetSelectionFieldHeight();
    return 0;
}

// A window that MFC attaches while it is being created is not yet a combo
// box that answers; its WM_CREATE sets the height instead.
void CCheckComboBox::SetSelectionFieldHeight()
{
    if (m_bItemHeightSet || GetItemHeight(-1) <= 0)
        return;
    m_bItemHeightSet = TRUE;
    CDlgUnitConverter converter(GetParent());
    SetItemHeight(-1, LOWORD(converter.VertToPixels(kSelectionFieldHeight)));
}

void CCheckComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rectText(lpDrawItemStruct->rcItem);
    CString strText;
    if ((int)lpDrawItemStruct->itemID < 0) {
        // The selection field without a current item shows the caption;
        // with an edit style the edit field does.
        if (!IsComboStyle(CBS_DROPDOWNLIST))
            return;
        strText = m_strCaption;
    } else {
        GetLBText(lpDrawItemStruct->itemID, strText);
        // Has to come before the colours and the fill below, since it changes the text and
        // background colours and moves rectText.left past the box.
        DrawCheckBox(pDC, lpDrawItemStruct, rectText);
    }

    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->SetBkColor(::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    pDC->SetTextColor(::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // No text is drawn here: ETO_OPAQUE fills rectText with the background colour, so the
    // highlight does not cover the check box.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rectText, NULL, 0, NULL);
    CString strShown = " " + strText;
    pDC->DrawText(strShown, &rectText, kItemTextFormat);
    if (bSelected && (lpDrawItemStruct->itemState & ODS_FOCUS) != 0)
        pDC->DrawFocusRect(&rectText);
}

// The box sits left of the text, as wide as a text line and a little more;
// the text rectangle starts after it.
void CCheckComboBox::DrawCheckBox(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rectText)
{
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    // A text height of 13 with no external leading gives 13 + 0 + 6 = 19: the box spans 0 to 19
    // and the text starts at 19.
    const int nBoxWidth = tm.tmHeight + tm.tmExternalLeading + kCheckBoxPadding;
    CRect rectBox(0, lpDrawItemStruct->rcItem.top + 1, nBoxWidth, lpDrawItemStruct->rcItem.bottom - 1);
    rectText.left = nBoxWidth;

    const BOOL bChecked = GetItemData(lpDrawItemStruct->itemID) != 0;
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    // DFCS_BUTTONCHECK is 0, so DFCS_CHECKED alone still means a check box.
    DrawThemedFrameControl(this, pDC, &rectBox, DFC_BUTTON, bChecked ? DFCS_CHECKED : DFCS_BUTTONCHECK, NULL);
}

HBRUSH CCheckComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CEditableComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_LISTBOX && !m_listSink.IsListHooked())
        m_listSink.HookList(pWnd->GetSafeHwnd());
    return hBrush;
}

void CCheckComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Down opens the list without moving the selection.
    if (nChar == VK_DOWN && !GetDroppedState()) {
        ShowDropDown(TRUE);
        return;
    }
    CEditableComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CCheckComboBox::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_KEYDOWN && wParam == VK_DOWN && !GetDroppedState()) {
        ShowDropDown(TRUE);
        return 0;
    }
    if (nMsg == WM_KEYDOWN && wParam == VK_ESCAPE)
        ShowDropDown(FALSE);
    // Ctrl+Space toggles the highlighted list item; a plain space is text.
    if (nMsg == WM_CHAR && wParam == ' ' && IsKeyHeld(VK_CONTROL)
        && ((GetDroppedState() && IsComboStyle(CBS_DROPDOWN)) || IsComboStyle(CBS_SIMPLE))) {
        // The sink's WM_CHAR handler does the toggle; returning 0 keeps the blank out of the edit
        // text.
        m_listSink.SendToList(WM_CHAR, wParam, lParam);
        return 0;
    }
    return CEditableComboBox::WindowProc(hWnd, nMsg, wParam, lParam);
}

BOOL CCheckComboBox::OnEditChangeReflect()
{
    ChecksFromEditText();
    // FALSE lets the parent have the notification too, by which time the checks match the text.
    return FALSE;
}

BOOL CCheckComboBox::OnDropDownReflect()
{
    m_listSink.ForgetCurrentItem();
    ChecksFromEditText();
    // Only the cached caption is renewed: if "b, x" was typed and no item is "x", m_strCaption
    // becomes "b" while the edit field keeps what was typed.
    UpdateCaption(FALSE, TRUE);
    return FALSE;
}

BOOL CCheckComboBox::OnCloseUpReflect()
{
    NotifyParent(CCBN_CLOSEUP);
    return FALSE;
}

void CCheckComboBox::OnListSelChange()
{
}

// A drop-down list's own text is its selected item, which the list hides:
// the text shown, and asked for, is the caption.
LRESULT CCheckComboBox::OnGetText(WPARAM wParam, LPARAM lParam)
{
    if (!IsComboStyle(CBS_DROPDOWNLIST))
        return CComboBox::Default();
    const int nBuffer = (int)wParam;
    LPSTR lpszBuffer = reinterpret_cast<LPSTR>(lParam);
    if (nBuffer <= 0 || lpszBuffer == NULL)
        return 0;
    // wParam counts the terminator: for the caption "A, C" and a buffer of 3, two characters are
    // copied, "A,", and 2 is returned.
    const int nCopy = std::min(nBuffer - 1, m_strCaption.GetLength());
    memcpy(lpszBuffer, (LPCSTR)m_strCaption, nCopy);
    lpszBuffer[nCopy] = '\0';
    return nCopy;
}

LRESULT CCheckComboBox::OnGetTextLength(WPARAM, LPARAM)
{
    // Must agree with OnGetText, because callers size their buffers by it.
    return IsComboStyle(CBS_DROPDOWNLIST) ? m_strCaption.GetLength() : CComboBox::Default();
}

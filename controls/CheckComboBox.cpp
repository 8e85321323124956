#include "CheckComboBox.h"

namespace {

const DWORD_PTR kChecked = 1;
const char kDefaultListSeparator[] = ",";
const int kListSeparatorSize = 9;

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
    static char s_szSeparator[kListSeparatorSize];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, s_szSeparator, sizeof s_szSeparator) == 0)
        s_szSeparator[0] = '\0';
    CString strSeparator = Trimmed(s_szSeparator);
    return strSeparator.IsEmpty() ? CString(kDefaultListSeparator) : strSeparator;
}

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

IMPLEMENT_DYNAMIC(CCheckComboBox, CEditableComboBox)

CCheckComboBox::CCheckComboBox(BOOL bTrackList, BOOL bCaseSensitive)
    : CEditableComboBox(bTrackList, bCaseSensitive)
{
}

CCheckComboBox::~CCheckComboBox()
{
}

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

/*
 * Connects the captions chosen as name and comment sources to the data behind them. A source is
 * held as caption text; SourceStringId turns it into a string id, and that id leads either to a
 * CDBReaderSet member or to a grid column. The text found then goes through WriteName or
 * WriteComment into the fixed fields of a StdMemory. The marking functions keep the grid's caption
 * row in step with the choice, and the grid functions move the active cell.
 */
#include "NameSources.h"

#include "DBReaderSet.h"
#include "RowConversion.h"
#include "resource.h"

namespace {

// The caption ids must be consecutive from first to last: they size the cache, index it and are
// turned into columns by subtraction.
const UINT kFirstCaptionId = IDS_COL_OUTPUT_FREQ;
const UINT kLastCaptionId = IDS_COL_SPONSOR;
const UINT kCaptionCount = kLastCaptionId - kFirstCaptionId + 1;
const long kCaptionRow = 0;
const UINT kCaptionColumnBase = 139;    // caption string n heads column n - 139

// The columns offered as name and comment sources and the list column that
// each one shows.
struct SourceColumn
{
    UINT nStringId;
    CString CDBReaderSet::* pText;
};
// This covers fewer captions than the range above. A source that is a caption but not listed here
// gives an empty text from the recordset, while the grid lookup can still read its column.
const SourceColumn kSourceColumns[] = {
    { IDS_COL_CALLSIGN, &CDBReaderSet::m_Call_Sign },
    { IDS_COL_CITY, &CDBReaderSet::m_Location },
    { IDS_COL_STATE, &CDBReaderSet::m_State },
    { IDS_COL_REGION, &CDBReaderSet::m_Region },
    { IDS_COL_NOTES, &CDBReaderSet::m_Repeater_Notes },
    { IDS_COL_SPONSOR, &CDBReaderSet::m_Sponsor },
};

const char kMarkedCaptionFormat[] = "%s\n%s";
const char kMarkStart = '(';

// Grid captions of the string table, loaded once: a source is looked up for
// every record of a load.
const CString* CaptionTexts()
{
    static CString s_captions[kCaptionCount];
    static bool s_bLoaded = false;
    if (!s_bLoaded) {
        bool bAll = true;
        // LoadString stands before bAll in the condition, so the remaining strings are still
        // loaded after one has failed.
        for (UINT i = 0; i < kCaptionCount; ++i)
            bAll = s_captions[i].LoadString(kFirstCaptionId + i) && bAll;
        // A missing string is looked for again next time.
        s_bLoaded = bAll;
    }
    return s_captions;
}

const CString& CaptionText(UINT nStringId)
{
    // The id must lie in the caption range, as the index isn't checked.
    return CaptionTexts()[nStringId - kFirstCaptionId];
}

long CaptionColumn(UINT nStringId)
{
    return (long)(nStringId - kCaptionColumnBase);
}

CString OneLineMarked(CString strCaption, LPCTSTR lpszMark)
{
    // The line breaks go first so that the mark is the only second line: "Call\nSign" becomes
    // "Call Sign\n(Name)".
    strCaption.Replace("\n", " ");
    return strCaption + "\n" + lpszMark;
}

// Copies a text, trailing white space removed and cut to nLongest
// characters, into the field of nField bytes, and zero-fills the rest of
// it; returns the length copied.
size_t CopyToField(char* pField, size_t nField, const CString& strText, size_t nLongest)
{
    // Trimming comes before the cut, so a blank may end the result: "AB CD" cut to 3 gives "AB ".
    // The caller must keep nLongest within nField, or the size of the zero fill below would wrap
    // around.
    const std::string_view text = TrimmedView(ViewOf(strText)).substr(0, nLongest);
    memcpy(pField, text.data(), text.size());
    memset(pField + text.size(), 0, nField - text.size());
    return text.size();
}

} // namespace

CString MarkSourceCaption(CString strCaption, const CString& strNameSource,
                          const CString& strCommentSource)
{
    if (strCaption == strNameSource)
        strCaption = OneLineMarked(strCaption, NAME_MARK);
    // When both sources are the same column, the caption already ends in the name mark here and no
    // longer equals the plain source, so it gets no second mark.
    if (strCaption == strCommentSource)
        strCaption = OneLineMarked(strCaption, COMMENT_MARK);
    return strCaption;
}

void RemarkSourceColumn(CSpreadSheet& grid, LPCTSTR lpszNewSource, LPCTSTR lpszMark)
{
    const CString strNewSource(lpszNewSource);
    for (UINT nId = kFirstCaptionId; nId <= kLastCaptionId; ++nId) {
        grid.SetRow(kCaptionRow);
        grid.SetCol(CaptionColumn(nId));
        const CString strCaption = grid.GetText();
        // An opening parenthesis anywhere in the caption is taken as a mark, so the plain captions
        // must not contain one.
        if (strCaption.Find(kMarkStart) < 0) {
            if (strCaption == strNewSource) {
                CString strMarked;
                strMarked.Format(kMarkedCaptionFormat, lpszNewSource, lpszMark);
                grid.SetText(strMarked);
            }
        } else if (strCaption.Find(lpszMark) >= 0) {
            // The marked column gets its string table text back, unless it is the new source
            // itself, which keeps the mark it has.
            const CString& strPlain = CaptionText(nId);
            if (strPlain != strNewSource)
                grid.SetText(strPlain);
        }
    }
}

CString TakeSourceChoice(CComboBox& sourceCombo, CSpreadSheet& grid, LPCTSTR lpszMark)
{
    CString strSource;
    sourceCombo.GetWindowText(strSource);
    // With nothing chosen the source is empty and differs from any non-empty caption, so the old
    // mark is simply removed.
    RemarkSourceColumn(grid, strSource, lpszMark);
    return strSource;
}

// Looked up for every record of a load: the lengths tell most captions
// apart.
UINT SourceStringId(const CString& strSource)
{
    // The match is exact, including letter case and line breaks.
    const CString* pCaptions = CaptionTexts();
    for (UINT i = 0; i < kCaptionCount; ++i)
        if (ViewOf(pCaptions[i]) == ViewOf(strSource))
            return kFirstCaptionId + i;
    return 0;
}

void WriteName(StdMemory& record, const CString& strText)
{
    // A text of nothing but white space has length 0 after trimming and so clears the flag. The
    // other flag bits are kept.
    if (CopyToField(record.Name, sizeof record.Name, strText, STD_NAME_LENGTH) == 0)
        record.Flags &= ~STD_FLAG_NAMED;
    else
        record.Flags |= STD_FLAG_NAMED;
}

void WriteComment(StdMemory& record, const CString& strText)
{
    CopyToField(record.Comment, sizeof record.Comment, strText, STD_COMMENT_LENGTH);
}

const CString& SourceTextFromSet(const CDBReaderSet& set, const CString& strSource)
{
    // Static, because the function returns a reference that must outlive the call.
    static const CString s_strNone;
    const UINT nId = SourceStringId(strSource);
    for (const SourceColumn& column : kSourceColumns)
        if (column.nStringId == nId)
            return set.*column.pText;
    return s_strNone;
}

void NameFromRecordset(StdMemory& record, const CString& strSource, const CDBReaderSet& set)
{
    WriteName(record, SourceTextFromSet(set, strSource));
}

void CommentFromRecordset(StdMemory& record, const CString& strSource, const CDBReaderSet& set)
{
    WriteComment(record, SourceTextFromSet(set, strSource));
}

CString SourceTextFromGrid(CSpreadSheet& grid, long nRow, const CString& strSource)
{
    const UINT nId = SourceStringId(strSource);
    // Without this return, id 0 would be turned into column -139.
    if (nId == 0)
        return "";
    grid.SetRow(nRow);
    grid.SetCol(CaptionColumn(nId));
    return grid.GetText();
}

void NameCommentFromGrid(StdMemory& record, CSpreadSheet& grid, long nRow,
                         const CString& strNameSource, bool bNameChanged,
                         const CString& strCommentSource, bool bCommentChanged)
{
    // The two fields are refreshed independently; an unchanged source costs no grid access.
    if (bNameChanged)
        WriteName(record, SourceTextFromGrid(grid, nRow, strNameSource));
    if (bCommentChanged)
        WriteComment(record, SourceTextFromGrid(grid, nRow, strCommentSource));
}

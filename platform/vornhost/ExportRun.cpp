/*
 * Carries one export from request to exit code by steering the list window the way a user does.
 * RunExport puts a CExportSession on the stack, and its Run settles the model and the folder
 * first, then takes the turn, opens the list, exports it and closes the window. The steps hand
 * each other their findings through the session's fields: FindModel sets the template, OpenList
 * the list frame, and the later steps rely on both. EXPORT_WRITTEN from a step means go on;
 * another code means its reason has already been told through Fail.
 */
#include "ExportRun.h"
#include "ExportJournal.h"
#include "HostText.h"
#include "ItemText.h"
#include "ListDriver.h"
#include "ProgressLine.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "VornHostApp.h"

#include <string.h>
#include <vector>

namespace {

const char kListFileName[] = TREKORA_LIST_FILE;
const char kTrekoraInstallKey[] = TREKORA_INSTALL_KEY;
const char kTrekoraFolderValue[] = TREKORA_APPPATH_VALUE;

// The user's list separator, as "Selected bands" joins its bands.
CString ListSeparator()
{
    char szSeparator[9] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, szSeparator, sizeof(szSeparator));
    // Trimmed because the pieces are trimmed as well: a separator "; " becomes ";" and so parts
    // both "A;B" and "A; B". A blank one falls back to the comma, since SplitBands would find an
    // empty separator without ever moving on.
    CString strSeparator = szSeparator;
    strSeparator.TrimLeft();
    strSeparator.TrimRight();
    return strSeparator.IsEmpty() ? CString(",") : strSeparator;
}

// The pieces of a list of bands, trimmed; empty pieces are left out.
std::vector<CString> SplitBands(const CString& strBands)
{
    std::vector<CString> bands;
    CString strSeparator = ListSeparator(), strRest = strBands;
    // With "," the text "2m, 70cm," is cut at 2 into "2m", then " 70cm," at 5 into "70cm"; the
    // empty rest is dropped and two bands are returned.
    for (;;)
    {
        int nAt = strRest.Find(strSeparator);
        CString strPiece = nAt >= 0 ? strRest.Left(nAt) : strRest;
        strPiece.TrimLeft();
        strPiece.TrimRight();
        if (!strPiece.IsEmpty())
            bands.push_back(strPiece);
        // Asked only after the piece is stored, so the last band, which no separator follows, is
        // kept too.
        if (nAt < 0)
            return bands;
        strRest = strRest.Mid(nAt + strSeparator.GetLength());
    }
}

// A band is named as the band list tells its items apart.
BOOL Contains(const std::vector<CString>& texts, const CString& strText)
{
    for (const CString& strEach : texts)
        if (IsSameItemText(strEach, strText))
            return TRUE;
    return FALSE;
}

// For messages only: the ", " here is fixed and is not the user's list separator that SplitBands
// reads.
CString Joined(const std::vector<CString>& texts)
{
    CString strJoined;
    for (const CString& strText : texts)
        strJoined += (strJoined.IsEmpty() ? "" : ", ") + strText;
    return strJoined;
}

// A text's place in the result is its item index in the combo box, which ChooseBands relies on
// when it toggles by index. A missing window gives an empty result.
std::vector<CString> ComboTexts(HWND hWndCombo)
{
    std::vector<CString> texts;
    int nCount = hWndCombo != NULL ? (int)::SendMessage(hWndCombo, CB_GETCOUNT, 0, 0) : 0;
    for (int i = 0; i < nCount; ++i)
        texts.push_back(ItemText(hWndCombo, i));
    return texts;
}

// The list file a folder setting names: the value itself when it names the
// file already, as the list window takes it.
CString ListPathOf(const CString& strFolder)
{
    // One character more than the file name is compared, so that the backslash has to be there: a
    // folder whose name merely ends in the same letters is still taken as a folder.
    CString strEnd = strFolder.Right((int)strlen(kListFileName) + 1);
    if (strEnd.CompareNoCase(CString("\\") + kListFileName) == 0)
        return strFolder;
    // A folder such as "C:\" brings its own backslash and gets no second one.
    return strFolder + (strFolder.Right(1) == "\\" ? "" : "\\") + kListFileName;
}

// By MFC's default closing also deletes the document, so pDoc must not be used after this call.
void CloseDocument(CDocument* pDoc)
{
    pDoc->SetModifiedFlag(FALSE);
    pDoc->OnCloseDocument();
}

// One export from start to end. It keeps a reference to the request, which must outlive it, and
// borrows the application, the main frame and the template without owning them.
class CExportSession
{
public:
    CExportSession(CVornHostApp* pApp, const CExportRequest& request)
        : m_pApp(pApp), m_pMainFrame(pApp->GetMainFrame()), m_request(request), m_pTemplate(NULL),
          m_pListFrame(NULL), m_progress(::GetStdHandle(STD_OUTPUT_HANDLE), ::GetStdHandle(STD_ERROR_HANDLE),
                                         IsTerminal(::GetStdHandle(STD_ERROR_HANDLE))),
          m_bOpening(FALSE)
    {
    }

    int Run()
    {
        // Model and folder are checked before the turn is taken, so a request that fails on them
        // neither waits for another export nor touches the settings.
        int nResult = FindModel();
        if (nResult != EXPORT_WRITTEN)
            return nResult;
        // The list window reads the folder from the registry in the ANSI code page.
        if (!ToAnsi(m_request.strFolder, m_strFolder))
            return Fail(EXPORT_NO_LIST, L"the folder " + m_request.strFolder +
                                            L" cannot be opened: its name holds letters that the system's ANSI"
                                            L" code page cannot hold, and the list window reads it in that code page");
        // The list window finds the list through Trekora's folder setting,
        // and keeps changed choices: both are put back afterwards, by a later
        // start of the host when this one is killed.
        CExportTurn turn;
        // Declared after the turn and therefore destroyed before it: boxes are answered for as
        // long as the list window is in use, and the hook is gone when the settings are put back.
        // Without it a message box would wait for a user.
        CBoxAnswerer boxes([this](const CString& strCaption, const CString& strText) {
            OnBox(strCaption, strText);
        });
        nResult = OpenList();
        if (nResult == EXPORT_WRITTEN)
            nResult = ExportList();
        // Closed after a failure too, since OpenList can fail with the window already open. It has
        // to happen before the turn ends, so that values the window writes to the journaled keys
        // while closing are still replaced by the user's.
        CloseList();
        return nResult;
    }

private:
    void Print(const std::wstring& strLine) { m_progress.Output(strLine); }
    void Print(const CString& strLine) { Print(Widened(strLine)); }

    // Tells the reason and hands the code back, so that a step can report and leave in one return
    // statement.
    int Fail(ExportResult result, const std::wstring& strReason)
    {
        m_progress.Error(L"export: " + strReason);
        return result;
    }
    int Fail(ExportResult result, const CString& strReason) { return Fail(result, Widened(strReason)); }

    // The boxes' texts are told as they are; while the list opens they are
    // kept for the reason of a failure, which the list window itself gives.
    void OnBox(const CString& strCaption, const CString& strBoxText)
    {
        // Each box is told on one line: "No list.\r\nChoose one." becomes "No list. Choose one."
        CString strText = strBoxText;
        strText.Replace("\r", "");
        strText.Replace("\n", " ");
        strText.TrimRight();
        Print("answered the box \"" + strCaption + "\" with its default button: " + strText);
        if (m_bOpening)
            m_strOpeningBoxes += (m_strOpeningBoxes.IsEmpty() ? "" : " / ") + strText;
    }

    void ListModels()
    {
        Print("models:");
        POSITION pos = m_pApp->GetFirstDocTemplatePosition();
        while (pos != NULL)
            Print("  " + ModelName(m_pApp->GetNextDocTemplate(pos)));
    }

    // A model by its name, or by a part of it that no other name holds;
    // letter case does not matter.
    int FindModel()
    {
        // An empty name has to be stopped here, as the search below would find it in each model's
        // name.
        if (m_request.strModel.IsEmpty())
        {
            ListModels();
            return Fail(EXPORT_NO_MODEL, "no model given; choose one of the models above");
        }
        CString strWanted = m_request.strModel;
        strWanted.MakeLower();
        std::vector<CRadioTemplate*> matches;
        POSITION pos = m_pApp->GetFirstDocTemplatePosition();
        while (pos != NULL)
        {
            // The cast is unchecked: the application's document templates all have to be
            // CRadioTemplate objects.
            CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(m_pApp->GetNextDocTemplate(pos));
            CString strName = ModelName(pTemplate);
            strName.MakeLower();
            // A whole name wins over parts of names. With models "X1" and "X10", "x1" picks X1
            // although both hold it: the matches gathered so far are replaced and the search ends.
            // "x" fits both and is refused.
            if (strName == strWanted)
            {
                matches.assign(1, pTemplate);
                break;
            }
            if (strName.Find(strWanted) >= 0)
                matches.push_back(pTemplate);
        }
        if (matches.size() == 1)
        {
            m_pTemplate = matches[0];
            return EXPORT_WRITTEN;
        }
        ListModels();
        return Fail(EXPORT_UNKNOWN_MODEL, "\"" + m_request.strModel + "\" " +
                                              (matches.empty() ? "names no model" : "fits several models") +
                                              "; choose one of the models above");
    }

    int OpenList()
    {
        HKEY hKey;
        // Written before the window opens, because that is when it looks for its list, and after
        // the turn is taken, because the journal would otherwise record this folder as the user's
        // own.
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, kTrekoraInstallKey, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL)
            == ERROR_SUCCESS)
        {
            ::RegSetValueExA(hKey, kTrekoraFolderValue, 0, REG_SZ, (const BYTE*)(LPCTSTR)m_strFolder,
                             (DWORD)m_strFolder.GetLength() + 1);
            ::RegCloseKey(hKey);
        }
        m_progress.Step("reading the list");
        // Set around both the opening and the pumping after it, so that the text of a box raised
        // by a posted message is kept for the failure reasons below as well.
        m_bOpening = TRUE;
        PumpMessages();
        m_pListFrame = m_pMainFrame->OpenTrekoraList();
        PumpMessages();
        m_bOpening = FALSE;
        if (m_pListFrame == NULL)
            return Fail(EXPORT_NO_LIST_WINDOW, "the Trekora list window could not be opened from " +
                                                   m_pMainFrame->m_strPluginPath);
        switch (ListState(m_pListFrame->m_hWnd))
        {
        case trekoraListLoaded:
            break;
        case trekoraListNotFound:
            return Fail(EXPORT_NO_LIST, "there is no Trekora list in " + m_strFolder + ": " + m_strOpeningBoxes);
        // A list read only in part is refused like an unreadable one, so no file is made from some
        // of its rows.
        case trekoraListUnreadable:
        case trekoraListPartlyRead:
            return Fail(EXPORT_LIST_UNREADABLE, "the list cannot be read: " + m_strOpeningBoxes);
        default:
            return Fail(EXPORT_NO_LIST_WINDOW, "the list window of " + m_pMainFrame->m_strPluginPath +
                                                   " does not say whether it read the list");
        }
        Print("Trekora list: " + ListPathOf(m_strFolder));
        return EXPORT_WRITTEN;
    }

    int ChooseSources()
    {
        // The captions are references into the request; an empty one is skipped and leaves that
        // combo box alone.
        const struct { const CString& strCaption; int nComboId; const char* pszWhat; } sources[] = {
            { m_request.strName, IDC_NAME_SOURCE, "name" },
            { m_request.strComment, IDC_COMMENT_SOURCE, "comment" },
        };
        for (const auto& source : sources)
        {
            if (source.strCaption.IsEmpty() || ChooseSource(m_pListFrame->m_hWnd, source.nComboId, source.strCaption))
                continue;
            // Looked up again only to name the captions on offer; if the combo box itself is
            // missing, that list comes out empty.
            HWND hWndCombo = FindDescendant(m_pListFrame->m_hWnd, source.nComboId);
            return Fail(EXPORT_UNKNOWN_SOURCE, CString("the list offers no column \"") + source.strCaption +
                                                   "\" for the " + source.pszWhat + "; it offers " +
                                                   Joined(ComboTexts(hWndCombo)));
        }
        return EXPORT_WRITTEN;
    }

    // Unchecks, in the open "Selected bands" list, every band not asked for.
    int ChooseBands()
    {
        // /bands with no band in it is not the same as no /bands: nothing is wanted then, and all
        // the bands are toggled.
        if (!m_request.bBands)
            return EXPORT_WRITTEN;
        HWND hWndBands = FindDescendant(m_pListFrame->m_hWnd, IDC_BANDS);
        std::vector<CString> offered = ComboTexts(hWndBands), wanted = SplitBands(m_request.strBands);
        // All wanted bands are checked before the first click, so an unknown name fails with the
        // choice unchanged.
        for (const CString& strBand : wanted)
            if (!Contains(offered, strBand))
                return Fail(EXPORT_UNKNOWN_BAND, "the list has no band \"" + strBand + "\"; its bands are " +
                                                     Joined(offered));
        m_progress.Step("choosing the bands");
        HWND hWndDropList = OpenBandList(hWndBands);
        // ToggleBand flips an item whichever way it stands, so this counts on the bands being
        // checked beforehand. With A, B and C offered and C and A wanted, only index 1 is clicked.
        // The first click that does not take ends the loop.
        BOOL bToggled = hWndDropList != NULL;
        for (int i = 0; bToggled && i < (int)offered.size(); ++i)
            if (!Contains(wanted, offered[i]))
                bToggled = ToggleBand(hWndBands, hWndDropList, i);
        ::SendMessage(hWndBands, CB_SHOWDROPDOWN, FALSE, 0);
        // The list is closed and its messages are handled on failure too, and before ExportList
        // counts the rows again.
        PumpMessages();
        if (!bToggled)
            return Fail(EXPORT_UNKNOWN_BAND, "the \"Selected bands\" list did not take the band choice");
        return EXPORT_WRITTEN;
    }

    int ExportList()
    {
        // Starts at zero, which is what gets printed if CountListRows finds no grid.
        CListRowCounts rows = {};
        CountListRows(m_pListFrame->m_hWnd, rows);
        Print(Count("rows in the list", rows.nRows));
        int nResult = ChooseSources();
        if (nResult == EXPORT_WRITTEN)
            nResult = ChooseBands();
        if (nResult != EXPORT_WRITTEN)
            return nResult;
        // Counted afresh, because the band choice changes which rows are shown; the first count
        // served only for the total.
        CountListRows(m_pListFrame->m_hWnd, rows);
        Print(Count("rows kept by the band choice", rows.nShown));
        if (rows.nUnconverted > 0)
            Print(Count("rows kept that the list window could not convert", rows.nUnconverted));

        m_progress.Step("storing the memories");
        m_pMainFrame->MDIActivate(m_pListFrame);
        PumpMessages();
        CRadioDoc* pDoc = CreateFromList(m_pListFrame->m_hWnd, m_pTemplate);
        if (pDoc == NULL)
            return Fail(EXPORT_NOTHING_TO_STORE, "Create made no radio document");
        // Read straight after Create, as it describes the last one made.
        const CCreateSummary& summary = m_pMainFrame->GetLastCreate();
        Print(Count("memories stored", summary.nStored));
        Print(Count("rows refused for frequency", summary.nFrequencyRefused));
        Print(Count("rows refused for capacity", summary.nCapacityRefused));
        // With no memory stored no file is written, so one already under that name is left alone.
        nResult = summary.nStored > 0 ? WriteFile(pDoc)
                                      : Fail(EXPORT_NOTHING_TO_STORE, "the " + ModelName(m_pTemplate) +
                                                                          " stores none of the rows kept");
        // Closed whether or not the file was written; the document serves only this export.
        CloseDocument(pDoc);
        return nResult;
    }

    int WriteFile(CRadioDoc* pDoc)
    {
        m_progress.Step("writing the file");
        if (!pDoc->WriteCsv(m_request.strFile.c_str()))
            return Fail(EXPORT_NOT_WRITTEN, L"the file " + m_request.strFile +
                                                L" cannot be written; anything there before is as it was");
        Print(L"file written: " + m_request.strFile);
        return EXPORT_WRITTEN;
    }

    // WM_CLOSE is sent, not posted, so it has been handled on return. The frame object may be
    // deleted by then, which is why the pointer is dropped.
    void CloseList()
    {
        if (m_pListFrame != NULL)
            m_pListFrame->SendMessage(WM_CLOSE);
        PumpMessages();
        m_pListFrame = NULL;
    }

    static CString Count(LPCTSTR lpszWhat, long nCount)
    {
        CString strLine;
        strLine.Format("%s: %ld", lpszWhat, nCount);
        return strLine;
    }

    CVornHostApp* m_pApp;
    CMainFrame* m_pMainFrame;
    const CExportRequest& m_request;
    CRadioTemplate* m_pTemplate;
    // NULL before OpenList has succeeded in opening the window and again after CloseList.
    CMDIChildWnd* m_pListFrame;
    CProgressLine m_progress;
    CString m_strFolder;            // the folder setting given, in the ANSI code page
    BOOL m_bOpening;                // the list window is being opened
    CString m_strOpeningBoxes;      // the texts of the boxes it showed meanwhile
};

} // namespace

// Takes ANSI text and needs no session, so CExportTurn can use it to tell that it waits.
void WriteStandardLine(DWORD nStdHandle, LPCTSTR lpszText)
{
    WriteLine(::GetStdHandle(nStdHandle), Widened(lpszText));
}

int RunExport(CVornHostApp* pApp, const CExportRequest& request)
{
    // The turn and the box answerer are locals of Run, so the settings are back before the code is
    // returned.
    return CExportSession(pApp, request).Run();
}

#include "ExportRun.h"
#include "ItemText.h"
#include "ListDriver.h"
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
const char kListSettingsKey[] = TREKORA_SETTINGS_KEY;

// The list window's own texts for a list it cannot read; its other boxes
// (rows it could not convert) leave the rest of the list to Create.
const char kDatabaseErrorPrefix[] = "Database error: ";
const char kNoFrequencyText[] = "There is no frequency information available in the list";
const char kComponentErrorCaption[] = "Error";

// A step is told on the terminal once it has taken this long.
const DWORD kProgressDelay = 1000;
const DWORD kProgressTick = 250;

// The values of a registry key, put back as they were when the object goes.
class CSavedKeyValues
{
public:
    CSavedKeyValues(HKEY hRoot, LPCTSTR lpszKey) : m_hRoot(hRoot), m_strKey(lpszKey), m_bExisted(FALSE)
    {
        HKEY hKey;
        if (::RegOpenKeyExA(m_hRoot, m_strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return;
        m_bExisted = TRUE;
        for (DWORD i = 0;; ++i)
        {
            char szName[256];
            DWORD cchName = sizeof(szName), dwType = 0, cbData = 0;
            if (::RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS)
                break;
            Value value = { szName, dwType, std::vector<BYTE>(cbData) };
            cchName = sizeof(szName);
            ::RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, value.data.data(), &cbData);
            m_values.push_back(value);
        }
        ::RegCloseKey(hKey);
    }

    ~CSavedKeyValues()
    {
        HKEY hKey;
        if (::RegCreateKeyExA(m_hRoot, m_strKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) != ERROR_SUCCESS)
            return;
        char szName[256];
        DWORD cchName = sizeof(szName);
        while (::RegEnumValueA(hKey, 0, szName, &cchName, NULL, NULL, NULL, NULL) == ERROR_SUCCESS)
        {
            ::RegDeleteValueA(hKey, szName);
            cchName = sizeof(szName);
        }
        for (const Value& value : m_values)
            ::RegSetValueExA(hKey, value.strName, 0, value.dwType, value.data.data(), (DWORD)value.data.size());
        ::RegCloseKey(hKey);
        if (!m_bExisted)
            ::RegDeleteKeyA(m_hRoot, m_strKey);
    }

private:
    struct Value { CString strName; DWORD dwType; std::vector<BYTE> data; };
    HKEY m_hRoot;
    CString m_strKey;
    BOOL m_bExisted;
    std::vector<Value> m_values;
};

// The step under way, told on a terminal (standard error) once it takes
// longer than a second, on a line that the next output overwrites.
class CProgressLine
{
public:
    CProgressLine()
        : m_hError(::GetStdHandle(STD_ERROR_HANDLE)), m_hStop(NULL), m_hThread(NULL), m_dwStart(0),
          m_bShown(FALSE)
    {
        ::InitializeCriticalSection(&m_lock);
        if (m_hError == NULL || m_hError == INVALID_HANDLE_VALUE || ::GetFileType(m_hError) != FILE_TYPE_CHAR)
            return;
        m_hStop = ::CreateEventA(NULL, TRUE, FALSE, NULL);
        m_hThread = ::CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
    }

    ~CProgressLine()
    {
        if (m_hThread != NULL)
        {
            ::SetEvent(m_hStop);
            ::WaitForSingleObject(m_hThread, INFINITE);
            ::CloseHandle(m_hThread);
            ::CloseHandle(m_hStop);
        }
        Clear();
        ::DeleteCriticalSection(&m_lock);
    }

    void Step(LPCTSTR lpszStep)
    {
        ::EnterCriticalSection(&m_lock);
        m_strStep = lpszStep;
        m_dwStart = ::GetTickCount();
        ::LeaveCriticalSection(&m_lock);
    }

    // Before other output, so that it starts on a line of its own.
    void Clear()
    {
        ::EnterCriticalSection(&m_lock);
        if (m_bShown)
            Write("\r\x1b[K");
        m_bShown = FALSE;
        ::LeaveCriticalSection(&m_lock);
    }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam)
    {
        CProgressLine* pThis = static_cast<CProgressLine*>(pParam);
        while (::WaitForSingleObject(pThis->m_hStop, kProgressTick) == WAIT_TIMEOUT)
            pThis->Show();
        return 0;
    }

    void Show()
    {
        ::EnterCriticalSection(&m_lock);
        DWORD dwElapsed = ::GetTickCount() - m_dwStart;
        if (!m_strStep.IsEmpty() && dwElapsed > kProgressDelay)
        {
            CString strLine;
            strLine.Format("\r%s... %lu s\x1b[K", (LPCTSTR)m_strStep, dwElapsed / 1000);
            Write(strLine);
            m_bShown = TRUE;
        }
        ::LeaveCriticalSection(&m_lock);
    }

    void Write(const CString& strText)
    {
        DWORD cbWritten = 0;
        ::WriteFile(m_hError, (LPCTSTR)strText, (DWORD)strText.GetLength(), &cbWritten, NULL);
    }

    HANDLE m_hError;
    HANDLE m_hStop;
    HANDLE m_hThread;
    CRITICAL_SECTION m_lock;
    CString m_strStep;
    DWORD m_dwStart;
    BOOL m_bShown;
};

// The user's list separator, as "Selected bands" joins its bands.
CString ListSeparator()
{
    char szSeparator[9] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, szSeparator, sizeof(szSeparator));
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
    for (;;)
    {
        int nAt = strRest.Find(strSeparator);
        CString strPiece = nAt >= 0 ? strRest.Left(nAt) : strRest;
        strPiece.TrimLeft();
        strPiece.TrimRight();
        if (!strPiece.IsEmpty())
            bands.push_back(strPiece);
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

CString Joined(const std::vector<CString>& texts)
{
    CString strJoined;
    for (const CString& strText : texts)
        strJoined += (strJoined.IsEmpty() ? "" : ", ") + strText;
    return strJoined;
}

std::vector<CString> ComboTexts(HWND hWndCombo)
{
    std::vector<CString> texts;
    int nCount = hWndCombo != NULL ? (int)::SendMessage(hWndCombo, CB_GETCOUNT, 0, 0) : 0;
    for (int i = 0; i < nCount; ++i)
        texts.push_back(ItemText(hWndCombo, i));
    return texts;
}

BOOL FileExists(const CString& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CloseDocument(CDocument* pDoc)
{
    pDoc->SetModifiedFlag(FALSE);
    pDoc->OnCloseDocument();
}

class CExportSession
{
public:
    CExportSession(CVornHostApp* pApp, const CExportRequest& request)
        : m_pApp(pApp), m_pMainFrame(pApp->GetMainFrame()), m_request(request), m_pTemplate(NULL),
          m_pListFrame(NULL), m_bOpening(FALSE)
    {
    }

    int Run()
    {
        int nResult = FindModel();
        if (nResult != EXPORT_WRITTEN)
            return nResult;
        CString strListPath = m_request.strFolder + "\\" + kListFileName;
        if (!FileExists(strListPath))
            return Fail(EXPORT_NO_LIST, "there is no Trekora list in " + m_request.strFolder + ": " +
                                            kListFileName + " is missing there");
        // The list window finds the list through Trekora's folder setting,
        // and keeps changed choices: both are put back afterwards.
        CSavedKeyValues savedFolder(HKEY_CURRENT_USER, kTrekoraInstallKey);
        CSavedKeyValues savedChoices(HKEY_CURRENT_USER, kListSettingsKey);
        CBoxAnswerer boxes([this](const CString& strCaption, const CString& strText) {
            OnBox(strCaption, strText);
        });
        nResult = OpenList();
        if (nResult == EXPORT_WRITTEN)
            nResult = ExportList();
        CloseList();
        return nResult;
    }

private:
    void Print(const CString& strLine)
    {
        m_progress.Clear();
        WriteStandardLine(STD_OUTPUT_HANDLE, strLine);
    }

    int Fail(ExportResult result, const CString& strReason)
    {
        m_progress.Clear();
        WriteStandardLine(STD_ERROR_HANDLE, "export: " + strReason);
        return result;
    }

    void OnBox(const CString& strCaption, const CString& strBoxText)
    {
        CString strText = strBoxText;
        strText.Replace("\r", "");
        strText.Replace("\n", " ");
        strText.TrimRight();
        Print("answered the box \"" + strCaption + "\" with its default button: " + strText);
        BOOL bUnreadable = strText.Find(kDatabaseErrorPrefix) == 0 || strText == kNoFrequencyText ||
                           strCaption == kComponentErrorCaption;
        if (m_bOpening && bUnreadable)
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
            CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(m_pApp->GetNextDocTemplate(pos));
            CString strName = ModelName(pTemplate);
            strName.MakeLower();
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
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, kTrekoraInstallKey, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL)
            == ERROR_SUCCESS)
        {
            ::RegSetValueExA(hKey, kTrekoraFolderValue, 0, REG_SZ, (const BYTE*)(LPCTSTR)m_request.strFolder,
                             (DWORD)m_request.strFolder.GetLength() + 1);
            ::RegCloseKey(hKey);
        }
        m_progress.Step("reading the list");
        m_bOpening = TRUE;
        PumpMessages();
        m_pListFrame = m_pMainFrame->OpenTrekoraList();
        PumpMessages();
        m_bOpening = FALSE;
        if (m_pListFrame == NULL)
            return Fail(EXPORT_NO_LIST_WINDOW, "the Trekora list window could not be opened from " +
                                                   m_pMainFrame->m_strPluginPath);
        if (!m_strOpeningBoxes.IsEmpty())
            return Fail(EXPORT_LIST_UNREADABLE, "the list cannot be read: " + m_strOpeningBoxes);
        Print("Trekora list: " + m_request.strFolder + "\\" + kListFileName);
        return EXPORT_WRITTEN;
    }

    int ChooseSources()
    {
        const struct { const CString& strCaption; int nComboId; const char* pszWhat; } sources[] = {
            { m_request.strName, IDC_NAME_SOURCE, "name" },
            { m_request.strComment, IDC_COMMENT_SOURCE, "comment" },
        };
        for (const auto& source : sources)
        {
            if (source.strCaption.IsEmpty() || ChooseSource(m_pListFrame->m_hWnd, source.nComboId, source.strCaption))
                continue;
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
        if (!m_request.bBands)
            return EXPORT_WRITTEN;
        HWND hWndBands = FindDescendant(m_pListFrame->m_hWnd, IDC_BANDS);
        std::vector<CString> offered = ComboTexts(hWndBands), wanted = SplitBands(m_request.strBands);
        for (const CString& strBand : wanted)
            if (!Contains(offered, strBand))
                return Fail(EXPORT_UNKNOWN_BAND, "the list has no band \"" + strBand + "\"; its bands are " +
                                                     Joined(offered));
        m_progress.Step("choosing the bands");
        HWND hWndDropList = OpenBandList(hWndBands);
        BOOL bToggled = hWndDropList != NULL;
        for (int i = 0; bToggled && i < (int)offered.size(); ++i)
            if (!Contains(wanted, offered[i]))
                bToggled = ToggleBand(hWndBands, hWndDropList, i);
        ::SendMessage(hWndBands, CB_SHOWDROPDOWN, FALSE, 0);
        PumpMessages();
        if (!bToggled)
            return Fail(EXPORT_UNKNOWN_BAND, "the \"Selected bands\" list did not take the band choice");
        return EXPORT_WRITTEN;
    }

    int ExportList()
    {
        CListRowCounts rows = {};
        CountListRows(m_pListFrame->m_hWnd, rows);
        Print(Count("rows in the list", rows.nRows));
        int nResult = ChooseSources();
        if (nResult == EXPORT_WRITTEN)
            nResult = ChooseBands();
        if (nResult != EXPORT_WRITTEN)
            return nResult;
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
        const CCreateSummary& summary = m_pMainFrame->GetLastCreate();
        Print(Count("memories stored", summary.nStored));
        Print(Count("rows refused for frequency", summary.nFrequencyRefused));
        Print(Count("rows refused for capacity", summary.nCapacityRefused));
        nResult = summary.nStored > 0 ? WriteFile(pDoc)
                                      : Fail(EXPORT_NOTHING_TO_STORE, "the " + ModelName(m_pTemplate) +
                                                                          " stores none of the rows kept");
        CloseDocument(pDoc);
        return nResult;
    }

    int WriteFile(CRadioDoc* pDoc)
    {
        m_progress.Step("writing the file");
        if (!pDoc->WriteCsv(m_request.strFile))
            return Fail(EXPORT_NOT_WRITTEN, "the file " + m_request.strFile +
                                                " cannot be written; anything there before is as it was");
        Print("file written: " + m_request.strFile);
        return EXPORT_WRITTEN;
    }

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
    CMDIChildWnd* m_pListFrame;
    CProgressLine m_progress;
    BOOL m_bOpening;                // the list window is being opened
    CString m_strOpeningBoxes;      // the texts of the boxes it showed meanwhile that say it cannot read the list
};

} // namespace

void WriteStandardLine(DWORD nStdHandle, LPCTSTR lpszText)
{
    HANDLE hStream = ::GetStdHandle(nStdHandle);
    if (hStream == NULL || hStream == INVALID_HANDLE_VALUE)
        return;
    DWORD cbWritten = 0;
    ::WriteFile(hStream, lpszText, (DWORD)strlen(lpszText), &cbWritten, NULL);
    ::WriteFile(hStream, "\n", 1, &cbWritten, NULL);
}

int RunExport(CVornHostApp* pApp, const CExportRequest& request)
{
    return CExportSession(pApp, request).Run();
}

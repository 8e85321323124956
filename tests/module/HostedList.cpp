#include "HostedList.h"
#include "ClipBoard.h"

#include "jetwrite.h"

#include <fstream>
#include <memory>

namespace {

const char kListFile[] = TREKORA_LIST_FILE;
const char kSelectionFile[] = TREKORA_SELECT_FILE;
const char kTextColumnDefault[] = "";
const char kNumberColumnDefault[] = "0";

// Values come out in the order of the schema's columns, whatever the order of the pairs below. A
// column that no pair names keeps the default for its type, so a numeric one is written as "0".
CJetRow RowValues(const CJetSchema& schema, const ListRow& row)
{
    const std::pair<const char*, const char*> given[] = {
        { "Band", row.pszBand }, { "Output_Frequency", row.pszOutput },
        { "Input_Frequency", row.pszInput }, { "Call_Sign", row.pszCallSign },
        { "Location", row.pszLocation }, { "Sponsor", row.pszSponsor },
        { "Repeater_Notes", row.pszNotes }, { "CTCSS_Tones", row.pszTones },
        { "DCS", row.pszDcs }, { "State", row.pszState }, { "Region", row.pszRegion },
    };
    CJetRow values;
    for (const CJetColumn& column : schema.m_columns) {
        CJetValue value = column.m_nType == jetText ? kTextColumnDefault : kNumberColumnDefault;
        for (const auto& field : given)
            if (column.m_strName == field.first)
                value = field.second;
        values.push_back(value);
    }
    return values;
}

CDocTemplate* TemplateOf(HostModel model)
{
    return theApp.FindTemplate(GetRadioModel(model).pszName);
}

} // namespace

CJetSchema ListSchema()
{
    // An unreadable schema is recorded as a test failure, but reading still goes on with the bad
    // stream.
    std::ifstream file(RESULT_SCHEMA_PATH);
    EXPECT_TRUE(file.good()) << RESULT_SCHEMA_PATH;
    return ReadJetSchema(file);
}

void WriteListFile(const std::string& strPath, const std::vector<ListRow>& rows, const CJetSchema& schema)
{
    CJetDatabase database;
    CJetTable& table = database.AddTable(schema.m_strTable, schema.m_columns);
    for (const ListRow& row : rows)
        table.AddRow(RowValues(schema, row));
    database.Write(strPath);
}

void HostedListTest::TearDown()
{
    // Created documents go first, then the list window. Close does nothing when a test has already
    // closed it.
    for (CRadioDoc* pDoc : m_documents)
        CloseDocument(pDoc);
    Close();
}

void HostedListTest::WriteList(const std::vector<ListRow>& rows, time_t tModified)
{
    WriteListFile(m_folder.AddFile(kListFile), rows);
    SetListTime(tModified);
}

void HostedListTest::WriteSelection(time_t tModified)
{
    m_folder.WriteFile(kSelectionFile, FileTimeFromUnix(tModified));
}

void HostedListTest::SetListTime(time_t tModified)
{
    m_folder.SetFileTime(kListFile, FileTimeFromUnix(tModified));
}

void HostedListTest::SetSelectionTime(time_t tModified)
{
    m_folder.SetFileTime(kSelectionFile, FileTimeFromUnix(tModified));
}

std::string HostedListTest::FilePath(const char* lpszName) const
{
    return m_folder.Path() + "\\" + lpszName;
}

void HostedListTest::RemoveFile(const char* lpszName)
{
    ASSERT_TRUE(DeleteFileA(FilePath(lpszName).c_str())) << lpszName;
}

CDBReaderView* HostedListTest::Open(const char* lpszFolder)
{
    m_install.SetString(TREKORA_APPPATH_VALUE, lpszFolder != nullptr ? lpszFolder : m_folder.Path());
    m_pFrame = theApp.GetMainFrame()->OpenTrekoraList();
    EXPECT_NE(m_pFrame, nullptr);
    if (m_pFrame == nullptr)
        return nullptr;
    PumpMessages();
    m_pView = static_cast<CDBReaderView*>(m_pFrame->GetActiveView());
    // A folder that was taken is watched, whether it holds the list or not.
    const bool bWatched = ::KillTimer(m_pView->m_hWnd, kWatchTimer) != FALSE;
    if (lpszFolder == nullptr)
        EXPECT_TRUE(bWatched) << "the test's folder is watched";
    return m_pView;
}

void HostedListTest::Close()
{
    if (m_pFrame == nullptr)
        return;
    m_pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpMessages();
    m_pFrame = nullptr;
    m_pView = nullptr;
}

void HostedListTest::Tick()
{
    m_pView->SendMessage(WM_TIMER, kWatchTimer, 0);
    PumpMessages();
}

void HostedListTest::TickTwice()
{
    Tick();
    Tick();
}

CSpreadSheet& HostedListTest::Grid()
{
    return *static_cast<CSpreadSheet*>(ViewControl(m_pView, IDC_GRID));
}

CCheckComboBox& HostedListTest::Bands()
{
    return *static_cast<CCheckComboBox*>(ViewControl(m_pView, IDC_BANDS));
}

CComboBox& HostedListTest::Combo(UINT nID)
{
    return ViewCombo(m_pView, nID);
}

CListViewProbe HostedListTest::Probe()
{
    return CListViewProbe(m_pView);
}

std::string HostedListTest::NoListNote()
{
    const HWND hWndNote = ::GetDlgItem(m_pView->m_hWnd, IDC_NO_LIST);
    const BOOL bGridShown = ::IsWindowVisible(::GetDlgItem(m_pView->m_hWnd, IDC_GRID));
    if (hWndNote == NULL || !::IsWindowVisible(hWndNote)) {
        EXPECT_TRUE(bGridShown);
        return std::string();
    }
    EXPECT_FALSE(bGridShown) << "the note takes the grid's place";
    char szText[2048] = "";
    ::GetWindowTextA(hWndNote, szText, sizeof szText);
    return szText;
}

void HostedListTest::SelectRows(const std::vector<long>& rows)
{
    for (long nRow : rows) {
        Grid().SetRow(nRow);
        Grid().SetRowSelected(TRUE);
    }
}

void HostedListTest::HideRows(const std::vector<long>& rows)
{
    for (long nRow : rows) {
        Grid().SetRow(nRow);
        Grid().SetRowHidden(TRUE);
    }
}

StdMemory* HostedListTest::RowRecord(long nRow)
{
    return Probe().Record(Grid().GetRowData(nRow));
}

void HostedListTest::ChooseModule(HostModel model)
{
    CComboBox& modules = Combo(IDC_MODULES);
    int nItem = modules.FindStringExact(-1, GetRadioModel(model).pszName);
    ASSERT_NE(nItem, CB_ERR) << GetRadioModel(model).pszName;
    modules.SetCurSel(nItem);
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(modules.GetDlgCtrlID(), CBN_SELCHANGE),
                         (LPARAM)modules.m_hWnd);
}

CRadioDoc* HostedListTest::PressCreate(HostModel model)
{
    CRadioDoc* pBefore = LastDocument(TemplateOf(model));
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CREATE, BN_CLICKED), (LPARAM)::GetDlgItem(m_pView->m_hWnd, IDC_CREATE));
    PumpMessages();
    CRadioDoc* pAfter = LastDocument(TemplateOf(model));
    if (pAfter == pBefore)
        return nullptr;
    m_documents.push_back(pAfter);
    return pAfter;
}

void HostedListTest::CopyFromMenu()
{
    CMainFrame* pMainFrame = theApp.GetMainFrame();
    // The main frame routes the command to its active child, so the list has to be active before
    // Copy is sent.
    pMainFrame->MDIActivate(m_pFrame);
    PumpMessages();
    pMainFrame->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
}

int HostDocumentCount()
{
    int nCount = 0;
    for (POSITION posTemplate = theApp.GetFirstDocTemplatePosition(); posTemplate != NULL;) {
        CDocTemplate* pTemplate = theApp.GetNextDocTemplate(posTemplate);
        // GetNextDoc is called just to advance pos; the document it returns is not needed.
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL; pTemplate->GetNextDoc(pos))
            ++nCount;
    }
    return nCount;
}

std::vector<StdMemory> ClipboardRecords()
{
    std::unique_ptr<CClipBoard> pClipBoard(CClipBoard::CreateInstance());
    // The first call, with no buffer, gives the record count that sizes the vector; the second
    // fills it.
    std::vector<StdMemory> records((size_t)pClipBoard->LoadRowClipData(NULL, 0));
    pClipBoard->LoadRowClipData(records.data(), (int)records.size());
    return records;
}

std::string ClipboardText()
{
    std::string strText;
    if (!OpenClipboard(NULL))
        return strText;
    // The clipboard owns this handle, so the text is copied out before unlocking and closing, and
    // the handle is not freed. A clipboard that can't be opened and one without text both give an
    // empty string.
    HGLOBAL hText = GetClipboardData(CF_TEXT);
    if (const char* pszText = hText != NULL ? static_cast<const char*>(GlobalLock(hText)) : NULL) {
        strText = pszText;
        GlobalUnlock(hText);
    }
    CloseClipboard();
    return strText;
}

void PutClipboardText(const char* lpszText)
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, strlen(lpszText) + 1);
    strcpy(static_cast<char*>(GlobalLock(hText)), lpszText);
    GlobalUnlock(hText);
    // Once this succeeds the system owns the memory, so it is not freed here. It has to be
    // unlocked first.
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
}

std::string NameOf(const StdMemory& memory)
{
    // The length is bounded by the array, so a name that fills it with no terminator is still read
    // correctly.
    return std::string(memory.Name, strnlen(memory.Name, sizeof memory.Name));
}

std::string CommentOf(const StdMemory& memory)
{
    return std::string(memory.Comment, strnlen(memory.Comment, sizeof memory.Comment));
}

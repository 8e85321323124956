#include "DBReaderView.h"
#include "DBReaderSet.h"
#include "GridLayout.h"
#include "ListLocation.h"
#include "NameSources.h"
#include "NotesParsing.h"
#include "RowConversion.h"

#include <algorithm>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CDBReaderView, CFormView)

namespace {

const int kGridBottomMargin = 60;           // strip below the grid for the controls
const int kRightButton = 2;                 // button value of the grid's mouse-up event

const char kListFileName[] = TREKORA_LIST_FILE;
const char kSelectFileName[] = TREKORA_SELECT_FILE;
const char kAccessDriver[] = "MICROSOFT ACCESS DRIVER (*.mdb)";
const char kSettingsSection[] = TREKORA_SETTINGS_SECTION;
const char kNameKey[] = "Name";
const char kCommentKey[] = "Comment";
const char kModuleKey[] = "Module";
const char kNoModule[] = "";
const char kDefaultNameSource[] = "Callsign";
const char kDefaultCommentSource[] = "Repeater Notes";
const char kEditMenuText[] = "&Edit";
const int kFallbackEditMenuPos = 1;

const char kNoFrequencyInformation[] = "There is no frequency information available in the list";
const char kDatabaseErrorPrefix[] = "Database error: ";
const char kComponentErrorCaption[] = "Error";
const char kComponentMissingFormat[] = "The %s component could not be created: %s";
const char kNoListLoadedFormat[] = "No Trekora list was loaded: the list cannot be read.\n\n%s";
const char kWatchedFolderNote[] = "\n\nThe window offers the list as soon as Trekora writes it again.";
const int kNoListNoteMargin = 8;            // pixels between the note and the grid's edges

const long kBandCol = 1;
const char kBandCaption[] = "Band";
const long kBandColTag = 1;
const long kOutputFrequencyCol = 2;
const long kInputFrequencyCol = 3;
const long kOffsetDirectionCol = 4;
const long kCallsignCol = 5;
const long kCtcssCol = 6;
const long kDcsCol = 7;
const double kColumnWidthMargin = 1.0;
// Character units: wider than every caption, so that a long text column
// keeps its caption in view and its notes end in an ellipsis.
const double kMaxColumnWidth = 40.0;
const int kDroppedListMargin = 8;           // pixels: the list's borders and item margins
const long kGridOption = 1;
const long kGridMode = 5;
const long kFrequencyCellType = 13;
const short kFrequencyCellFormat = 5;
const long kNumberCellType = 5;
const long kNumberCellOption = 1;

// Columns 8 to 12 of a row: the row's text, trimmed.
struct TextColumn { long nCol; CString CDBReaderSet::* pText; };
const TextColumn kTrailingTextColumns[] = {
    { 8, &CDBReaderSet::m_Location },
    { 9, &CDBReaderSet::m_State },
    { 10, &CDBReaderSet::m_Region },
    { 11, &CDBReaderSet::m_Repeater_Notes },
    { 12, &CDBReaderSet::m_Sponsor },
};

// Offers each row's band to the band list. Offering a text again while the
// list is as that text's last offer left it would change nothing, and most
// rows repeat a band already offered: such a text is not offered again.
class CBandOffers
{
public:
    explicit CBandOffers(CCheckComboBox& bandCombo) : m_bandCombo(bandCombo) {}
    void Offer(const CTrimmedText& band)
    {
        if (m_offered.count(band.View()) != 0)
            return;
        if (m_bandCombo.AddItem(CString(band)) != -1)
            m_offered.clear();
        m_offered.emplace(band.View());
    }
private:
    CCheckComboBox& m_bandCombo;
    std::set<std::string, std::less<>> m_offered;   // since the list last changed
};

// A recordset member that lives for one step: deleted and cleared however
// the step ends.
template <class TSet>
class CStepRecordset
{
public:
    explicit CStepRecordset(TSet*& pSet) : m_pSet(pSet) {}
    ~CStepRecordset()
    {
        delete m_pSet;
        m_pSet = NULL;
    }
private:
    TSet*& m_pSet;
};

// The controls under the grid keep their distance, in pixels, from the
// view's bottom edge.
struct BottomControl { UINT nID; int nDistance; };
const BottomControl kBottomControls[] = {
    { IDC_BANDS, 48 }, { IDC_BANDS_LABEL, 46 }, { IDC_MODULES, 24 }, { IDC_MODULES_LABEL, 22 },
    { IDC_CREATE, 24 }, { IDC_NAME_SOURCE, 48 }, { IDC_NAME_LABEL, 46 },
    { IDC_COMMENT_SOURCE, 24 }, { IDC_COMMENT_LABEL, 22 }, { IDC_SELECT_ALL, 48 },
    { IDC_UNSELECT_ALL, 24 },
};

// Creates a helper component and asks it for the interface of ptr: the
// creation raises a _com_error without error information when a step fails.
template <class TPtr>
void CreateHelper(REFCLSID clsid, TPtr& ptr)
{
    IUnknown* pUnknown = NULL;
    HRESULT hr = CoCreateInstance(clsid, NULL, HELPER_CLSCTX, IID_IUnknown,
                                  reinterpret_cast<void**>(&pUnknown));
    if (FAILED(hr))
        _com_issue_error(hr);
    typename TPtr::Interface* pInterface = NULL;
    hr = OleRun(pUnknown);
    if (SUCCEEDED(hr))
        hr = pUnknown->QueryInterface(TPtr::GetIID(), reinterpret_cast<void**>(&pInterface));
    pUnknown->Release();
    if (FAILED(hr))
        _com_issue_error(hr);
    ptr.Attach(pInterface);
}

// The component's own description when it gave one, else the system's text
// of the result code: a component that cannot be created gives none, and a
// box without a text tells the user nothing.
CString ComponentErrorText(const _com_error& e)
{
    CString strText = static_cast<LPCSTR>(e.Description());
    if (strText.IsEmpty())
        strText = e.ErrorMessage();
    return strText;
}

// One frequency call of a row, false when the value was refused. A value
// that the component refuses leaves the row without a record, and the first
// such text of the row and the component's reason go to refusal; any other
// failure ends the load.
template <class TCall>
bool CallForRowFrequency(TCall call, std::string_view frequency, FrequencyRefusal& refusal)
{
    try {
        call();
        return true;
    } catch (const _com_error& e) {
        if (!IsRefusedValue(e))
            throw;
        if (!refusal.bRefused)
            refusal = { true, std::string(frequency), (LPCSTR)ComponentErrorText(e) };
        return false;
    }
}

// A component that cannot be created is reported by its name and left out;
// there is no window to own the box while the view is being constructed.
template <class TPtr>
void CreateHelperOrReport(REFCLSID clsid, LPCSTR lpszComponent, TPtr& ptr)
{
    try {
        CreateHelper(clsid, ptr);
    } catch (const _com_error& e) {
        CString strText;
        strText.Format(kComponentMissingFormat, lpszComponent, (LPCSTR)ComponentErrorText(e));
        ::MessageBox(NULL, strText, kComponentErrorCaption, MB_OK);
    }
}

// A drop-down list as wide as its widest item and room for a scroll bar,
// and never narrower than the control.
void FitDroppedWidth(CComboBox& combo)
{
    CDC* pDC = combo.GetDC();
    if (pDC == NULL)
        return;
    CFont* pOldFont = pDC->SelectObject(combo.GetFont());
    int nWidest = 0;
    for (int i = 0, nCount = combo.GetCount(); i < nCount; ++i) {
        CString strItem;
        combo.GetLBText(i, strItem);
        nWidest = std::max(nWidest, (int)pDC->GetTextExtent(strItem).cx);
    }
    pDC->SelectObject(pOldFont);
    combo.ReleaseDC(pDC);
    const int nWidth = nWidest + kDroppedListMargin + ::GetSystemMetrics(SM_CXVSCROLL);
    combo.SetDroppedWidth(std::max(nWidth, combo.GetDroppedWidth()));
}

} // namespace

BEGIN_MESSAGE_MAP(CDBReaderView, CFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_BN_CLICKED(IDC_CREATE, OnCreateButton)
    ON_CBN_CLOSEUP(IDC_COMMENT_SOURCE, OnCloseUpComment)
    ON_CBN_CLOSEUP(IDC_NAME_SOURCE, OnCloseUpName)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_UNSELECT_ALL, OnUnselectAll)
    ON_CBN_SELCHANGE(IDC_MODULES, OnSelChangeModules)
    ON_MESSAGE(WM_TREKORA_GETLISTSTATE, OnGetListState)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CDBReaderView, CFormView)
    ON_EVENT(CDBReaderView, IDC_GRID, DISPID_MOUSEUP, OnMouseUpGrid, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

CDBReaderView::CDBReaderView()
    : CFormView(IDD_DBREADER_FORM),
      m_pClipBoard(NULL),
      m_bandCombo(TRUE, FALSE),
      m_stampsSeen(),
      m_pCountSet(NULL),
      m_pSet(NULL),
      m_pMemories(NULL),
      m_folderValue(),
      m_bComInitialized(false),
      m_bTimerStarted(false),
      m_bNameChanged(false),
      m_bCommentChanged(false),
      m_bModuleChanged(false),
      m_chDecimal('.'),
      m_nRows(-1),
      m_bListFound(false),
      m_nListState(trekoraListNotFound),
      m_pWatchHolds(std::make_shared<WatchHolds>()),
      m_stampsChanging(),
      m_hWndFrame(NULL)
{
    m_szAppPath[0] = '\0';

    // Balanced in the destructor only when it succeeded (S_FALSE included):
    // a thread already in another apartment keeps its own initialisation.
    m_bComInitialized = SUCCEEDED(CoInitialize(NULL));
    CreateHelperComponents();
    ReadDecimalSeparator();
    FindList();
    m_pClipBoard = CClipBoard::CreateInstance();
    ReadSavedChoices();
}

CDBReaderView::~CDBReaderView()
{
    // A section still open on the stack below a modal loop ends without
    // this view.
    m_pWatchHolds->bViewAlive = false;
    if (m_hWndFrame != NULL && ::IsWindow(m_hWndFrame))
        ::SendMessage(m_hWndFrame, WM_LISTVIEW_GONE, 0, reinterpret_cast<LPARAM>(this));
    // Closing the frame destroys the window without calling DestroyWindow,
    // so an ordinary close saves the choices here.
    SaveChangedChoices();
    FreeMemories();
    if (m_pClipBoard != NULL && m_pClipBoard->CanDelete())
        delete m_pClipBoard;
    m_pClipBoard = NULL;
    // Released before COM ends for this thread.
    if (m_pFrequency)
        m_pFrequency.Release();
    if (m_pSettings)
        m_pSettings.Release();
    if (m_bComInitialized)
        CoUninitialize();
}

void CDBReaderView::CreateHelperComponents()
{
    CreateHelperOrReport(__uuidof(FrequencyHelper), "FrequencyHelper", m_pFrequency);
    CreateHelperOrReport(__uuidof(SettingsHelper), "SettingsHelper", m_pSettings);
}

void CDBReaderView::ReadDecimalSeparator()
{
    char szDecimal[4] = ".";
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, szDecimal, sizeof szDecimal) > 0)
        m_chDecimal = szDecimal[0];
}

void CDBReaderView::FindList()
{
    m_strListPath = kListFileName;
    m_strDriver = kAccessDriver;

    // Created when missing, as the Trekora installer would leave it.
    HKEY hKey = NULL;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, TREKORA_INSTALL_KEY, 0, NULL, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, NULL, &hKey, NULL) == ERROR_SUCCESS) {
        m_folderValue = ReadFolderValue(hKey, TREKORA_APPPATH_VALUE, kListFileName, sizeof m_szAppPath);
        RegCloseKey(hKey);
    }
    m_bListFound = m_folderValue.nState == folderValueTaken;
    if (!m_bListFound)
        return;

    lstrcpynA(m_szAppPath, m_folderValue.strFolder, sizeof m_szAppPath);
    m_strListPath = FolderFilePath(m_szAppPath, kListFileName);
    m_strSelectPath = FolderFilePath(m_szAppPath, kSelectFileName);
    // The folder comes from outside: it may hold characters that would end
    // the DBQ attribute and start others. A list path too long for the ANSI
    // calls goes to the driver in its extended-length form.
    m_strConnect.Format("ODBC;DRIVER={%s};DSN='';DBQ=%s", (LPCSTR)m_strDriver,
                        (LPCSTR)ConnectAttributeValue(LongPathForm(m_strListPath)));
}

// Says what was looked for and why nothing was loaded, in a box and in the
// grid's place.
void CDBReaderView::ReportListNotFound()
{
    const bool bFolderTaken = m_folderValue.nState == folderValueTaken;
    const CString strText = ListNotFoundText(m_folderValue, bFolderTaken ? m_strListPath : CString(), kListFileName);
    ShowNoList(bFolderTaken ? strText + kWatchedFolderNote : strText);
    MessageBox(strText);
}

void CDBReaderView::ReadSavedChoices()
{
    m_strNameSource = ReadChoice(kNameKey, kDefaultNameSource);
    m_strCommentSource = ReadChoice(kCommentKey, kDefaultCommentSource);
    m_strModule = ReadChoice(kModuleKey, kNoModule);
}

// The saved choice, or the default when there is no settings component or
// it cannot answer: the list is still usable with the usual columns.
CString CDBReaderView::ReadChoice(LPCTSTR lpszKey, LPCTSTR lpszDefault)
{
    if (!m_pSettings)
        return lpszDefault;
    try {
        return CString(static_cast<LPCSTR>(m_pSettings->GetSetting(kSettingsSection, lpszKey, lpszDefault)));
    } catch (const _com_error&) {
        return lpszDefault;
    }
}

// Only choices the user made are written back.
void CDBReaderView::SaveChangedChoices()
{
    if (m_bNameChanged)
        SaveChoice(kNameKey, m_strNameSource);
    if (m_bCommentChanged)
        SaveChoice(kCommentKey, m_strCommentSource);
    if (m_bModuleChanged)
        SaveChoice(kModuleKey, m_strModule);
}

// Without a settings component there is nowhere to keep a choice, and a
// failed save must not stop the view from closing.
void CDBReaderView::SaveChoice(LPCTSTR lpszKey, const CString& strValue)
{
    if (!m_pSettings)
        return;
    try {
        m_pSettings->SaveSetting(kSettingsSection, lpszKey, (LPCSTR)strValue);
    } catch (const _com_error&) {
    }
}

void CDBReaderView::FreeMemories()
{
    delete[] m_pMemories;
    m_pMemories = NULL;
}

BOOL CDBReaderView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    m_hWndFrame = pParentWnd->GetSafeHwnd();
    return CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CDBReaderView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = 800;
    cs.cy = 700;
    return CView::PreCreateWindow(cs);
}

void CDBReaderView::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_GRID, m_grid);
    DDX_Control(pDX, IDC_BANDS, m_bandCombo);
    DDX_Control(pDX, IDC_MODULES, m_moduleCombo);
    DDX_Control(pDX, IDC_NAME_SOURCE, m_nameCombo);
    DDX_Control(pDX, IDC_COMMENT_SOURCE, m_commentCombo);
    DDX_Control(pDX, IDC_CREATE, m_createButton);
}

void CDBReaderView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CreateNoListNote();
    // The frame gave the view its size before the controls were bound: they
    // take it now, while the grid is still empty.
    CRect rectClient;
    GetClientRect(&rectClient);
    LayOutControls(rectClient.Width(), rectClient.Height());

    // Create needs a chosen module, and modules are listed only with a list.
    m_createButton.EnableWindow(FALSE);

    // The boxes below let ticks in: they wait until these end.
    CWatchHold hold(m_pWatchHolds);
    // Only whether the list is there: the load's watch takes the files' stamps.
    if (!ReadFileStamp(m_strListPath).bFound)
        m_bListFound = false;
    if (!m_bListFound) {
        // A folder without its list is watched all the same: Trekora may
        // write the list later.
        if (m_folderValue.nState == folderValueTaken)
            WatchListFiles();
        ReportListNotFound();
        return;
    }

    LoadMessages messages;
    BOOL bLoaded;
    {
        CLoadingGrid loading(*this, m_grid);
        bLoaded = LoadList(messages);
    }
    if (!bLoaded)
        ShowNoList(NoListLoadedText(messages));
    ShowMessages(messages, hold);
}

void CDBReaderView::OnSize(UINT nType, int cx, int cy)
{
    // When the base shows or hides a scroll bar, it sends one more WM_SIZE
    // with the final client size, so the last layout is the right one.
    CScrollView::OnSize(nType, cx, cy);
    if (m_grid.GetSafeHwnd() != NULL)
        LayOutControls(cx, cy);
}

void CDBReaderView::LayOutControls(int cx, int cy)
{
    m_grid.MoveWindow(0, 0, cx, cy - kGridBottomMargin, TRUE);
    if (m_noListNote.GetSafeHwnd() != NULL)
        m_noListNote.MoveWindow(kNoListNoteMargin, kNoListNoteMargin, cx - 2 * kNoListNoteMargin,
                                cy - kGridBottomMargin - 2 * kNoListNoteMargin, TRUE);
    LayOutBottomControls(cy);
}

void CDBReaderView::LayOutBottomControls(int cy)
{
    for (const BottomControl& control : kBottomControls) {
        CWnd* pControl = GetDlgItem(control.nID);
        if (pControl == NULL)
            continue;
        CRect rect;
        pControl->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // Painted afresh at the new place: the bits at the old place are not
        // yet repainted after a maximise or a border drag, and copying them
        // would leave the control blank until something invalidates it.
        pControl->SetWindowPos(NULL, rect.left, cy - control.nDistance, 0, 0,
                               SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
}

void CDBReaderView::OnMouseUpGrid(short nButton, short, long x, long y)
{
    if (nButton == kRightButton)
        ShowEditMenu(x, y);
}

// The host's Edit popup, so that its commands (Copy among them) reach the
// list through the frame.
void CDBReaderView::ShowEditMenu(long x, long y)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    CMenu* pMenuBar = pMainWnd != NULL ? pMainWnd->GetMenu() : NULL;
    if (pMenuBar == NULL)
        return;

    CPoint point(x, y);
    ClientToScreen(&point);

    int nPos = kFallbackEditMenuPos;
    for (int i = 0, nCount = (int)pMenuBar->GetMenuItemCount(); i < nCount; ++i) {
        CString strText;
        pMenuBar->GetMenuString(i, strText, MF_BYPOSITION);
        if (strText == kEditMenuText) {
            nPos = i;
            break;
        }
    }
    CMenu* pPopup = pMenuBar->GetSubMenu(nPos);
    if (pPopup != NULL)
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, GetParent());
}

CString CDBReaderView::MarkSourceCaption(const CString& strCaption)
{
    return ::MarkSourceCaption(strCaption, m_strNameSource, m_strCommentSource);
}

// Only a source the user changed is read again: the load filled the rest.
void CDBReaderView::NameCommentFromGrid(StdMemory& record, long nRow)
{
    ::NameCommentFromGrid(record, m_grid, nRow, m_strNameSource, m_bNameChanged, m_strCommentSource,
                          m_bCommentChanged);
}

// Every close-up counts as a choice, also one that keeps the source.
void CDBReaderView::OnCloseUpComment()
{
    const CString strOldSource = m_strCommentSource;
    m_strCommentSource = TakeSourceChoice(m_commentCombo, m_grid, COMMENT_MARK);
    m_bCommentChanged = true;
    FitSourceColumns(strOldSource, m_strCommentSource);
}

void CDBReaderView::OnCloseUpName()
{
    const CString strOldSource = m_strNameSource;
    m_strNameSource = TakeSourceChoice(m_nameCombo, m_grid, NAME_MARK);
    m_bNameChanged = true;
    FitSourceColumns(strOldSource, m_strNameSource);
}

// A moved mark changes the captions of the old and the new source column.
void CDBReaderView::FitSourceColumns(const CString& strOldSource, const CString& strNewSource)
{
    for (const CString* pSource : { &strOldSource, &strNewSource }) {
        const UINT nCaptionId = SourceStringId(*pSource);
        if (nCaptionId != 0)
            SizeColumn((long)(nCaptionId - GRID_CAPTION_ID_BASE));
    }
}

// A failed reload keeps the list shown, and so the state of its load.
LRESULT CDBReaderView::OnGetListState(WPARAM, LPARAM)
{
    return m_nListState;
}

StdMemory* CDBReaderView::GetRowRecord(long nRow)
{
    if (m_pMemories == NULL)
        return NULL;
    const long nPosition = m_grid.GetRowData(nRow);
    if (nPosition < 1 || nPosition > m_nRows)
        return NULL;
    return &m_pMemories[nPosition - 1];
}

// Each toggle in the band list's open drop-down arrives as CBN_SELCHANGE,
// with the new check already stored; the message goes on to the base all
// the same.
LRESULT CDBReaderView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_BANDS && HIWORD(wParam) == CBN_SELCHANGE)
        ApplyBandFilter();
    return CFormView::WindowProc(message, wParam, lParam);
}

bool CDBReaderView::ApplyBandFilter()
{
    m_bandCombo.GetCheckStates(m_bandChecks);
    ApplyBandChecks(m_grid, m_bandNames, m_bandChecks, m_bandChecksApplied);
    return true;
}

RowHasRecord CDBReaderView::RowsWithRecords()
{
    return [this](long nRow) { return GetRowRecord(nRow) != NULL; };
}

void CDBReaderView::OnSelectAll()
{
    SelectAllRows(m_grid, RowsWithRecords());
}

void CDBReaderView::OnUnselectAll()
{
    m_grid.ClearSelection();
}

// Every load counts the list and opens its rows before it lets go of the
// list shown: a list that cannot be counted or opened (missing, damaged,
// still being written) leaves the window as it was. FALSE, with the reasons
// in messages, when it could not. The load itself shows no box: a box's
// message loop could close the window midway.
BOOL CDBReaderView::LoadList(LoadMessages& messages)
{
    WatchListFiles();
    CStepRecordset<CDBReaderSet> rowSet(m_pSet);
    const size_t nMessages = messages.size();
    const long nRows = CountRows(messages);
    // The count's own error says why; without one, no row answered the count.
    if (nRows == -1 && messages.size() == nMessages)
        messages.push_back({ kNoFrequencyInformation, NULL });
    if (nRows == -1 || !OpenRows(messages)) {
        CloseDatabase();
        // A list shown stays, and so does the state of its load.
        if (!IsListShown())
            m_nListState = trekoraListUnreadable;
        return FALSE;
    }
    LetGoOfShownList();
    m_nRows = nRows;
    LayOutGrid();
    LoadRepeaters(messages);
    ShowList();
    return TRUE;
}

// The number of repeater rows, or -1 when they could not be counted.
long CDBReaderView::CountRows(LoadMessages& messages)
{
    long nRows = -1;
    CStepRecordset<CRecordset> countSet(m_pCountSet);
    try {
        // FALSE: the driver asked the user for more and was cancelled.
        if (!m_database.Open(NULL, FALSE, FALSE, m_strConnect, TRUE))
            return nRows;
        m_pCountSet = new CRecordset(&m_database);
        m_strSQL = COUNT_QUERY;
        m_pCountSet->Open(CRecordset::forwardOnly, m_strSQL, CRecordset::readOnly);
        if (!m_pCountSet->IsEOF()) {
            CDBVariant varCount;
            m_pCountSet->GetFieldValue(0, varCount, SQL_C_SLONG);
            nRows = varCount.m_lVal;
        }
        m_pCountSet->Close();
        m_strSQL = RowQueryFromCountQuery(m_strSQL);
    } catch (CDBException* e) {
        messages.push_back(DatabaseError(e));
    }
    return nRows;
}

// The row query, on its first row.
BOOL CDBReaderView::OpenRows(LoadMessages& messages)
{
    try {
        m_pSet = new CDBReaderSet(&m_database);
        m_pSet->Open(CRecordset::snapshot, m_strSQL, CRecordset::readOnly);
        return TRUE;
    } catch (CDBException* e) {
        messages.push_back(DatabaseError(e));
        return FALSE;
    }
}

// The rows drop their row values before the records they name go.
void CDBReaderView::LetGoOfShownList()
{
    if (m_nRows > 0)
        m_grid.ClearRange(1, 1, m_grid.GetColCount(), m_grid.GetRowCount(), TRUE);
    FreeMemories();
}

void CDBReaderView::LayOutGrid()
{
    // Each source list gets the captions at the view's first layout only.
    const bool bFillNameList = m_nameCombo.GetCount() == 0;
    const bool bFillCommentList = m_commentCombo.GetCount() == 0;
    m_grid.SetRowCount(m_nRows);
    // A reload finds the header already higher than the rows.
    if (m_grid.GetRowHeight(1) == m_grid.GetRowHeight(0))
        m_grid.SetRowHeight(0, 2 * m_grid.GetRowHeight(0));
    m_grid.SetGridOption(kGridOption);
    m_grid.SetGridMode(kGridMode);
    m_grid.SetColCount(GRID_COLUMN_COUNT);

    m_grid.SetCol(kBandCol);
    m_grid.SetRow(0);
    m_grid.SetText(kBandCaption);
    m_grid.SetColumnOption(TRUE);
    m_grid.SetColData(kBandCol, kBandColTag);
    for (const GridColumn& column : kGridColumns)
        LayOutColumn(column, bFillNameList, bFillCommentList);

    m_nameCombo.SetCurSel(m_nameCombo.FindString(-1, m_strNameSource));
    m_commentCombo.SetCurSel(m_commentCombo.FindString(-1, m_strCommentSource));
    FitDroppedWidth(m_nameCombo);
    FitDroppedWidth(m_commentCombo);
}

void CDBReaderView::LayOutColumn(const GridColumn& column, bool bFillNameList, bool bFillCommentList)
{
    const long nCol = column.Column();
    m_grid.SetCol(nCol);
    m_grid.SetRow(0);
    CString strCaption;
    strCaption.LoadString(column.nCaptionId);
    m_grid.SetText(column.bSource ? MarkSourceCaption(strCaption) : strCaption);
    if (column.bSource) {
        if (bFillNameList)
            m_nameCombo.AddString(strCaption);
        if (bFillCommentList)
            m_commentCombo.AddString(strCaption);
    }
    m_grid.SetColData(nCol, (long)column.nCaptionId);
    if (column.nCells == gridCellsPlain)
        return;

    m_grid.SetRow(1);
    m_grid.SetBlockEndRow(m_nRows);
    m_grid.SetBlockMode(TRUE);
    m_grid.SetCol(nCol);
    m_grid.SetBlockEndCol(nCol);
    if (column.nCells == gridCellsFrequency) {
        m_grid.SetCellType(kFrequencyCellType);
        m_grid.SetCellFormat(kFrequencyCellFormat);
    } else {
        m_grid.SetCellType(kNumberCellType);
        m_grid.SetCellOption(kNumberCellOption);
    }
    m_grid.SetBlockMode(FALSE);
}

// The record array holds exactly the counted rows: no more are read into
// it, and grid rows that no row of this load reached lead to no record.
void CDBReaderView::LoadRepeaters(LoadMessages& messages)
{
    FreeMemories();
    if (m_nRows > 0)
        m_pMemories = new StdMemory[m_nRows];
    // A list of no rows is read all the same, so that its band list is its
    // own.
    CRefusedRows refused;
    m_nListState = trekoraListLoaded;
    const long nConverted = ReadRows(refused, messages);
    CloseDatabase();
    ForgetUnreadRows(nConverted + 1);
    SizeColumns();
    ListModules();
    StoreBandState();
    if (refused.GetCount() != 0)
        messages.push_back({ refused.GetMessage(), NULL });
}

// Reads and converts the rows of the open row query; a database or
// component failure ends the reading at the row it hit, and is told in
// messages. Returns the number of rows read; those that could not be converted
// are in refused.
long CDBReaderView::ReadRows(CRefusedRows& refused, LoadMessages& messages)
{
    long nConverted = 0;
    try {
        m_bandCombo.ResetContent();
        CBandOffers bands(m_bandCombo);
        CFrequencyAnswers frequencies(m_pFrequency, m_chDecimal, m_nRows);
        if (!m_pSet->IsEOF())
            m_pSet->MoveFirst();
        while (nConverted < m_nRows && !m_pSet->IsEOF()) {
            // Nothing of the row outlives it into the move: the fields are
            // refilled in their own buffers while no copy shares them.
            {
                // The grid shows the band trimmed and the filter compares with
                // that: an item with trailing blanks would look like another
                // band's and hide nothing.
                const CTrimmedText band(m_pSet->m_Band);
                bands.Offer(band);
                ConvertRow(nConverted + 1, band, m_pMemories[nConverted], frequencies, refused);
            }
            ++nConverted;
            // Rows beyond the count (the table grew since) are dropped unread.
            if (nConverted < m_nRows)
                m_pSet->MoveNext();
        }
        m_pSet->Close();
    } catch (CDBException* e) {
        m_nListState = trekoraListPartlyRead;
        messages.push_back(DatabaseError(e));
    } catch (const _com_error& e) {
        m_nListState = trekoraListPartlyRead;
        messages.push_back({ ComponentErrorText(e), kComponentErrorCaption });
    }
    return nConverted;
}

// A row whose frequency the component refuses is shown, with its texts as
// the list gives them, and leads to no record.
void CDBReaderView::ConvertRow(long nRow, const CTrimmedText& band, StdMemory& record, CFrequencyAnswers& frequencies,
                               CRefusedRows& refused)
{
    StdStartRecord(record);
    m_grid.SetRow(nRow);
    SetCell(kBandCol, band);

    FrequencyRefusal refusal;
    ConvertOutputFrequency(record, frequencies, refusal);
    ConvertInputFrequency(record, frequencies, refusal);

    SetCell(kCallsignCol, CTrimmedText(m_pSet->m_Call_Sign));
    ConvertTones(record);
    for (const TextColumn& column : kTrailingTextColumns)
        SetCell(column.nCol, CTrimmedText(m_pSet->*column.pText));

    if (refusal.bRefused) {
        refused.Add(band, refusal);
        m_grid.SetRowData(nRow, 0);
        return;
    }
    m_grid.SetRowData(nRow, nRow);
    NameFromRecordset(record, m_strNameSource, *m_pSet);
    CommentFromRecordset(record, m_strCommentSource, *m_pSet);
}

// The record keeps the frequency that the list names, to the hertz; the
// grid shows it in the component's format.
void CDBReaderView::ConvertOutputFrequency(StdMemory& record, CFrequencyAnswers& frequencies,
                                           FrequencyRefusal& refusal)
{
    const CTrimmedText output(m_pSet->m_Output_Frequency);
    const CFrequencyNote note(m_pSet->m_Band, output.View(), m_pSet->m_Repeater_Notes);
    NoteAnswer answer = {};
    if (CallForRowFrequency([&] { answer = frequencies.ReadNote(note.View()); }, note.View(), refusal)) {
        SetCell(kOutputFrequencyCol, answer.lpszText);
        record.RxFrequency = answer.nHertz;
        record.Offset = answer.nOffset;
    } else {
        SetCell(kOutputFrequencyCol, output);
        record.RxFrequency = 0;
        record.Offset = frequencies.StandardOffset(record.RxFrequency);
    }
    record.Mode = StdModeFor(record.RxFrequency);
}

void CDBReaderView::ConvertInputFrequency(StdMemory& record, CFrequencyAnswers& frequencies,
                                          FrequencyRefusal& refusal)
{
    const CTrimmedText input(m_pSet->m_Input_Frequency);
    const InputDuplex& duplex = InputDuplexOf(input.View());
    record.Duplex = duplex.nDuplex;
    if (duplex.nDuplex == STD_DUPLEX_SPLIT) {
        SetCell(kInputFrequencyCol, input);
        CallForRowFrequency([&] {
            record.TxFrequency = frequencies.Parse(ViewOf(m_pSet->m_Input_Frequency));
        }, input.View(), refusal);
    } else {
        SetCell(kInputFrequencyCol, "");
        record.TxFrequency = TxFrequencyFor(duplex.nDuplex, record.RxFrequency, record.Offset);
    }
    SetCell(kOffsetDirectionCol, duplex.lpszDirection);
}

// A DCS code wins over a tone for the tone mode; the tone's index stays.
void CDBReaderView::ConvertTones(StdMemory& record)
{
    CTrimmedText tone(m_pSet->m_CTCSS_Tones);
    AddWholeToneDecimals(tone);
    if (!tone.IsEmpty())
        record.ToneMode = STD_TONE_CTCSS;
    SetCell(kCtcssCol, tone);
    record.ToneIndex = (uint8_t)ToneIndexFromText(tone);

    // A text that names no code of the table is shown as read and sets no
    // DCS: the radio would send a code nobody gave. Most rows have none.
    const CString strDcs = GetDcsText(m_pSet->m_DCS, m_pSet->m_Repeater_Notes);
    SetCell(kDcsCol, strDcs);
    const int nDcsIndex = strDcs.IsEmpty() ? NO_DCS_CODE : DcsIndexFromText(strDcs);
    if (nDcsIndex != NO_DCS_CODE) {
        record.DcsIndex = (uint8_t)nDcsIndex;
        record.ToneMode = STD_TONE_DCS;
    }
}

void CDBReaderView::SetCell(long nCol, LPCTSTR lpszText)
{
    m_grid.SetCol(nCol);
    m_grid.SetText(lpszText);
}

// Rows from nFirstRow on were not converted by this load: their row values,
// left from an earlier load or never set, must lead to no record.
void CDBReaderView::ForgetUnreadRows(long nFirstRow)
{
    const long nRowCount = m_grid.GetRowCount();
    for (long nRow = nFirstRow; nRow <= nRowCount; ++nRow)
        m_grid.SetRowData(nRow, 0);
}

void CDBReaderView::SizeColumns()
{
    for (long nCol = 1; nCol <= GRID_COLUMN_COUNT; ++nCol)
        SizeColumn(nCol);
}

// Its texts and its caption with its mark, up to the widest a column gets.
void CDBReaderView::SizeColumn(long nCol)
{
    m_grid.SetColWidth(nCol, std::min(m_grid.GetColContentWidth(nCol) + kColumnWidthMargin, kMaxColumnWidth));
}

// The host's modules are listed once per view, with their templates.
void CDBReaderView::ListModules()
{
    if (m_moduleCombo.GetCount() != 0)
        return;
    CWinApp* pApp = AfxGetApp();
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != NULL;) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
        CString strName;
        if (!pTemplate->GetDocString(strName, CDocTemplate::fileNewName) || strName.IsEmpty())
            continue;
        const int nIndex = m_moduleCombo.AddString(strName);
        m_moduleCombo.SetItemDataPtr(nIndex, pTemplate);
    }
    FitDroppedWidth(m_moduleCombo);
    SelectSavedModule();
}

// The module of an earlier session, when the host still has it, is chosen
// again, and with it Create is there.
void CDBReaderView::SelectSavedModule()
{
    for (int nItem = 0; nItem < m_moduleCombo.GetCount(); ++nItem) {
        CString strName;
        m_moduleCombo.GetLBText(nItem, strName);
        if (strName == m_strModule) {
            m_moduleCombo.SetCurSel(nItem);
            m_createButton.EnableWindow(TRUE);
            return;
        }
    }
}

// The closed band list shows the bands of the list just loaded.
void CDBReaderView::StoreBandState()
{
    m_bandCombo.GetCheckedTexts(m_bandNames);
    m_bandCombo.GetCheckStates(m_bandChecksApplied);
    m_bandCombo.ShowCaption(FALSE);
}

// Closed after every load, whatever ended it, so that the next load can
// open it again.
void CDBReaderView::CloseDatabase()
{
    if (m_database.IsOpen())
        m_database.Close();
}

CDBReaderView::CLoadingGrid::CLoadingGrid(CCmdTarget& target, CWnd& grid) : m_target(target), m_grid(grid)
{
    m_target.BeginWaitCursor();
    m_grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

CDBReaderView::CLoadingGrid::~CLoadingGrid()
{
    m_grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_grid.InvalidateRect(NULL, TRUE);
    m_target.EndWaitCursor();
}

// The exception is consumed. The driver's text names the list as the user
// knows it.
CDBReaderView::LoadMessage CDBReaderView::DatabaseError(CDBException* e)
{
    const CString strText = kDatabaseErrorPrefix + NameListAsGiven(e->m_strError, m_strListPath, kListFileName);
    e->Delete();
    return { strText, NULL };
}

// Only a load that succeeded shows a list; until one has, m_nRows is -1.
bool CDBReaderView::IsListShown() const
{
    return m_nRows != -1;
}

// The note that takes the grid's place while no list is loaded, in the
// form's font; hidden until needed.
void CDBReaderView::CreateNoListNote()
{
    m_noListNote.Create("STATIC", "", WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(0, 0, 0, 0), this, IDC_NO_LIST);
    m_noListNote.SetFont(GetFont());
}

void CDBReaderView::ShowList()
{
    m_noListNote.ShowWindow(SW_HIDE);
    m_grid.ShowWindow(SW_SHOW);
}

void CDBReaderView::ShowNoList(const CString& strWhy)
{
    m_noListNote.SetWindowText(strWhy);
    m_grid.ShowWindow(SW_HIDE);
    m_noListNote.ShowWindow(SW_SHOW);
}

// What the grid's place says after a load that loaded nothing.
CString CDBReaderView::NoListLoadedText(const LoadMessages& messages)
{
    CString strText;
    strText.Format(kNoListLoadedFormat, (LPCSTR)JoinedTexts(messages));
    return strText + kWatchedFolderNote;
}

CString CDBReaderView::JoinedTexts(const LoadMessages& messages)
{
    CString strTexts;
    for (const LoadMessage& message : messages)
        strTexts += (strTexts.IsEmpty() ? "" : "\n") + message.strText;
    return strTexts;
}

// One box after another; false when a box's message loop closed the list,
// and then nothing more is shown.
bool CDBReaderView::ShowMessages(const LoadMessages& messages, const CWatchHold& hold)
{
    for (const LoadMessage& message : messages) {
        MessageBox(message.strText, message.lpszCaption, MB_OK);
        if (!hold.IsViewAlive())
            return false;
    }
    return true;
}

BOOL CDBReaderView::DestroyWindow()
{
    StopWatch();
    SaveChangedChoices();
    FreeMemories();
    return CWnd::DestroyWindow();
}

BOOL CDBReaderView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CDBReaderView::OnBeginPrinting(CDC*, CPrintInfo*)
{
}

void CDBReaderView::OnEndPrinting(CDC*, CPrintInfo*)
{
}

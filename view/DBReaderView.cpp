#include "DBReaderView.h"
#include "ListLocation.h"
#include "NameSources.h"
#include "NotesParsing.h"

IMPLEMENT_DYNCREATE(CDBReaderView, CFormView)

namespace {

const UINT kWatchTimerId = 200;
const int kGridBottomMargin = 60;           // strip below the grid for the controls
const int kRightButton = 2;                 // button value of the grid's mouse-up event

const char kListFileName[] = "~result.mdb";
const char kSelectFileName[] = "~select.txt";
const char kAccessDriver[] = "MICROSOFT ACCESS DRIVER (*.mdb)";
const char kSettingsSection[] = "TrekoraConverter";
const char kNameKey[] = "Name";
const char kCommentKey[] = "Comment";
const char kDefaultNameSource[] = "Callsign";
const char kDefaultCommentSource[] = "Repeater Notes";
const char kEditMenuText[] = "&Edit";
const int kFallbackEditMenuPos = 1;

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

// A component that cannot be created is reported and left out; there is no
// window to own the box while the view is being constructed.
template <class TPtr>
void CreateHelperOrReport(REFCLSID clsid, TPtr& ptr)
{
    try {
        CreateHelper(clsid, ptr);
    } catch (const _com_error& e) {
        ::MessageBox(NULL, CString(static_cast<LPCSTR>(e.Description())), "Error", MB_OK);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDBReaderView, CFormView)
    ON_WM_SIZE()
    ON_CBN_CLOSEUP(IDC_COMMENT_SOURCE, OnCloseUpComment)
    ON_CBN_CLOSEUP(IDC_NAME_SOURCE, OnCloseUpName)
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
      m_pCountSet(NULL),
      m_pSet(NULL),
      m_pMemories(NULL),
      m_bComInitialized(false),
      m_bTimerStarted(false),
      m_bNameChanged(false),
      m_bCommentChanged(false),
      m_chDecimal('.'),
      m_nRows(-1),
      m_bListFound(false)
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
    CreateHelperOrReport(__uuidof(FrequencyHelper), m_pFrequency);
    CreateHelperOrReport(__uuidof(SettingsHelper), m_pSettings);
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
        m_bListFound = ReadFolderValue(hKey, TREKORA_APPPATH_VALUE, m_szAppPath,
                                       sizeof m_szAppPath) != FALSE;
        RegCloseKey(hKey);
    }
    if (!m_bListFound)
        return;

    m_strListPath = FolderFilePath(m_szAppPath, kListFileName);
    m_strSelectPath = FolderFilePath(m_szAppPath, kSelectFileName);
    // The folder comes from outside: it may hold characters that would end
    // the DBQ attribute and start others.
    m_strConnect.Format("ODBC;DRIVER={%s};DSN='';DBQ=%s", (LPCSTR)m_strDriver,
                        (LPCSTR)ConnectAttributeValue(m_strListPath));
}

void CDBReaderView::ReadSavedChoices()
{
    m_strNameSource = ReadChoice(kNameKey, kDefaultNameSource);
    m_strCommentSource = ReadChoice(kCommentKey, kDefaultCommentSource);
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

    // Create needs a chosen module, and modules are listed only with a list.
    m_createButton.EnableWindow(FALSE);

    CFileStatus statusList;
    if (!CFile::GetStatus(m_strListPath, statusList))
        m_bListFound = false;
    if (!m_bListFound)
        return;

    m_timeList = statusList.m_mtime;
    CFileStatus statusSelect;
    m_timeSelect = CFile::GetStatus(m_strSelectPath, statusSelect) ? statusSelect.m_mtime : CTime(0);

    BeginWaitCursor();
    m_grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // The grid is laid out and filled from the list between these two.
    m_grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_grid.InvalidateRect(NULL, TRUE);
    EndWaitCursor();
}

void CDBReaderView::OnSize(UINT nType, int cx, int cy)
{
    // When the base shows or hides a scroll bar, it sends one more WM_SIZE
    // with the final client size, so the last layout is the right one.
    CScrollView::OnSize(nType, cx, cy);
    if (m_grid.GetSafeHwnd() == NULL)
        return;
    m_grid.MoveWindow(0, 0, cx, cy - kGridBottomMargin, TRUE);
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
        pControl->MoveWindow(rect.left, cy - control.nDistance, rect.Width(), rect.Height(), TRUE);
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

// m_strNote is this row's own text: a TV row without an audio carrier
// shows its Output_Frequency, not the row before it.
CString CDBReaderView::GetOutputFrequencyText(LPCTSTR lpszBand, LPCTSTR lpszOutput, LPCTSTR lpszNotes)
{
    m_strNote = OutputFrequencyNote(lpszBand, lpszOutput, lpszNotes);
    return NoteFrequencyText(m_pFrequency, m_chDecimal, m_strNote);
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
    m_strCommentSource = TakeSourceChoice(m_commentCombo, m_grid, COMMENT_MARK);
    m_bCommentChanged = true;
}

void CDBReaderView::OnCloseUpName()
{
    m_strNameSource = TakeSourceChoice(m_nameCombo, m_grid, NAME_MARK);
    m_bNameChanged = true;
}

BOOL CDBReaderView::DestroyWindow()
{
    KillTimer(kWatchTimerId);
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

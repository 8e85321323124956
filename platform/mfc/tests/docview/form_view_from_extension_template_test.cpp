// A form view made from a dialog template of an extension DLL: its control's
// server is loaded first, its controls are bound by DDX_Control, their events
// reach the event sink map, and its print commands end without a printer.
#include "docview_fixture.h"

#include <afxext.h>
#include <afxdisp.h>
#include <olectl.h>
#include <gtest/gtest.h>

namespace {

class CTestFormView : public CFormView
{
public:
    explicit CTestFormView(UINT nIDTemplate = IDD_TEST_FORM) : CFormView(nIDTemplate) {}

    CWnd m_control;
    CComboBox m_combo;
    CButton m_button;
    CWnd m_missing;
    int m_nMissingControl = 0;          // a control id the template lacks, bound too
    int m_nExchanges = 0;
    int m_nPressed = 0;
    std::vector<std::string> m_events;
    std::vector<std::string> m_printing;
    HDC m_hPrinterDC = NULL;            // a device context given to the print set-up
    CSize m_sizeLaidOut;                // the size of the last layout

    using CFormView::Create;

protected:
    virtual void DoDataExchange(CDataExchange* pDX)
    {
        m_nExchanges++;
        if (GetDlgItem(IDC_TEST_CONTROL) != NULL)
            DDX_Control(pDX, IDC_TEST_CONTROL, m_control);
        DDX_Control(pDX, IDC_TEST_BUTTON, m_button);
        if (GetDlgItem(IDC_TEST_COMBO) != NULL)
            DDX_Control(pDX, IDC_TEST_COMBO, m_combo);
        if (m_nMissingControl != 0)
            DDX_Control(pDX, m_nMissingControl, m_missing);
    }
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo)
    {
        m_printing.push_back("prepare");
        if (m_hPrinterDC != NULL)
            pInfo->m_pPD->m_pd.hDC = m_hPrinterDC;
        return DoPreparePrinting(pInfo);
    }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) { m_printing.push_back("begin"); }
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo)
    {
        m_printing.push_back("page " + std::to_string(pInfo->m_nCurPage));
        CFormView::OnPrint(pDC, pInfo);
    }
    virtual void OnEndPrinting(CDC*, CPrintInfo*) { m_printing.push_back("end"); }

    afx_msg void OnPress() { m_nPressed++; }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CFormView::OnSize(nType, cx, cy);
        m_sizeLaidOut = CSize(cx, cy);
    }
    void OnMouseUpControl(short nButton, short nShift, long x, long y)
    {
        m_events.push_back(std::to_string(nButton) + "," + std::to_string(nShift) + "," +
                           std::to_string(x) + "," + std::to_string(y));
    }

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};

BEGIN_MESSAGE_MAP(CTestFormView, CFormView)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TEST_BUTTON, OnPress)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CTestFormView, CFormView)
    ON_EVENT(CTestFormView, IDC_TEST_CONTROL, DISPID_MOUSEUP, OnMouseUpControl, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

// The control's server, registered for the current user as an installed
// control would be.
void RegisterTestControl()
{
    char szPath[MAX_PATH];
    ::GetModuleFileName(NULL, szPath, MAX_PATH);
    *strrchr(szPath, '\\') = '\0';
    lstrcat(szPath, "\\docview_testctl.dll");
    HKEY hKey;
    ASSERT_EQ(::RegCreateKeyEx(HKEY_CURRENT_USER,
                               "Software\\Classes\\CLSID\\" TEST_CONTROL_CLASS "\\InprocServer32",
                               0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL), ERROR_SUCCESS);
    ::RegSetValueEx(hKey, NULL, 0, REG_SZ, (const BYTE*)szPath, lstrlen(szPath) + 1);
    ::RegCloseKey(hKey);
}

// One frame for the suite: a shown top-level window takes Wine a while to
// end without a window manager. Each test has a view of its own.
class FormViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterTestControl();
        s_pFrame = new CFrameWnd;
        ASSERT_TRUE(s_pFrame->Create(NULL, "Form host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    }
    static void TearDownTestSuite()
    {
        s_pFrame->DestroyWindow();
        PumpMessages();
    }
    void SetUp() override
    {
        m_pFrame = s_pFrame;
        m_pFrame->SetWindowPos(NULL, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    }
    void TearDown() override
    {
        CWnd* pView = m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pView != NULL)
            pView->DestroyWindow();     // deletes the view
        PumpMessages();
    }
    HWND m_hWndFrame() const { return m_pFrame->GetSafeHwnd(); }

    // The view as a frame holds it: the frame's pane, active, initial update done.
    CTestFormView* CreateForm(UINT nIDTemplate = IDD_TEST_FORM, int nMissingControl = 0)
    {
        CTestFormView* pView = new CTestFormView(nIDTemplate);
        pView->m_nMissingControl = nMissingControl;
        if (!pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 300, 200),
                           m_pFrame, AFX_IDW_PANE_FIRST, NULL))
            return NULL;
        m_pFrame->SetActiveView(pView, TRUE);
        m_pFrame->InitialUpdateFrame(NULL, TRUE);
        return pView;
    }

    void SendCommand(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }

    static CFrameWnd* s_pFrame;
    CFrameWnd* m_pFrame = NULL;
};

CFrameWnd* FormViewTest::s_pFrame = NULL;

TEST_F(FormViewTest, FormFromExtensionTemplateIsFramePaneWithLoadedControl)
{
    ASSERT_EQ(::GetModuleHandle("docview_testctl.dll"), (HMODULE)NULL);
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);

    // The control's class exists because its server was loaded first.
    EXPECT_NE(::GetModuleHandle("docview_testctl.dll"), (HMODULE)NULL);
    HWND hWndControl = ::GetDlgItem(pView->m_hWnd, IDC_TEST_CONTROL);
    ASSERT_NE(hWndControl, (HWND)NULL);
    char szClass[64];
    ::GetClassName(hWndControl, szClass, sizeof szClass);
    EXPECT_STREQ(szClass, TEST_CONTROL_CLASS);

    EXPECT_EQ(::GetParent(pView->m_hWnd), m_hWndFrame());
    EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);
    EXPECT_EQ(pView->GetParentFrame(), m_pFrame);
    EXPECT_TRUE(m_pFrame->IsWindowVisible());

    // The frame's layout gives the view its whole client area.
    CRect rectClient, rectView;
    m_pFrame->GetClientRect(&rectClient);
    pView->GetWindowRect(&rectView);
    EXPECT_EQ(rectView.Size(), rectClient.Size());
}

// A frame smaller than the form gives the view scroll bars; the view's own
// layout always ends at its final client size, bars or not.
TEST_F(FormViewTest, ScrollBarsComeAndGoWithTheFrameSizeAndLayoutFollows)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    const struct { SIZE size; BOOL bBars; } cases[] = {
        { { 150, 100 }, TRUE }, { { 900, 700 }, FALSE }, { { 200, 700 }, TRUE }, { { 900, 700 }, FALSE },
    };
    for (const auto& c : cases) {
        m_pFrame->SetWindowPos(NULL, 0, 0, c.size.cx, c.size.cy, SWP_NOZORDER | SWP_NOMOVE);
        PumpMessages();
        CRect rectClient;
        pView->GetClientRect(&rectClient);
        EXPECT_EQ(pView->m_sizeLaidOut, rectClient.Size()) << c.size.cx << "x" << c.size.cy;
        BOOL bBars = (pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) != 0;
        EXPECT_EQ(bBars, c.bBars) << c.size.cx << "x" << c.size.cy;
    }
}

TEST_F(FormViewTest, PopupTemplateBecomesChildWithoutCaption)
{
    CTestFormView* pView = CreateForm(IDD_TEST_POPUP_FORM);
    ASSERT_NE(pView, (CTestFormView*)NULL);
    DWORD dwStyle = pView->GetStyle();
    EXPECT_TRUE(dwStyle & WS_CHILD);
    EXPECT_FALSE(dwStyle & WS_POPUP);
    EXPECT_NE(dwStyle & WS_CAPTION, (DWORD)WS_CAPTION);
    EXPECT_EQ(::GetParent(pView->m_hWnd), m_hWndFrame());
}

TEST_F(FormViewTest, InitialUpdateBindsControlsOnFirstExchangeOnly)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    EXPECT_EQ(pView->m_nExchanges, 1);

    struct Bound { CWnd* pWnd; int nID; };
    const Bound bound[] = {
        { &pView->m_control, IDC_TEST_CONTROL },
        { &pView->m_combo, IDC_TEST_COMBO },
        { &pView->m_button, IDC_TEST_BUTTON },
    };
    for (const Bound& b : bound) {
        HWND hWndItem = ::GetDlgItem(pView->m_hWnd, b.nID);
        EXPECT_EQ(b.pWnd->m_hWnd, hWndItem) << b.nID;
        EXPECT_EQ(CWnd::FromHandlePermanent(hWndItem), b.pWnd) << b.nID;
        EXPECT_EQ((WNDPROC)::GetWindowLongPtr(hWndItem, GWLP_WNDPROC), AfxGetAfxWndProc()) << b.nID;
    }

    // A later exchange keeps the same objects on the same windows.
    HWND hWndCombo = pView->m_combo.m_hWnd;
    EXPECT_TRUE(pView->UpdateData(FALSE));
    EXPECT_EQ(pView->m_nExchanges, 2);
    EXPECT_EQ(pView->m_combo.m_hWnd, hWndCombo);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndCombo), &pView->m_combo);

    // The bound objects work their windows.
    EXPECT_EQ(pView->m_combo.AddString("70 cm"), 0);
    EXPECT_EQ(::SendMessage(hWndCombo, CB_GETCOUNT, 0, 0), 1);
}

TEST_F(FormViewTest, MissingControlFailsTheExchangeAndTellsTheUser)
{
    CModalAnswerer answerer;
    CTestFormView* pView = CreateForm(IDD_TEST_FORM, 1999);
    ASSERT_NE(pView, (CTestFormView*)NULL);
    EXPECT_FALSE(pView->UpdateData(FALSE));
    EXPECT_GE(answerer.m_seen.size(), 2u);     // the initial update's exchange and this one
}

TEST_F(FormViewTest, ControlEventsReachTheEventSinkMap)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    HWND hWndControl = ::GetDlgItem(pView->m_hWnd, IDC_TEST_CONTROL);
    ::SendMessage(hWndControl, WM_RBUTTONUP, 0, MAKELPARAM(12, 34));
    ::SendMessage(hWndControl, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
    ASSERT_EQ(pView->m_events.size(), 2u);
    EXPECT_EQ(pView->m_events[0], "2,0,12,34");
    EXPECT_EQ(pView->m_events[1], "1,0,5,6");
}

TEST_F(FormViewTest, ControlNotificationsReachTheForm)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    ::SendMessage(pView->m_button.m_hWnd, BM_CLICK, 0, 0);
    EXPECT_EQ(pView->m_nPressed, 1);
}

// Without a printer every print command asks the print dialog, which says
// so; once it is answered the command ends and nothing is printed.
TEST_F(FormViewTest, PrintCommandsWithoutPrinterEndWhenTheDialogIsAnswered)
{
    const UINT commands[] = { ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW };
    for (UINT nCommand : commands) {
        CTestFormView* pView = CreateForm();
        ASSERT_NE(pView, (CTestFormView*)NULL);
        {
            CModalAnswerer answerer;
            SendCommand(nCommand);
            ASSERT_FALSE(answerer.m_seen.empty()) << nCommand;
            EXPECT_EQ(answerer.m_seen[0].strCaption, "Print") << nCommand;
        }
        ASSERT_EQ(pView->m_printing.size(), 1u) << nCommand;
        EXPECT_EQ(pView->m_printing[0], "prepare") << nCommand;
        pView->DestroyWindow();
    }
}

// A device that cannot start a print job: the job ends at once, with the
// printing functions balanced and the failure told.
TEST_F(FormViewTest, PrintOnDeviceThatRefusesTheJobEndsAndTellsTheUser)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    pView->m_hPrinterDC = ::CreateDC("DISPLAY", NULL, NULL, NULL);
    CModalAnswerer answerer;
    SendCommand(ID_FILE_PRINT_DIRECT);
    const std::vector<std::string> expected = { "prepare", "begin", "end" };
    EXPECT_EQ(pView->m_printing, expected);
    ASSERT_EQ(answerer.m_seen.size(), 1u);
    EXPECT_NE(answerer.m_seen[0].strText.find("printer"), std::string::npos);
}

// Preview draws the pages as for the printer (the form draws nothing, so
// the one page is empty) until the preview is closed.
TEST_F(FormViewTest, PreviewShowsFirstPageAndEndsPrintingWhenClosed)
{
    CTestFormView* pView = CreateForm();
    ASSERT_NE(pView, (CTestFormView*)NULL);
    pView->m_hPrinterDC = ::CreateDC("DISPLAY", NULL, NULL, NULL);

    // The preview is modal: it is closed by a key posted to it when it appears.
    std::string strTitle;
    CModalAnswerer answerer([&strTitle](HWND hWnd, const CModalAnswerer::Seen& seen) {
        if (seen.strCaption.rfind("Print Preview", 0) == 0) {
            strTitle = seen.strCaption;
            ::PostMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    SendCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(strTitle.rfind("Print Preview", 0), 0u) << strTitle;
    const std::vector<std::string> expected = { "prepare", "begin", "page 1", "end" };
    EXPECT_EQ(pView->m_printing, expected);
}

} // namespace

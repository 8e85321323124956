// Document templates of an MDI application: a new document comes with its
// frame and view, the template's strings and menu come through the resource
// chain, File New lets the user choose among templates, and closing the last
// frame of a document closes the document.
#include "docview_fixture.h"

#include <afxext.h>
#include <gtest/gtest.h>

namespace {

// Number of CRadioDoc objects alive. Each template in these tests makes this class, so the count
// shows whether closing really destroyed a document.
int g_nLiveDocuments = 0;

class CRadioDoc : public CDocument
{
    DECLARE_DYNCREATE(CRadioDoc)
public:
    CRadioDoc() { g_nLiveDocuments++; }
    virtual ~CRadioDoc() { g_nLiveDocuments--; }
    // Records that the framework took the new-document path, then lets the base class do its usual
    // initialization.
    virtual BOOL OnNewDocument()
    {
        m_bNewCalled = TRUE;
        return CDocument::OnNewDocument();
    }
    BOOL m_bNewCalled = FALSE;
};
IMPLEMENT_DYNCREATE(CRadioDoc, CDocument)

class CRadioView : public CView
{
    DECLARE_DYNCREATE(CRadioView)
public:
    int m_nInitialUpdates = 0;
protected:
    // CView declares OnDraw pure virtual, so the class needs a body to be creatable, even an empty
    // one.
    virtual void OnDraw(CDC*) {}
    virtual void OnInitialUpdate()
    {
        // Counted rather than flagged, so that a second initial update of the same view would show
        // up as 2.
        m_nInitialUpdates++;
        CView::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(CRadioView, CView)

// A form on the extension DLL's template, as a document's view.
class CRadioForm : public CFormView
{
    DECLARE_DYNCREATE(CRadioForm)
public:
    // Dynamic creation calls the constructor without arguments, so the dialog template's ID has to
    // be fixed here.
    CRadioForm() : CFormView(IDD_TEST_POPUP_FORM) {}
    CButton m_button;
protected:
    // The exchange attaches m_button to the dialog's control. The form test compares the two
    // window handles to see that it took place.
    virtual void DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_TEST_BUTTON, m_button); }
};
IMPLEMENT_DYNCREATE(CRadioForm, CFormView)

template<class T>
T* LastOf(POSITION pos, std::function<T*(POSITION&)> next)
{
    T* pLast = NULL;
    // next takes pos by reference and has to advance it, or the loop would not end. A list that
    // starts at NULL gives a NULL result.
    while (pos != NULL)
        pLast = next(pos);
    return pLast;
}

// Shares two templates and one main frame among the tests, while documents last for a single test.
// Because the templates persist, their numbering of new documents carries on from test to test.
class DocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pHandheld = new CMultiDocTemplate(IDR_HANDHELD, RUNTIME_CLASS(CRadioDoc),
                                            RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CRadioView));
        s_pMobile = new CMultiDocTemplate(IDR_MOBILE, RUNTIME_CLASS(CRadioDoc),
                                          RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CRadioView));
        // The application owns the templates from here on, so the suite does not delete them. The
        // order of these calls is the order in which the first test expects their names.
        theApp.AddDocTemplate(s_pHandheld);
        theApp.AddDocTemplate(s_pMobile);
    }

    // The main frame lives across tests: a shown top-level window takes
    // Wine a while to end without a window manager.
    void SetUp() override
    {
        // The first test to run creates the frame, and later ones find it in m_pMainWnd.
        if (theApp.m_pMainWnd == NULL) {
            CMDIFrameWnd* pMainFrame = new CMDIFrameWnd;
            ASSERT_TRUE(pMainFrame->LoadFrame(IDR_MAINFRAME_TEST));
            theApp.m_pMainWnd = pMainFrame;
            pMainFrame->ShowWindow(SW_SHOW);
        }
        m_pMainFrame = (CMDIFrameWnd*)theApp.m_pMainWnd;
    }
    void TearDown() override
    {
        // Closes whatever the test left open, without asking about changes. The main frame stays.
        theApp.CloseAllDocuments(FALSE);
        PumpMessages();
        // The tests compare the count with exact values such as 0 and 1, so a document left over
        // here would also upset the next test.
        EXPECT_EQ(g_nLiveDocuments, 0);
    }

    static CDocument* LastDocument(CDocTemplate* pTemplate)
    {
        // The last document in the template's list is the newest one. The result is NULL if the
        // template has none open.
        return LastOf<CDocument>(pTemplate->GetFirstDocPosition(),
                                 [pTemplate](POSITION& pos) { return pTemplate->GetNextDoc(pos); });
    }
    static CView* LastView(CDocument* pDoc)
    {
        return LastOf<CView>(pDoc->GetFirstViewPosition(),
                             [pDoc](POSITION& pos) { return pDoc->GetNextView(pos); });
    }

    static CMultiDocTemplate* s_pHandheld;
    static CMultiDocTemplate* s_pMobile;
    CMDIFrameWnd* m_pMainFrame = NULL;
};

CMultiDocTemplate* DocumentTest::s_pHandheld = NULL;
CMultiDocTemplate* DocumentTest::s_pMobile = NULL;

TEST_F(DocumentTest, TemplatesAreListedWithTheirStrings)
{
    std::vector<std::string> names;
    CDocManager* pManager = AfxGetApp()->m_pDocManager;
    ASSERT_NE(pManager, (CDocManager*)NULL);
    POSITION pos = pManager->GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CString strName;
        // fileNewName is the name File New offers to the user. The last test picks its template by
        // these same strings.
        EXPECT_TRUE(pManager->GetNextDocTemplate(pos)->GetDocString(strName, CDocTemplate::fileNewName));
        names.push_back((LPCTSTR)strName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{ "Handheld Radio", "Mobile Radio" }));

    struct Case { CDocTemplate::DocStringIndex index; const char* pszExpected; };
    // The empty window title must still return TRUE: a substring that is present but empty counts
    // as found.
    const Case cases[] = {
        { CDocTemplate::windowTitle, "" },
        { CDocTemplate::docName, "Radio" },
        { CDocTemplate::filterName, "Radio Files (*.rad)" },
        { CDocTemplate::filterExt, ".rad" },
        { CDocTemplate::regFileTypeName, "Radio Document" },
    };
    for (const Case& c : cases) {
        CString str;
        EXPECT_TRUE(s_pHandheld->GetDocString(str, c.index)) << c.index;
        EXPECT_STREQ(str, c.pszExpected) << c.index;
    }
}

TEST_F(DocumentTest, NewDocumentComesWithActiveFrameAndUpdatedView)
{
    s_pHandheld->OpenDocumentFile(NULL, TRUE);
    // Taken from the template's list rather than from the return value, which also shows that the
    // template has registered the document.
    CRadioDoc* pDoc = (CRadioDoc*)LastDocument(s_pHandheld);
    ASSERT_NE(pDoc, (CRadioDoc*)NULL);
    EXPECT_TRUE(pDoc->m_bNewCalled);
    EXPECT_EQ(pDoc->GetDocTemplate(), s_pHandheld);
    // Titles are the document name numbered by the template's new documents.
    CString strDocTitle = pDoc->GetTitle();
    ASSERT_EQ(strDocTitle.Left(5), CString("Radio"));
    // The number depends on how many documents earlier tests made from this template, so it is
    // read instead of assumed. For the title "Radio3", Mid(5) gives "3" and the next document must
    // be "Radio4".
    int nNumber = atoi(strDocTitle.Mid(5));
    EXPECT_GE(nNumber, 1);

    CView* pView = LastView(pDoc);
    ASSERT_NE(pView, (CView*)NULL);
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CRadioView)));
    EXPECT_EQ(((CRadioView*)pView)->m_nInitialUpdates, 1);
    EXPECT_EQ(pView->GetDocument(), pDoc);

    CFrameWnd* pFrame = pView->GetParentFrame();
    ASSERT_NE(pFrame, (CFrameWnd*)NULL);
    // The new child has to be the active one, since the menu check further down depends on that.
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), pFrame);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ(pFrame->GetActiveView(), pView);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    CString strTitle;
    pFrame->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, strDocTitle);

    // The template's menu is the main frame's while its frame is active.
    EXPECT_EQ(::GetMenu(m_pMainFrame->m_hWnd), s_pHandheld->m_hMenuShared);

    // The next new document has the next number.
    s_pHandheld->OpenDocumentFile(NULL, TRUE);
    CString strNext;
    strNext.Format("Radio%d", nNumber + 1);
    EXPECT_STREQ(LastDocument(s_pHandheld)->GetTitle(), strNext);
}

TEST_F(DocumentTest, ClosingTheLastFrameClosesTheDocument)
{
    CDocument* pDoc = s_pHandheld->OpenDocumentFile(NULL, TRUE);
    ASSERT_NE(pDoc, (CDocument*)NULL);
    // The menu the main frame returns to when no child is left. While the document's frame was
    // active, the template's shared menu stood in its place.
    HMENU hMenuDefault = m_pMainFrame->m_hMenuDefault;
    CFrameWnd* pFrame = LastView(pDoc)->GetParentFrame();
    // SendMessage returns only after WM_CLOSE has been handled, so the results can be checked
    // straight away.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_nLiveDocuments, 0);
    EXPECT_EQ(s_pHandheld->GetFirstDocPosition(), (POSITION)NULL);
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), (CMDIChildWnd*)NULL);
    EXPECT_EQ(::GetMenu(m_pMainFrame->m_hWnd), hMenuDefault);
}

TEST_F(DocumentTest, DocumentInTwoFramesNumbersThemAndClosesBoth)
{
    CDocument* pDoc = s_pHandheld->OpenDocumentFile(NULL, TRUE);
    ASSERT_NE(pDoc, (CDocument*)NULL);
    // The command acts on the active child, here the frame just opened, and gives its document a
    // second frame and view.
    m_pMainFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);

    std::vector<std::string> titles;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        CString strTitle;
        pDoc->GetNextView(pos)->GetParentFrame()->GetWindowText(strTitle);
        titles.push_back((LPCTSTR)strTitle);
    }
    std::string strDocTitle = (LPCTSTR)pDoc->GetTitle();
    // The first frame is renamed as well: a title without a number, such as "Radio3", becomes
    // "Radio3:1" once "Radio3:2" exists.
    EXPECT_EQ(titles, (std::vector<std::string>{ strDocTitle + ":1", strDocTitle + ":2" }));

    // Closing one frame leaves the document; closing the document closes all.
    LastView(pDoc)->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_nLiveDocuments, 1);
    // This destroys the remaining frame and then the document itself, so pDoc must not be used
    // after it.
    pDoc->OnCloseDocument();
    EXPECT_EQ(g_nLiveDocuments, 0);
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), (CMDIChildWnd*)NULL);
}

// Closing the last frame of a changed document asks first: Cancel keeps
// frame and document, No closes them unsaved.
TEST_F(DocumentTest, ClosingChangedDocumentAsksAndCancelKeepsIt)
{
    CDocument* pDoc = s_pHandheld->OpenDocumentFile(NULL, TRUE);
    ASSERT_NE(pDoc, (CDocument*)NULL);
    // The flag is what makes closing ask. An unmodified document would close without a message
    // box.
    pDoc->SetModifiedFlag();
    // The window handle is kept rather than the frame pointer, because the frame object is gone
    // after the second case while IsWindow can still test the handle.
    HWND hWndFrame = LastView(pDoc)->GetParentFrame()->m_hWnd;

    // Cancel has to come first, as it leaves the frame and the changed document in place for the
    // No case.
    const struct { int nAnswer; BOOL bClosed; } cases[] = { { IDCANCEL, FALSE }, { IDNO, TRUE } };
    for (const auto& c : cases) {
        // The answerer must exist before WM_CLOSE is sent, because that call does not return until
        // the modal box has been answered. A new one for each case starts its count at zero.
        CModalAnswerer answerer([&c](HWND hWnd, const CModalAnswerer::Seen&) {
            CModalAnswerer::Press(hWnd, c.nAnswer);
        });
        ::SendMessage(hWndFrame, WM_CLOSE, 0, 0);
        ASSERT_EQ(answerer.m_seen.size(), 1u) << c.nAnswer;
        EXPECT_EQ(answerer.m_seen[0].strText.find("Save changes to"), 0u) << c.nAnswer;
        EXPECT_EQ(!::IsWindow(hWndFrame), c.bClosed) << c.nAnswer;
        EXPECT_EQ(g_nLiveDocuments, c.bClosed ? 0 : 1) << c.nAnswer;
    }
}

// Opening a file picks the template by extension; a file that is open
// already is shown rather than opened twice; a missing file opens nothing.
TEST_F(DocumentTest, OpeningFilesByPath)
{
    char szDir[MAX_PATH], szPath[MAX_PATH];
    ::GetTempPath(MAX_PATH, szDir);
    ::GetTempFileName(szDir, "dv", 0, szPath);
    // The extension equals the handheld template's filterExt string, ".rad", and that is how the
    // application finds the template.
    lstrcat(szPath, ".rad");
    // An empty file will do, since CRadioDoc loads nothing of its own. Share mode 0 locks others
    // out, so the handle is closed before the application opens the file.
    HANDLE hFile = ::CreateFile(szPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ::CloseHandle(hFile);

    CDocument* pDoc = theApp.OpenDocumentFile(szPath);
    ASSERT_NE(pDoc, (CDocument*)NULL);
    EXPECT_EQ(pDoc->GetDocTemplate(), s_pHandheld);
    EXPECT_EQ(pDoc->GetPathName().CompareNoCase(szPath), 0);
    // The title is the path's last component with its extension, and not a numbered name like that
    // of a new document.
    EXPECT_STREQ(pDoc->GetTitle(), strrchr(szPath, '\\') + 1);
    // The same pointer comes back and the count stays at 1, so no second document was made.
    EXPECT_EQ(theApp.OpenDocumentFile(szPath), pDoc);
    EXPECT_EQ(g_nLiveDocuments, 1);

    ::DeleteFile(szPath);
    // Created only now, so the one box it sees is the message about the missing file.
    CModalAnswerer answerer;
    EXPECT_EQ(theApp.OpenDocumentFile("Z:\\nowhere\\missing.rad"), (CDocument*)NULL);
    ASSERT_EQ(answerer.m_seen.size(), 1u);
    EXPECT_NE(answerer.m_seen[0].strText.find("missing.rad"), std::string::npos);
    // The document opened earlier is the one left. Any document made for the failed attempt has
    // been destroyed again.
    EXPECT_EQ(g_nLiveDocuments, 1);
}

// A form view made by the template belongs to the document like any view.
TEST_F(DocumentTest, FormViewOfTemplateJoinsTheDocument)
{
    // This template is local and is never added to the application. LoadTemplate therefore has to
    // be called by hand, and TearDown's CloseAllDocuments would not reach its documents.
    CMultiDocTemplate formTemplate(IDR_MOBILE, RUNTIME_CLASS(CRadioDoc),
                                   RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CRadioForm));
    formTemplate.LoadTemplate();
    CDocument* pDoc = formTemplate.OpenDocumentFile(NULL, TRUE);
    ASSERT_NE(pDoc, (CDocument*)NULL);
    CView* pView = LastView(pDoc);
    ASSERT_NE(pView, (CView*)NULL);
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CRadioForm)));
    EXPECT_EQ(pView->GetDocument(), pDoc);
    // The frame finds the view that fills its client area by this ID, so a form view must carry it
    // too instead of an ID from its dialog template.
    EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(((CRadioForm*)pView)->m_button.m_hWnd, ::GetDlgItem(pView->m_hWnd, IDC_TEST_BUTTON));
    EXPECT_EQ(m_pMainFrame->MDIGetActive(), pView->GetParentFrame());
    // The documents point back to their template, so they have to be closed before it goes out of
    // scope.
    formTemplate.CloseAllDocuments(FALSE);
    EXPECT_EQ(g_nLiveDocuments, 0);
}

// File New with two named templates asks which one; the user's choice is
// made, and cancelling makes nothing.
TEST_F(DocumentTest, FileNewLetsTheUserChooseTheTemplate)
{
    // A NULL pExpected means that no document may be made.
    struct Case { const char* pszChoice; int nButton; CDocTemplate* pExpected; };
    const Case cases[] = {
        { "Mobile Radio", IDOK, s_pMobile },
        { "Handheld Radio", IDOK, s_pHandheld },
        { "Mobile Radio", IDCANCEL, NULL },
    };
    for (const Case& c : cases) {
        // Each round starts with no documents, so one found afterwards comes from this round's
        // choice.
        theApp.CloseAllDocuments(FALSE);
        CModalAnswerer answerer([&c](HWND hWnd, const CModalAnswerer::Seen& seen) {
            if (seen.strCaption != "New")
                return;
            HWND hList = ::GetDlgItem(hWnd, 100);
            // A start index of -1 searches the list from its top, and the match must be the whole
            // string.
            int nIndex = (int)::SendMessage(hList, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)c.pszChoice);
            ::SendMessage(hList, LB_SETCURSEL, nIndex, 0);
            // In the Cancel case an entry has been selected as well, which shows that a selection
            // alone creates nothing.
            CModalAnswerer::Press(hWnd, c.nButton);
        });
        theApp.OnFileNew();
        ASSERT_EQ(answerer.m_seen.size(), 1u);
        EXPECT_EQ(answerer.m_seen[0].strCaption, "New");
        // At most one template has a document here, so looking in both finds the new one. After
        // Cancel both are empty and pDoc stays NULL.
        CDocument* pDoc = LastDocument(s_pMobile);
        if (pDoc == NULL)
            pDoc = LastDocument(s_pHandheld);
        EXPECT_EQ(pDoc != NULL ? pDoc->GetDocTemplate() : NULL, c.pExpected) << c.pszChoice;
    }
}

} // namespace

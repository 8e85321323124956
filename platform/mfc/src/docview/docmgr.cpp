// CDocManager and the application's document members: the templates, File
// New with its chooser, File Open, saving and closing all documents.
#include "afxwin.h"
#include <commdlg.h>
#include <vector>

// Holds the application's document templates in the order they were added and routes File New,
// File Open, save-all and close-all to them. CWinApp's members forward to a manager that the first
// AddDocTemplate creates if there is none. File New picks a template by name, asking the user when
// several qualify, and then opens with no path. File Open asks each template how well it matches
// the file and hands the path to the best one. The order of adding settles defaults and ties.
IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager()
{
}

// Deletes the templates marked m_bAutoDelete and leaves the others to whoever owns them. GetNext
// has already moved on when a template is deleted, and RemoveAll drops only the pointers.
CDocManager::~CDocManager()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
    m_templateList.RemoveAll();
}

// The strings are loaded before the template joins the list, since ChooseTemplate, MakeFileFilter
// and MatchDocType read them through GetDocString. Add a template once only: the destructor
// deletes every auto-delete entry it meets.
void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

// pos must not be NULL; it moves to the next template, or becomes NULL after the last, which ends
// the callers' loops.
CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return (CDocTemplate*)m_templateList.GetNext(pos);
}

// Stops at the first template that reports FALSE, so a Cancel leaves later documents unasked,
// while those already saved stay saved.
BOOL CDocManager::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

// Closes without asking about changes; a caller that wants the user asked runs SaveAllModified
// first and stops if it returns FALSE.
void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

/////////////////////////////////////////////////////////////////////////////
// The "New" dialog: a list of the templates' names for File New

namespace {

// NewTypeDlgProc finds the list by this id, so a dialog resource must use it as well as the
// template built in memory.
const int kListId = AFX_IDC_LISTBOX;

// A dialog template in memory, built item by item.
class CDialogTemplateBuilder
{
public:
    // Writes the dialog header in the fixed order Windows reads it. nItems must equal the number
    // of AddItem calls that follow.
    CDialogTemplateBuilder(LPCSTR lpszCaption, short cx, short cy, int nItems)
    {
        AddDword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
        AddDword(0);
        m_words.push_back((WORD)nItems);
        AddRect(0, 0, cx, cy);
        m_words.push_back(0);           // no menu
        m_words.push_back(0);           // the standard dialog class
        AddText(lpszCaption);
        // DS_SETFONT makes Windows expect a point size and a face name right after the caption.
        m_words.push_back(8);
        AddText("MS Shell Dlg");
    }

    void AddItem(WORD wClassAtom, LPCSTR lpszText, DWORD dwStyle, short x, short y, short cx,
                 short cy, WORD nID)
    {
        // An even count of words is a DWORD boundary. With the caption "New" the header takes 29
        // words (11 fixed, 4 caption, 1 size, 13 face name), so one word of padding puts the first
        // item at word 30.
        if (m_words.size() % 2 != 0)
            m_words.push_back(0);       // items start on a DWORD boundary
        AddDword(dwStyle | WS_CHILD | WS_VISIBLE);
        AddDword(0);
        AddRect(x, y, cx, cy);
        m_words.push_back(nID);
        // 0xFFFF announces that a class atom follows instead of a class name.
        m_words.push_back(0xFFFF);
        m_words.push_back(wClassAtom);
        AddText(lpszText);
        m_words.push_back(0);           // no creation data
    }

    // The pointer goes into the vector's own storage: take it after the last AddItem, which may
    // move the words, and keep the builder alive while the dialog is created.
    LPCDLGTEMPLATE GetTemplate() const { return (LPCDLGTEMPLATE)&m_words[0]; }

private:
    void AddDword(DWORD dw)
    {
        m_words.push_back(LOWORD(dw));
        m_words.push_back(HIWORD(dw));
    }
    void AddRect(short x, short y, short cx, short cy)
    {
        m_words.push_back((WORD)x);
        m_words.push_back((WORD)y);
        m_words.push_back((WORD)cx);
        m_words.push_back((WORD)cy);
    }
    void AddText(LPCSTR lpsz)
    {
        // The length -1 makes the count include the closing NUL, which the template needs: "OK"
        // takes 3 words and an empty text 1.
        int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
        size_t nStart = m_words.size();
        m_words.resize(nStart + nChars);
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, (LPWSTR)&m_words[nStart], nChars);
    }

    std::vector<WORD> m_words;
};

// Passed to the dialog as its creation parameter. It lives on ChooseTemplate's stack, which is
// enough because the dialog is modal.
struct NewTypeChoice
{
    CPtrList* pTemplates;       // those with a name, in the manager's order
    CDocTemplate* pChosen;
};

INT_PTR CALLBACK NewTypeDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // NULL until WM_INITDIALOG has stored the pointer; messages that come earlier must not use it.
    NewTypeChoice* pChoice = (NewTypeChoice*)::GetWindowLongPtr(hDlg, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtr(hDlg, DWLP_USER, lParam);
        pChoice = (NewTypeChoice*)lParam;
        HWND hList = ::GetDlgItem(hDlg, kListId);
        POSITION pos = pChoice->pTemplates->GetHeadPosition();
        while (pos != NULL) {
            CDocTemplate* pTemplate = (CDocTemplate*)pChoice->pTemplates->GetNext(pos);
            CString strName;
            pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
            // A sorted list may insert the name anywhere, so the template is attached to the
            // returned index as item data. The selection then leads to its template whatever the
            // order shown.
            int nIndex = (int)::SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)strName);
            ::SendMessage(hList, LB_SETITEMDATA, nIndex, (LPARAM)pTemplate);
        }
        ::SendMessage(hList, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        // A double click on a name is turned into OK and handled by the next test.
        if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK)
            wParam = IDOK;
        if (LOWORD(wParam) == IDOK) {
            HWND hList = ::GetDlgItem(hDlg, kListId);
            int nIndex = (int)::SendMessage(hList, LB_GETCURSEL, 0, 0);
            // With nothing selected the index is LB_ERR, which is negative; pChosen stays NULL and
            // the dialog still ends with IDOK.
            if (nIndex >= 0)
                pChoice->pChosen = (CDocTemplate*)::SendMessage(hList, LB_GETITEMDATA, nIndex, 0);
            ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

// Only templates with a non-empty fileNewName are offered. With none, the first template added is
// used; with one, it is returned without asking; with two or more, the dialog decides. NULL means
// no template or no choice made.
CDocTemplate* CDocManager::ChooseTemplate()
{
    CPtrList named;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString strName;
        if (pTemplate->GetDocString(strName, CDocTemplate::fileNewName) && !strName.IsEmpty())
            named.AddTail(pTemplate);
    }
    if (named.GetCount() == 0)
        return m_templateList.IsEmpty() ? NULL : (CDocTemplate*)m_templateList.GetHead();
    if (named.GetCount() == 1)
        return (CDocTemplate*)named.GetHead();

    NewTypeChoice choice = { &named, NULL };
    CWnd* pMainWnd = AfxGetMainWnd();
    HINSTANCE hInstOwn = AfxFindResourceHandle(MAKEINTRESOURCE(AFX_IDD_NEWTYPEDLG), RT_DIALOG);
    // A dialog resource supplied by the program takes precedence; the built one serves when there
    // is none.
    if (::FindResource(hInstOwn, MAKEINTRESOURCE(AFX_IDD_NEWTYPEDLG), RT_DIALOG) != NULL) {
        INT_PTR nResult = ::DialogBoxParam(hInstOwn, MAKEINTRESOURCE(AFX_IDD_NEWTYPEDLG),
                                           pMainWnd->GetSafeHwnd(), NewTypeDlgProc, (LPARAM)&choice);
        return nResult == IDOK ? choice.pChosen : NULL;
    }

    // The 4 counts the items added below and must change with them. The label comes just before
    // the list so that its mnemonic moves the focus there.
    CDialogTemplateBuilder builder("New", 180, 100, 4);
    builder.AddItem(0x0082, "&New", SS_LEFT, 7, 7, 110, 8, (WORD)IDC_STATIC);
    builder.AddItem(0x0083, "", LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                    WS_BORDER | WS_TABSTOP, 7, 18, 110, 75, kListId);
    builder.AddItem(0x0080, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 124, 18, 50, 14, IDOK);
    builder.AddItem(0x0080, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 124, 36, 50, 14, IDCANCEL);

    INT_PTR nResult = ::DialogBoxIndirectParam(AfxGetInstanceHandle(), builder.GetTemplate(),
                                               pMainWnd->GetSafeHwnd(), NewTypeDlgProc,
                                               (LPARAM)&choice);
    return nResult == IDOK ? choice.pChosen : NULL;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox("No document types are available.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDocTemplate* pTemplate = ChooseTemplate();
    // NULL here is a cancelled choice and needs no message. A NULL path asks the template for a
    // new, untitled document.
    if (pTemplate != NULL)
        pTemplate->OpenDocumentFile(NULL);
}

/////////////////////////////////////////////////////////////////////////////
// Files

CString CDocManager::MakeFileFilter(CDocTemplate* pTemplate) const
{
    // "name|*.ext|" for the given template or each one with a filter, then
    // all files; '|' stands for the NUL separators.
    CString strFilter;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pCandidate = GetNextDocTemplate(pos);
        if (pTemplate != NULL && pCandidate != pTemplate)
            continue;
        CString strName, strExt;
        // Name and pattern must come in pairs, so a template lacking either is left out. "Text"
        // with ".txt" gives "Text|*.txt|".
        if (pCandidate->GetDocString(strName, CDocTemplate::filterName) && !strName.IsEmpty() &&
            pCandidate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.IsEmpty())
            strFilter += strName + "|*" + strExt + "|";
    }
    // The closing "||" becomes the double NUL that ends the dialog's filter list.
    strFilter += "All Files (*.*)|*.*||";
    return strFilter;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                   BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    CString strTitle;
    if (nIDSTitle == 0 || !strTitle.LoadString(nIDSTitle))
        strTitle = bOpenFileDialog ? "Open" : "Save As";
    CString strFilter = MakeFileFilter(pTemplate);
    int nFilterLength = strFilter.GetLength();
    LPTSTR pszFilter = strFilter.GetBuffer(nFilterLength);
    for (int i = 0; i < nFilterLength; i++) {
        if (pszFilter[i] == '|')
            pszFilter[i] = '\0';
    }
    // The length is given because the text now contains NULs; measuring it would cut the filter at
    // the first one.
    strFilter.ReleaseBuffer(nFilterLength);
    CString strDefExt;
    // The dialog wants the default extension without its dot: ".txt" becomes "txt".
    if (pTemplate != NULL && pTemplate->GetDocString(strDefExt, CDocTemplate::filterExt) &&
        !strDefExt.IsEmpty() && strDefExt[0] == '.')
        strDefExt = strDefExt.Mid(1);

    char szFile[MAX_PATH];
    // The caller's name is the dialog's first proposal, cut to MAX_PATH - 1 characters; an empty
    // one proposes nothing.
    lstrcpyn(szFile, fileName, MAX_PATH);
    OPENFILENAME ofn;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    CWnd* pMainWnd = AfxGetMainWnd();
    ofn.hwndOwner = pMainWnd->GetSafeHwnd();
    ofn.lpstrFilter = strFilter;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = strTitle;
    ofn.lpstrDefExt = strDefExt.IsEmpty() ? NULL : (LPCTSTR)strDefExt;
    ofn.Flags = lFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!bOpenFileDialog)
        ofn.Flags |= OFN_OVERWRITEPROMPT;
    BOOL bOK = bOpenFileDialog ? ::GetOpenFileName(&ofn) : ::GetSaveFileName(&ofn);
    // After a cancel or an error the caller's name is left unchanged.
    if (bOK)
        fileName = szFile;
    return bOK;
}

void CDocManager::OnFileOpen()
{
    CString strFileName;
    if (DoPromptFileName(strFileName, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, NULL))
        OpenDocumentFile(strFileName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // The template that knows the file best; an open document is shown.
    CDocTemplate* pBestTemplate = NULL;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pOpenDocument = NULL;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pOpenDocument);
        if (match == CDocTemplate::yesAlreadyOpen) {
            // Only the frame of the document's first view is activated; a document without views
            // is returned all the same.
            POSITION posView = pOpenDocument->GetFirstViewPosition();
            CView* pView = posView != NULL ? pOpenDocument->GetNextView(posView) : NULL;
            CFrameWnd* pFrame = pView != NULL ? pView->GetParentFrame() : NULL;
            if (pFrame != NULL)
                pFrame->ActivateFrame();
            return pOpenDocument;
        }
        // The comparison is strict, so on a tie the template added first wins. For "a.csv", a
        // ".txt" template added first answers yesAttemptForeign, and a later ".csv" one replaces
        // it with yesAttemptNative.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
    }
    if (pBestTemplate == NULL) {
        AfxMessageBox("No document type can open this file.", MB_OK | MB_ICONEXCLAMATION);
        return NULL;
    }
    return pBestTemplate->OpenDocumentFile(lpszFileName);
}

/////////////////////////////////////////////////////////////////////////////
// CWinApp's document members

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (m_pDocManager == NULL)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // NULL without a manager, so a caller's loop over the templates simply does not run.
    return m_pDocManager != NULL ? m_pDocManager->GetFirstDocTemplatePosition() : NULL;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    // Needs no check of the manager, since a valid position can only have come from one.
    return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager != NULL ? m_pDocManager->OpenDocumentFile(lpszFileName) : NULL;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != NULL)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, and TRUE lets the caller go on.
    return m_pDocManager == NULL || m_pDocManager->SaveAllModified();
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileOpen();
}

// CDocTemplate and CMultiDocTemplate: how documents, frames and views of
// one kind are made.
#include "afxwin.h"

/////////////////////////////////////////////////////////////////////////////
// CDocTemplate

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                           CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : m_bAutoDelete(TRUE), m_nIDResource(nIDResource), m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
}

// Loads only while the strings are empty, so repeated calls keep what is already there.
void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// The index is the zero-based place of a part in the newline-separated string: in
// "Main\nSheet\nSheet File", index 1 gives "Sheet". A part that exists but is empty still returns
// TRUE, which is why callers also test IsEmpty.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const
{
    return AfxExtractSubString(rString, m_strDocStrings, (int)index);
}

// The back pointer lets the document fetch its file extension, pass commands on and take itself
// off the template when it is destroyed.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = NULL;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == NULL)
        return NULL;
    CObject* pObject = m_pDocClass->CreateObject();
    // Covers both no object and one of the wrong class; deleting NULL does nothing.
    if (pObject == NULL || !pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete pObject;
        return NULL;
    }
    CDocument* pDocument = (CDocument*)pObject;
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (m_pFrameClass == NULL)
        return NULL;
    // Tells the frame which view class to create and which document to attach it to. It is on the
    // stack, so it is good only during LoadFrame.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    CObject* pObject = m_pFrameClass->CreateObject();
    if (pObject == NULL || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete pObject;
        return NULL;
    }
    // A frame that fails to load deletes itself.
    CFrameWnd* pFrame = (CFrameWnd*)pObject;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context))
        return NULL;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Tries an open document first, then the extension, and otherwise answers yesAttemptForeign, so
// this version turns no file away. Paths are compared as text, ignoring case, against the full
// path that SetPathName stored.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = NULL;
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString strExt;
    if (GetDocString(strExt, filterExt) && !strExt.IsEmpty()) {
        int nLength = lstrlen(lpszPathName);
        // The length test keeps the pointer from starting before the path. For "notes.TXT" and
        // ".txt" the comparison starts at 9 - 4 = 5 and succeeds, as case is ignored.
        if (nLength >= strExt.GetLength() &&
            lstrcmpi(lpszPathName + nLength - strExt.GetLength(), strExt) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// A cancelled prompt or a failed save ends the round at once with FALSE.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // The position moves on before the document closes and leaves the list.
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL)
        GetNextDoc(pos)->OnCloseDocument();
}

/////////////////////////////////////////////////////////////////////////////
// CMultiDocTemplate

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                     CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass),
      m_hMenuShared(NULL), m_hAccelTable(NULL), m_nUntitledCount(0)
{
}

// The menu is the template's own to destroy; the system frees accelerator tables loaded from
// resources.
CMultiDocTemplate::~CMultiDocTemplate()
{
    if (m_hMenuShared != NULL)
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    // A menu already loaded is kept, since loading another would lose the handle the destructor
    // has to free.
    if (m_nIDResource == 0 || m_hMenuShared != NULL)
        return;
    LPCTSTR lpszResource = MAKEINTRESOURCE(m_nIDResource);
    m_hMenuShared = ::LoadMenu(AfxFindResourceHandle(lpszResource, RT_MENU), lpszResource);
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(lpszResource, RT_ACCELERATOR), lpszResource);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return (CDocument*)m_docList.GetNext(rPos);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

// Called from the document's destructor, so the list never keeps a pointer to a deleted document.
// One that is not listed is passed over.
void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    POSITION pos = m_docList.Find(pDoc);
    if (pos != NULL)
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strTitle;
    if (GetDocString(strTitle, docName) && !strTitle.IsEmpty()) {
        CString strNumber;
        // The number is one above the count of new documents made so far: after two, "Sheet" gives
        // "Sheet3".
        strNumber.Format("%u", m_nUntitledCount + 1);
        strTitle += strNumber;
    } else {
        strTitle = "Untitled";
    }
    pDocument->SetTitle(strTitle);
}

// Makes the document, then its frame and view, then fills the document: a NULL path means a new
// one, otherwise the file is read. Returns NULL on any failure.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == NULL) {
        AfxMessageBox("Failed to create an empty document.", MB_OK | MB_ICONEXCLAMATION);
        return NULL;
    }

    // The document must not go with a frame that fails half-made.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    // With the flag on, losing its last view makes a document delete itself, and the delete below
    // would then be a second one.
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, NULL);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == NULL) {
        AfxMessageBox("Failed to create a window for the document.", MB_OK | MB_ICONEXCLAMATION);
        delete pDocument;
        return NULL;
    }

    // From here a failure closes the frame, which ends the document.
    if (lpszPathName == NULL) {
        // The default title comes first, so an OnNewDocument that sets its own title keeps it.
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();
            return NULL;
        }
        // Counted only after success, so a failed attempt does not use up a number.
        m_nUntitledCount++;
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            pFrame->DestroyWindow();
            return NULL;
        }
        // Set only once the file has been read; it also makes the file's name the title.
        pDocument->SetPathName(lpszPathName);
    }
    // Comes last so that the views' first update finds the document filled.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

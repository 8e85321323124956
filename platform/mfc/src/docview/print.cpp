// Printing from views: the print dialog, the page loop and print preview.
#include "afxwin.h"
#include "afxext.h"
#include <algorithm>

/////////////////////////////////////////////////////////////////////////////
// CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
{
    // The zeroed structure leaves hDC, hDevMode and hDevNames NULL, which the other methods read
    // as "nothing to free yet".
    memset(&m_pd, 0, sizeof m_pd);
    m_pd.lStructSize = sizeof m_pd;
    // A setup-only dialog never asks for a printer DC; otherwise PD_RETURNDC makes a confirmed
    // dialog leave one in m_pd.hDC.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.hwndOwner = pParentWnd != NULL ? pParentWnd->m_hWnd : NULL;
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nMinPage = m_pd.nMaxPage = 1;
    m_pd.nCopies = 1;
}

// The dialog owns the DC and both global memory blocks. A CDC attached to this DC must be detached
// before the dialog dies, or the DC is deleted twice.
CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC != NULL)
        ::DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode != NULL)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != NULL)
        ::GlobalFree(m_pd.hDevNames);
}

INT_PTR CPrintDialog::DoModal()
{
    // The owner is looked up only now, so a dialog built without a parent still gets the main
    // window of the moment it is shown.
    if (m_pd.hwndOwner == NULL) {
        CWnd* pMainWnd = AfxGetMainWnd();
        m_pd.hwndOwner = pMainWnd->GetSafeHwnd();
    }
    // PrintDlg overwrites hDC, so a DC left from an earlier run is released first. The device
    // handles stay, which lets the dialog open with the settings chosen before.
    if (m_pd.hDC != NULL) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = NULL;
    }
    // A cancelled dialog and a failed one both come back as IDCANCEL.
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

// Asks for the default printer without showing a dialog. It works on a copy, so a failure leaves
// m_pd as it was, and it yields only the device handles: CreatePrinterDC turns them into a DC.
BOOL CPrintDialog::GetDefaults()
{
    // PD_RETURNDEFAULT needs empty device handles.
    PRINTDLG pd = m_pd;
    pd.hDevMode = NULL;
    pd.hDevNames = NULL;
    pd.hDC = NULL;
    pd.Flags = (m_pd.Flags & ~PD_RETURNDC) | PD_RETURNDEFAULT;
    if (!::PrintDlg(&pd))
        return FALSE;
    // The old blocks are freed only after the call has succeeded; from here on m_pd owns the new
    // ones.
    if (m_pd.hDevMode != NULL)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != NULL)
        ::GlobalFree(m_pd.hDevNames);
    m_pd.hDevMode = pd.hDevMode;
    m_pd.hDevNames = pd.hDevNames;
    return TRUE;
}

// Builds a DC from the stored device names and settings. The dialog keeps ownership, so callers
// must not delete the returned handle.
HDC CPrintDialog::CreatePrinterDC()
{
    if (m_pd.hDevNames == NULL)
        return NULL;
    LPDEVNAMES pNames = (LPDEVNAMES)::GlobalLock(m_pd.hDevNames);
    LPDEVMODE pMode = m_pd.hDevMode != NULL ? (LPDEVMODE)::GlobalLock(m_pd.hDevMode) : NULL;
    const char* pBase = (const char*)pNames;
    // The DEVNAMES offsets count characters from the start of the block, so adding them to a char
    // pointer gives the three strings directly. The block must stay locked until CreateDC returns.
    HDC hDC = ::CreateDC(pBase + pNames->wDriverOffset, pBase + pNames->wDeviceOffset,
                         pBase + pNames->wOutputOffset, pMode);
    if (pMode != NULL)
        ::GlobalUnlock(m_pd.hDevMode);
    ::GlobalUnlock(m_pd.hDevNames);
    if (m_pd.hDC != NULL)
        ::DeleteDC(m_pd.hDC);
    // Stored even when CreateDC failed: the previous DC is already gone, and NULL is what the
    // callers test for.
    m_pd.hDC = hDC;
    return hDC;
}

/////////////////////////////////////////////////////////////////////////////
// CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
      m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1),
      m_nNumPreviewPages(1), m_lpUserData(NULL)
{
    // Until the view says otherwise the document has no page count.
    SetMinPage(1);
    // 0xFFFF is the largest value the dialog's WORD page fields hold. CView::OnPrepareDC tests for
    // exactly this value to recognise an unknown page count.
    SetMaxPage(0xFFFF);
}

// Deleting the dialog also deletes the printer DC, so whoever attached that DC to a CDC has to
// detach it first.
CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

/////////////////////////////////////////////////////////////////////////////
// Printing in CView

namespace {

// The page loop's bounds: the pages asked for, within the document's.
void GetPageRange(const CPrintInfo& info, UINT& nFirst, UINT& nLast)
{
    nFirst = info.GetFromPage();
    nLast = info.GetToPage();
    if (info.m_pPD->PrintAll()) {
        nFirst = info.GetMinPage();
        nLast = info.GetMaxPage();
    }
    // Clamps to the document. Pages 3 to 9 of a document with pages 1 to 5 become 3 to 5; pages 7
    // to 9 become 7 to 5, an empty range for which the print loop does not run.
    nFirst = std::max(nFirst, info.GetMinPage());
    nLast = std::min(nLast, info.GetMaxPage());
}

// The document's name for the print job and the preview's title.
CString GetPrintTitle(CView* pView)
{
    CDocument* pDocument = pView->GetDocument();
    CString strTitle;
    if (pDocument != NULL)
        strTitle = pDocument->GetTitle();
    else if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->GetWindowText(strTitle);
    return strTitle;
}

} // namespace

// Gets a printer DC into the dialog, silently for preview and direct printing, through the dialog
// otherwise. TRUE means that m_pd.hDC is set, which OnFilePrint and the preview rely on. The view
// should set its page limits before calling this, because they are copied into the page range
// here.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CPrintDialog* pDialog = pInfo->m_pPD;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // Without a default printer the dialog tells the user to install one.
        if (pDialog->m_pd.hDC == NULL) {
            // DoModal is the fallback when no defaults can be read. It may already bring a DC with
            // it, so CreatePrinterDC runs only if there is still none.
            if (!pDialog->GetDefaults() && pDialog->DoModal() != IDOK)
                return FALSE;
            if (pDialog->m_pd.hDC == NULL && pDialog->CreatePrinterDC() == NULL)
                return FALSE;
        }
        pDialog->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pDialog->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        // Set before the dialog opens, so that it starts with the whole document as its range.
        pDialog->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pDialog->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (pDialog->DoModal() != IDOK)
            return FALSE;
    }
    return pDialog->m_pd.hDC != NULL;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    // The default draws the same picture for each page. A view with several pages must use
    // m_nCurPage here or shift the origin in OnPrepareDC.
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CView*)
{
    OnEndPrinting(pDC, pInfo);
}

// Runs a whole print job: prepare, OnBeginPrinting, StartDoc, the pages, EndDoc or AbortDoc,
// OnEndPrinting. Once OnBeginPrinting has been called, each way out calls OnEndPrinting and
// detaches the DC.
void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg != NULL && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (!OnPreparePrinting(&printInfo))
        return;

    CString strTitle = GetPrintTitle(this);
    DOCINFO docInfo;
    memset(&docInfo, 0, sizeof docInfo);
    docInfo.cbSize = sizeof docInfo;
    // The structure only points at the title, so strTitle has to live until StartDoc has returned.
    docInfo.lpszDocName = strTitle;

    CDC dcPrint;
    dcPrint.Attach(printInfo.m_pPD->m_pd.hDC);  // the print dialog deletes it
    // Makes CScrollView::OnPrepareDC leave the viewport alone; otherwise the screen's scroll
    // position would shift the printed pages.
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);

    if (dcPrint.StartDoc(&docInfo) <= 0) {
        OnEndPrinting(&dcPrint, &printInfo);
        dcPrint.Detach();
        AfxMessageBox("The document could not be sent to the printer.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    UINT nFirst, nLast;
    // Read after OnBeginPrinting, so that a page count the view works out there with the printer
    // DC still takes effect.
    GetPageRange(printInfo, nFirst, nLast);
    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nFirst; printInfo.m_nCurPage <= nLast && !bError; printInfo.m_nCurPage++) {
        OnPrepareDC(&dcPrint, &printInfo);
        // OnPrepareDC can end the job by clearing the flag. As this is checked before StartPage,
        // no blank sheet comes out, and the job ends normally with EndDoc.
        if (!printInfo.m_bContinuePrinting)
            break;
        if (dcPrint.StartPage() <= 0) {
            bError = TRUE;
            break;
        }
        // The whole printable area in pixels, converted below to the mapping mode that OnPrepareDC
        // has just set; hence it is redone for each page.
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        OnPrint(&dcPrint, &printInfo);
        bError = dcPrint.EndPage() <= 0;
    }
    if (bError)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    OnEndPrinting(&dcPrint, &printInfo);
    // Without this both dcPrint and the print dialog would delete the DC.
    dcPrint.Detach();
    if (bError)
        AfxMessageBox("Printing the document failed.", MB_OK | MB_ICONEXCLAMATION);
}

/////////////////////////////////////////////////////////////////////////////
// Print preview: a window that shows the pages as the printer would print
// them, one at a time (Page Up and Page Down turn them, Escape closes).

namespace {

// Each page is recorded into a metafile when it is turned to, and OnPaint only replays that
// recording, so repainting does not call the view.
class CPreviewWnd : public CWnd
{
public:
    CPreviewWnd(CView* pView, CPrintInfo* pInfo);
    virtual ~CPreviewWnd();
    BOOL CreatePreview(LPCTSTR lpszTitle);

protected:
    // The object frees itself with its window, so it must be created with new and not be touched
    // once the window is gone.
    virtual void PostNcDestroy() { delete this; }
    void ShowPage(UINT nPage);
    HENHMETAFILE RecordPage(UINT nPage);

    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();

    CView* m_pView;
    CPrintInfo* m_pInfo;        // owned here until the preview ends
    // Borrowed from the print dialog inside m_pInfo, which remains the owner.
    CDC m_dcPrinter;
    HENHMETAFILE m_hPage;       // the page shown
    UINT m_nFirst, m_nLast;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPreviewWnd::CPreviewWnd(CView* pView, CPrintInfo* pInfo)
    : m_pView(pView), m_pInfo(pInfo), m_hPage(NULL)
{
    m_dcPrinter.Attach(pInfo->m_pPD->m_pd.hDC);
    m_dcPrinter.m_bPrinting = TRUE;
    GetPageRange(*pInfo, m_nFirst, m_nLast);
}

CPreviewWnd::~CPreviewWnd()
{
    if (m_hPage != NULL)
        ::DeleteEnhMetaFile(m_hPage);
    // Detach before deleting m_pInfo, whose dialog deletes the DC.
    m_dcPrinter.Detach();
    delete m_pInfo;
}

BOOL CPreviewWnd::CreatePreview(LPCTSTR lpszTitle)
{
    CString strTitle = CString("Print Preview - ") + lpszTitle;
    CWnd* pMainWnd = AfxGetMainWnd();
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(NULL, IDC_ARROW),
                                            (HBRUSH)(COLOR_APPWORKSPACE + 1));
    if (!CreateEx(0, lpszClass, strTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  pMainWnd->GetSafeHwnd(), NULL))
        return FALSE;
    // Must come before the first ShowPage, since the view may create the fonts and other resources
    // for drawing here.
    m_pView->OnBeginPrinting(&m_dcPrinter, m_pInfo);
    ShowPage(m_nFirst);
    return TRUE;
}

// Runs the view's OnPrepareDC and OnPrint for one page. The caller owns the returned metafile;
// NULL means that none could be made.
HENHMETAFILE CPreviewWnd::RecordPage(UINT nPage)
{
    // The page is drawn as for the printer, into a metafile in its units.
    HDC hMeta = ::CreateEnhMetaFile(m_dcPrinter.m_hDC, NULL, NULL, NULL);
    if (hMeta == NULL)
        return NULL;
    CDC dcPage;
    dcPage.Attach(hMeta);
    // Queries about device capabilities and text sizes go to the printer, while the output goes to
    // the metafile.
    dcPage.m_hAttribDC = m_dcPrinter.m_hDC;
    dcPage.m_bPrinting = TRUE;
    m_pInfo->m_nCurPage = nPage;
    // An earlier page may have cleared the flag, so each recording starts with it set.
    m_pInfo->m_bContinuePrinting = TRUE;
    m_pView->OnPrepareDC(&dcPage, m_pInfo);
    m_pInfo->m_rectDraw.SetRect(0, 0, m_dcPrinter.GetDeviceCaps(HORZRES), m_dcPrinter.GetDeviceCaps(VERTRES));
    if (m_pInfo->m_bContinuePrinting)
        m_pView->OnPrint(&dcPage, m_pInfo);
    dcPage.m_hAttribDC = dcPage.m_hDC;
    // Closing the metafile ends its DC, so dcPage has to let go of the handle first.
    return ::CloseEnhMetaFile(dcPage.Detach());
}

void CPreviewWnd::ShowPage(UINT nPage)
{
    HENHMETAFILE hPage = RecordPage(nPage);
    // The old picture is kept when recording fails; it is deleted only once its replacement
    // exists.
    if (hPage == NULL)
        return;
    if (m_hPage != NULL)
        ::DeleteEnhMetaFile(m_hPage);
    m_hPage = hPage;
    CString strPage;
    strPage.Format("Page %u", nPage);
    m_pInfo->m_strPageDesc = strPage;
    Invalidate(TRUE);
}

void CPreviewWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    // A white page of the printer's proportions, as large as fits.
    int cxPage = m_dcPrinter.GetDeviceCaps(PHYSICALWIDTH);
    int cyPage = m_dcPrinter.GetDeviceCaps(PHYSICALHEIGHT);
    if (cxPage <= 0 || cyPage <= 0) {
        cxPage = m_dcPrinter.GetDeviceCaps(HORZRES);
        cyPage = m_dcPrinter.GetDeviceCaps(VERTRES);
    }
    // MulDiv below divides by these sizes.
    if (cxPage <= 0 || cyPage <= 0)
        return;
    CRect rectPage = rectClient;
    rectPage.DeflateRect(16, 16);
    // Compares the proportions by cross-multiplying, without fractions. For an 800 by 600 area and
    // a 5100 by 6600 page, 5280000 exceeds 3060000, so the height limits and the width becomes 600
    // * 5100 / 6600, or 464.
    if (rectPage.Width() * cyPage > rectPage.Height() * cxPage)
        rectPage.right = rectPage.left + MulDiv(rectPage.Height(), cxPage, cyPage);
    else
        rectPage.bottom = rectPage.top + MulDiv(rectPage.Width(), cyPage, cxPage);
    dc.FillSolidRect(&rectPage, RGB(255, 255, 255));
    if (m_hPage != NULL)
        ::PlayEnhMetaFile(dc.m_hDC, m_hPage, &rectPage);
}

void CPreviewWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // RecordPage left the number of the page shown here. It is copied first because Escape
    // destroys the window and with it this object; nothing may use a member after that.
    UINT nPage = m_pInfo->m_nCurPage;
    if (nChar == VK_ESCAPE)
        DestroyWindow();
    else if (nChar == VK_NEXT && nPage < m_nLast)
        ShowPage(nPage + 1);
    else if (nChar == VK_PRIOR && nPage > m_nFirst)
        ShowPage(nPage - 1);
    else
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPreviewWnd::OnDestroy()
{
    // The view gets its closing call while the printer DC is still attached; the destructor, which
    // detaches it, runs later from PostNcDestroy.
    m_pView->OnEndPrintPreview(&m_dcPrinter, m_pInfo, CPoint(0, 0), m_pView);
    CWnd::OnDestroy();
}

} // namespace

void CView::OnFilePrintPreview()
{
    CPrintInfo* pInfo = new CPrintInfo;
    pInfo->m_bPreview = TRUE;
    if (!OnPreparePrinting(pInfo)) {
        // No preview window owns the print info yet, so it is freed by hand here. After the next
        // step the CPreviewWnd deletes it.
        delete pInfo;
        return;
    }
    CPreviewWnd* pPreview = new CPreviewWnd(this, pInfo);
    if (!pPreview->CreatePreview(GetPrintTitle(this))) {
        AfxMessageBox("The print preview could not be shown.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    // Modal: the view and its document stay while their pages are shown.
    HWND hWndPreview = pPreview->m_hWnd;
    HWND hWndOwner = ::GetWindow(hWndPreview, GW_OWNER);
    if (hWndOwner != NULL)
        ::EnableWindow(hWndOwner, FALSE);
    MSG msg;
    // Tests the saved handle and not pPreview, which deletes itself when the window is destroyed
    // during a dispatch.
    while (::IsWindow(hWndPreview)) {
        // WM_QUIT was meant for the application's own loop but has been taken from the queue here,
        // so it is posted again and the preview closed.
        if (::GetMessage(&msg, NULL, 0, 0) <= 0) {
            ::PostQuitMessage((int)msg.wParam);     // for the outer loop
            ::DestroyWindow(hWndPreview);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (hWndOwner != NULL) {
        ::EnableWindow(hWndOwner, TRUE);
        ::SetActiveWindow(hWndOwner);
    }
}

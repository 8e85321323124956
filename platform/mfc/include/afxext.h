// Extended window classes: form views and the other classes built on
// frames and views.
#pragma once
#include "afxwin.h"

// ---- Form views (CFormView) ----
#include <commdlg.h>

// The standard print dialog (PrintDlg) and the printer it chose.
class AFX_MFC_CLASS CPrintDialog : public CObject
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = NULL);
    virtual ~CPrintDialog();

    virtual INT_PTR DoModal();
    // Fills m_pd with the default printer without showing the dialog;
    // FALSE when there is none.
    BOOL GetDefaults();
    // A device context for the chosen printer, kept in m_pd.hDC, or NULL.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }

    PRINTDLG m_pd;
};

// What a view's printing functions share while a document is printed.
class AFX_MFC_CLASS CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }

    CPrintDialog* m_pPD;        // the print dialog's settings and printer
    BOOL m_bDirect;             // print without asking (ID_FILE_PRINT_DIRECT)
    BOOL m_bPreview;            // print preview rather than printing
    BOOL m_bContinuePrinting;   // cleared to stop before the last page
    UINT m_nCurPage;            // the page being printed
    UINT m_nNumPreviewPages;
    LPVOID m_lpUserData;
    CRect m_rectDraw;           // the page's printable area, logical units
    CString m_strPageDesc;

private:
    CPrintInfo(const CPrintInfo&) = delete;
    void operator=(const CPrintInfo&) = delete;
};

// A view whose window is a dialog created from a template; the template is
// found through the resource chain, so it may live in an extension module.
class AFX_MFC_CLASS CFormView : public CScrollView
{
    DECLARE_DYNAMIC(CFormView)
public:
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Binds the controls (UpdateData(FALSE)), then the view's own update.
    virtual void OnInitialUpdate();

protected:
    explicit CFormView(LPCTSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);

    virtual void OnDraw(CDC* pDC);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Creates the dialog window from a copy of the template made a child.
    BOOL CreateFormWindow(CWnd* pParentWnd, const CREATESTRUCT& cs);
    BOOL SaveFocusControl();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    LPCTSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext;   // valid while Create runs
    HWND m_hWndFocus;                   // the control that had the focus last

    DECLARE_MESSAGE_MAP()
};

// ---- End of form views ----

// ---- Control bars (CControlBar, CStatusBar) ----
#include <vector>

// Control bar styles: the edge of the frame a bar sits along.
#define CBRS_ALIGN_TOP      0x1000L
#define CBRS_ALIGN_BOTTOM   0x4000L
#define CBRS_TOP            CBRS_ALIGN_TOP
#define CBRS_BOTTOM         CBRS_ALIGN_BOTTOM
#define CBRS_ALL            0xFFFFL

// A bar along an edge of its frame: the frame's RecalcLayout gives each
// visible bar its fixed size along its edge and the pane what is left.
class AFX_MFC_CLASS CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)
public:
    // The bar's size: its height for a bar along the top or bottom edge.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) = 0;
    DWORD GetBarStyle() const { return m_dwStyle; }

protected:
    CControlBar();

    DWORD m_dwStyle;    // the CBRS_ styles
};

// The status bar: the common control's status window with one pane per
// indicator; an ID_SEPARATOR indicator is a pane for texts the program sets,
// the first of them stretching over the room the others leave.
class AFX_MFC_CLASS CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // An indicator other than ID_SEPARATOR shows the string resource of its id.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);

protected:
    BOOL ApplyPaneWidths();

    afx_msg void OnSize(UINT nType, int cx, int cy);

    int m_nCount;                   // panes
    int m_cyBar;                    // the height the status window chose for its font
    std::vector<int> m_widths;      // each pane's width; -1 for the stretching one

    DECLARE_MESSAGE_MAP()
};

// ---- End of control bars ----

// The form view that fills the Trekora list frame and owns one open list.
#pragma once

#include <afxwin.h>
#include <afxext.h>
#include <afxdisp.h>
#include <afxdb.h>

#include <vector>

#include "BandFilter.h"
#include "CheckComboBox.h"
#include "ClipBoard.h"
#include "HelperComponents.h"
#include "ListLocation.h"
#include "ListWatch.h"
#include "SpreadSheet.h"
#include "StdMemory.h"
#include "resource.h"

#include <memory>
#include <vector>

class CDBReaderSet;
class CFrequencyAnswers;
class CRefusedRows;
class CTrimmedText;
struct FrequencyRefusal;
struct GridColumn;

// Sent to the frame that created the view when the view object goes, from
// whatever path (lParam: the view), so that the frame forgets it.
#define WM_LISTVIEW_GONE        (WM_APP + 0x300)

class CDBReaderView : public CFormView
{
    DECLARE_DYNCREATE(CDBReaderView)
public:
    CDBReaderView();
    virtual ~CDBReaderView();

    enum { IDD = IDD_DBREADER_FORM };

    // Public so that the frame can create the view's window; that frame gets
    // WM_LISTVIEW_GONE when this object goes.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    virtual BOOL DestroyWindow();

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnInitialUpdate();
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The band list's toggles, seen before the base dispatches them.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The module's tests read through it what no window shows: the record
    // behind a grid row, what a load leaves of the database, the paths.
    friend class CListViewProbe;

// State of the open list, shared by the loading, selection and output code.
    CSpreadSheet m_grid;
    CString m_strSQL;
    CClipBoard* m_pClipBoard;
    CCheckComboBox m_bandCombo;
    CComboBox m_moduleCombo;
    CComboBox m_nameCombo;
    CComboBox m_commentCombo;
    CButton m_createButton;
    // The list files as the list shown (or the list last offered) found
    // them; a selection file not yet seen is not found.
    ListStamps m_stampsSeen;
    CDatabase m_database;
    CRecordset* m_pCountSet;
    CDBReaderSet* m_pSet;
    StdMemory* m_pMemories;
    char m_szAppPath[MAX_PATH];
    FolderValue m_folderValue;  // the registry value that names the folder, as read
    bool m_bComInitialized;
    bool m_bTimerStarted;
    bool m_bNameChanged;
    bool m_bCommentChanged;
    bool m_bModuleChanged;      // the user chose a module in the Modules list
    char m_chDecimal;
    ISettingsHelperPtr m_pSettings;
    IFrequencyHelperPtr m_pFrequency;
    CString m_strListPath;
    CString m_strSelectPath;
    CString m_strDriver;
    CString m_strConnect;
    CString m_strNameSource;
    CString m_strCommentSource;
    CString m_strModule;        // name of the chosen module, kept between sessions
    int m_nRows;
    CStringArray m_bandNames;
    CByteArray m_bandChecks;
    CByteArray m_bandChecksApplied;
    bool m_bListFound;
    TrekoraListState m_nListState;  // how the load of the list shown ended
    // Sections that a watch tick must not interrupt with the change prompt.
    std::shared_ptr<WatchHolds> m_pWatchHolds;
    // Shown in the grid's place while no list is loaded: why.
    CWnd m_noListNote;          // a static control
    // The list files as the last tick found them: a change is offered once
    // a tick finds them as the one before did.
    ListStamps m_stampsChanging;

// Name and comment sources: the captions' marks, the refresh before output.
    CString MarkSourceCaption(const CString& strCaption);
    void NameCommentFromGrid(StdMemory& record, long nRow);

    // The record of a grid row, or NULL when the row has none (never
    // converted, or converted by an earlier load).
    StdMemory* GetRowRecord(long nRow);

// Band filter: the grid's hidden rows follow the band list's checks.
    bool ApplyBandFilter();

    HWND m_hWndFrame;           // told when this view goes

    void CreateHelperComponents();
    void ReadDecimalSeparator();
    void FindList();
    void ReportListNotFound();
    void ReadSavedChoices();
    CString ReadChoice(LPCTSTR lpszKey, LPCTSTR lpszDefault);
    void SaveChangedChoices();
    void SaveChoice(LPCTSTR lpszKey, const CString& strValue);
    void FreeMemories();

    // A load runs with the wait cursor and without the grid's redrawing, and
    // both come back however the load ends; it runs no message loop, so the
    // view is still there at the end.
    class CLoadingGrid
    {
    public:
        CLoadingGrid(CCmdTarget& target, CWnd& grid);
        ~CLoadingGrid();
    private:
        CCmdTarget& m_target;
        CWnd& m_grid;
    };

    // A message box of a load, shown once the load is over.
    struct LoadMessage { CString strText; LPCTSTR lpszCaption; };
    typedef std::vector<LoadMessage> LoadMessages;

    // Loading: the count and the grid's layout, then the rows.
    BOOL LoadList(LoadMessages& messages);
    long CountRows(LoadMessages& messages);
    BOOL OpenRows(LoadMessages& messages);
    void LetGoOfShownList();
    void LoadRepeaters(LoadMessages& messages);
    void LayOutGrid();
    void LayOutColumn(const GridColumn& column, bool bFillNameList, bool bFillCommentList);
    long ReadRows(CRefusedRows& refused, LoadMessages& messages);
    void ConvertRow(long nRow, const CTrimmedText& band, StdMemory& record, CFrequencyAnswers& frequencies,
                    CRefusedRows& refused);
    void ConvertOutputFrequency(StdMemory& record, CFrequencyAnswers& frequencies, FrequencyRefusal& refusal);
    void ConvertInputFrequency(StdMemory& record, CFrequencyAnswers& frequencies, FrequencyRefusal& refusal);
    void ConvertTones(StdMemory& record);
    void SetCell(long nCol, LPCTSTR lpszText);
    void ForgetUnreadRows(long nFirstRow);
    void SizeColumns();
    void SizeColumn(long nCol);
    void FitSourceColumns(const CString& strOldSource, const CString& strNewSource);
    void ListModules();
    void SelectSavedModule();
    void StoreBandState();
    void CloseDatabase();
    LoadMessage DatabaseError(CDBException* e);
    bool IsListShown() const;
    void ShowList();
    void ShowNoList(const CString& strWhy);
    void CreateNoListNote();
    CString NoListLoadedText(const LoadMessages& messages);
    static CString JoinedTexts(const LoadMessages& messages);
    bool ShowMessages(const LoadMessages& messages, const CWatchHold& hold);
    void LayOutControls(int cx, int cy);
    void LayOutBottomControls(int cy);
    void ShowEditMenu(long x, long y);

    RowHasRecord RowsWithRecords();

    // Change watch
    ListStamps ReadListStamps() const;
    void WatchListFiles();
    void StopWatch();
    void OfferNewList(const ListStamps& stamps);
    void ReloadList(const CWatchHold& hold);

    // Create and Copy
    CDocTemplate* GetChosenModule();
    void StoreOutputRows(CWnd* pRadioView, const std::vector<long>& rows);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnEditCopy();
    afx_msg void OnCreateButton();
    afx_msg void OnSelectAll();
    afx_msg void OnUnselectAll();
    afx_msg void OnCloseUpComment();
    afx_msg void OnCloseUpName();
    afx_msg void OnSelChangeModules();
    afx_msg LRESULT OnGetListState(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseUpGrid(short nButton, short nShift, long x, long y);

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};

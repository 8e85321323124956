// Times the list window on a large list inside the host: the whole initial
// update (count, layout, every row read and converted), the heap that the
// load keeps beyond the records (the grid's cells, mostly) and the most it
// held meanwhile; then the steps of kSteps on the loaded window (band
// filter, Select All, Create, Copy, Paste, a reload), each timed. The
// opening and the reload are each the best of three runs, without the
// repaint after them, which is timed on its own.
//
//   load_bench <Trekora folder> <rows> <mdb-export milliseconds> <floor milliseconds>
//
// run.sh builds the list, times mdb-export and the floor (floor_bench) on it
// and runs this program in one go; the initial update is reported as a
// ratio to both.
#include "DBReaderView.h"
#include "DemoRun.h"
#include "ListDriver.h"
#include "ListLocation.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "VornHostApp.h"
#include "Stopwatch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

CVornHostApp theApp;

namespace {

const double kGoalMilliseconds = 1000;
const double kGoalRatio = 3.0;      // to mdb-export of the same table
const double kGoalFloorRatio = 1.2; // to the floor: the driver's part of the load
const UINT_PTR kWatchTimer = 200;   // the list's change watch
const DWORD kMaxHeaps = 256;
const int kRuns = 3;

// Bytes in use in every heap of the process.
double HeapBytesInUse()
{
    HANDLE heaps[kMaxHeaps];
    const DWORD nHeaps = GetProcessHeaps(kMaxHeaps, heaps);
    double dBytes = 0;
    for (DWORD i = 0; i < nHeaps && i < kMaxHeaps; ++i) {
        PROCESS_HEAP_ENTRY entry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                dBytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return dBytes;
}

// The most heap in use while it lives, sampled by a thread of its own: the
// opening it watches is not timed, since each sample holds the heaps' locks.
class CPeakHeapWatch
{
public:
    CPeakHeapWatch() : m_dPeak(HeapBytesInUse()), m_hThread(::CreateThread(NULL, 0, Sample, this, 0, NULL)) {}
    double Stop()
    {
        m_bStop = true;
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        return std::max(m_dPeak.load(), HeapBytesInUse());
    }

private:
    static DWORD WINAPI Sample(LPVOID pParam)
    {
        CPeakHeapWatch* pWatch = static_cast<CPeakHeapWatch*>(pParam);
        while (!pWatch->m_bStop) {
            pWatch->m_dPeak = std::max(pWatch->m_dPeak.load(), HeapBytesInUse());
            ::Sleep(kSampleMilliseconds);
        }
        return 0;
    }

    enum { kSampleMilliseconds = 2 };
    std::atomic<bool> m_bStop{ false };
    std::atomic<double> m_dPeak;
    HANDLE m_hThread;
};

// Message boxes (the load should show none; the reload step's change
// prompt is one) are answered with their default button, and counted. The
// time each box takes, from its creation to the end of its destruction, is
// summed apart: here Wine's box takes about two seconds to answer (its beep,
// with no sound device), whatever the list.
int g_nBoxes = 0;
double g_dBoxMilliseconds = 0;
HWND g_hWndBox = NULL;
CStopwatch g_boxWatch;

// A dialog window of its own (the list's form is a dialog too, a child).
bool IsDialogBox(HWND hWnd, const CREATESTRUCTA* pCreate)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return strcmp(szClass, "#32770") == 0 && (pCreate->style & WS_CHILD) == 0;
}

// The box's own window procedure, ahead of its class's: the box's time ends
// with its destruction. (A hook on every sent message would slow down the
// whole load it times.)
WNDPROC g_pfnBoxProc = NULL;
LRESULT CALLBACK EndBoxTimeOnDestroy(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = ::CallWindowProcA(g_pfnBoxProc, hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY && hWnd == g_hWndBox) {
        g_dBoxMilliseconds += g_boxWatch.Milliseconds();
        g_hWndBox = NULL;
    }
    return lResult;
}

LRESULT CALLBACK AnswerBoxes(int nCode, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = (HWND)wParam;
    if (nCode == HCBT_CREATEWND && g_hWndBox == NULL && IsDialogBox(hWnd, ((CBT_CREATEWNDA*)lParam)->lpcs)) {
        g_hWndBox = hWnd;
        g_boxWatch.Restart();
        g_pfnBoxProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)EndBoxTimeOnDestroy);
    } else if (nCode == HCBT_ACTIVATE && hWnd == g_hWndBox && ::GetDlgItem(hWnd, 0xFFFF) != NULL) {
        ++g_nBoxes;
        AnswerWithDefaultButton(hWnd);
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

// The registry names the benchmark's folder as Trekora's while it runs.
class CTrekoraFolderSetting
{
public:
    explicit CTrekoraFolderSetting(const char* lpszFolder)
    {
        RegCreateKeyExA(HKEY_CURRENT_USER, TREKORA_INSTALL_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hKey, NULL);
        DWORD cbOld = sizeof m_szOld;
        m_bHadValue = RegQueryValueExA(m_hKey, TREKORA_APPPATH_VALUE, NULL, NULL, (BYTE*)m_szOld, &cbOld)
                      == ERROR_SUCCESS;
        RegSetValueExA(m_hKey, TREKORA_APPPATH_VALUE, 0, REG_SZ, (const BYTE*)lpszFolder,
                       (DWORD)strlen(lpszFolder) + 1);
    }
    ~CTrekoraFolderSetting()
    {
        if (m_bHadValue)
            RegSetValueExA(m_hKey, TREKORA_APPPATH_VALUE, 0, REG_SZ, (const BYTE*)m_szOld,
                           (DWORD)strlen(m_szOld) + 1);
        else
            RegDeleteValueA(m_hKey, TREKORA_APPPATH_VALUE);
        RegCloseKey(m_hKey);
    }

private:
    HKEY m_hKey = NULL;
    char m_szOld[MAX_PATH] = "";
    bool m_bHadValue = false;
};

// A step on the loaded list window; its time is printed. A step with runs
// is timed like the opening: the best of nRuns, each after pfnPrepare and
// without the repaint that follows it (the next step times that).
struct BenchStep
{
    const char* pszName;
    void (*pfnRun)(CDBReaderView* pView);
    int nRuns;
    void (*pfnPrepare)(CDBReaderView* pView);
};

void PaintGrid(CDBReaderView* pView)
{
    pView->GetDlgItem(IDC_GRID)->UpdateWindow();
}

// The benchmark's Trekora folder, as the registry names it while it runs.
CString g_strFolder;

// The sample list's most frequent band, a seventh of its rows.
const char kToggledBand[] = "2M";

// What a click on a band in the open band list does: the check changes,
// the view hears CBN_SELCHANGE and filters the grid, and the grid repaints.
void ToggleBand(CDBReaderView* pView)
{
    HWND hWndBands = ::GetDlgItem(pView->m_hWnd, IDC_BANDS);
    const int nBand = (int)::SendMessage(hWndBands, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)kToggledBand);
    const LRESULT nCheck = ::SendMessage(hWndBands, CB_GETITEMDATA, nBand, 0);
    ::SendMessage(hWndBands, CB_SETITEMDATA, nBand, nCheck == 0 ? 1 : 0);
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDS, CBN_SELCHANGE), (LPARAM)hWndBands);
    PaintGrid(pView);
}

void SelectAll(CDBReaderView* pView)
{
    ::SendMessage(::GetDlgItem(pView->m_hWnd, IDC_SELECT_ALL), BM_CLICK, 0, 0);
    PaintGrid(pView);
}

// A notification from one of the form's controls, as the control sends it.
void SendControlCommand(CDBReaderView* pView, int nId, WORD nCode)
{
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(nId, nCode), (LPARAM)pView->GetDlgItem(nId)->GetSafeHwnd());
}

// The module is chosen before the step is timed.
void ChooseUnlimitedModel(CDBReaderView* pView)
{
    CString strModel;
    UnlimitedTemplate(&theApp)->GetDocString(strModel, CDocTemplate::fileNewName);
    CComboBox* pModules = static_cast<CComboBox*>(pView->GetDlgItem(IDC_MODULES));
    pModules->SetCurSel(pModules->FindStringExact(-1, strModel));
    SendControlCommand(pView, IDC_MODULES, CBN_SELCHANGE);
}

void PressCreate(CDBReaderView* pView) { SendControlCommand(pView, IDC_CREATE, BN_CLICKED); }

// The created channels as the host saves them, for run.sh to time a peer's
// load of the same channels.
const char kCreatedCsv[] = "created-channels.csv";
void SaveCreatedChannels(CDBReaderView*)
{
    LastDocument(UnlimitedTemplate(&theApp))->WriteCsv(g_strFolder + "\\" + kCreatedCsv);
}
void Copy(CDBReaderView* pView) { pView->SendMessage(WM_COMMAND, ID_EDIT_COPY); }

void OpenEmptyRadioDocument(CDBReaderView*) { UnlimitedTemplate(&theApp)->OpenDocumentFile(NULL, TRUE); }

CView* FirstView(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? pDoc->GetNextView(pos) : NULL;
}

// Edit > Paste in the radio document just opened, and its repaint.
void PasteIntoRadioDocument(CDBReaderView*)
{
    CView* pRadioView = FirstView(LastDocument(UnlimitedTemplate(&theApp)));
    pRadioView->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    pRadioView->GetParentFrame()->UpdateWindow();
    ::RedrawWindow(pRadioView->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A list written anew: its time moves on by a minute, the watch's tick
// offers it and the prompt's default answer (Yes) reloads it.
void TouchList(CDBReaderView*)
{
    const ULONGLONG nMinute = 60ULL * 10000000ULL;     // in FILETIME units
    HANDLE hFile = ::CreateFileA(g_strFolder + "\\" TREKORA_LIST_FILE, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    FILETIME ftWrite;
    ::GetFileTime(hFile, NULL, NULL, &ftWrite);
    ULARGE_INTEGER nTime = { { ftWrite.dwLowDateTime, ftWrite.dwHighDateTime } };
    nTime.QuadPart += nMinute;
    ftWrite.dwLowDateTime = nTime.LowPart;
    ftWrite.dwHighDateTime = nTime.HighPart;
    ::SetFileTime(hFile, NULL, NULL, &ftWrite);
    ::CloseHandle(hFile);
}

// A tick of the watch: the first after a change finds the list changed, the
// next, finding it as the first did, offers it and reloads it.
void Tick(CDBReaderView* pView) { pView->SendMessage(WM_TIMER, kWatchTimer); }

// The list written anew and seen changed by a tick: the next tick offers it.
void RewriteList(CDBReaderView* pView)
{
    TouchList(pView);
    Tick(pView);
}

// In the order they run, each on what the steps before it left; a step
// without a name prepares the next one untimed.
const BenchStep kSteps[] = {
    { "first paint of the loaded grid", PaintGrid },
    { "band toggle: clear 2M, filter, repaint", ToggleBand },
    { "band toggle: check 2M again, filter, repaint", ToggleBand },
    { "Select All, repaint", SelectAll },
    { NULL, ChooseUnlimitedModel },
    { "Create of every row into the unlimited model", PressCreate },
    { NULL, SaveCreatedChannels },
    { "Copy of every row", Copy },
    { NULL, OpenEmptyRadioDocument },
    { "Paste of every copied row into a new radio document", PasteIntoRadioDocument },
    { "reload of the rewritten list (watch tick), best of 3", Tick, kRuns, RewriteList },
    { "first paint of the reloaded grid", PaintGrid },
};

// A step's time without the message boxes it showed, and theirs.
struct StepTime
{
    double dMilliseconds;
    double dBoxMilliseconds;
};

StepTime TimeStep(const BenchStep& step, CDBReaderView* pView, bool bWithMessages)
{
    g_dBoxMilliseconds = 0;
    CStopwatch watch;
    step.pfnRun(pView);
    if (bWithMessages)
        PumpMessages();
    return { watch.Milliseconds() - g_dBoxMilliseconds, g_dBoxMilliseconds };
}

// The step and the messages it left, the repaint among them.
StepTime RunOnce(const BenchStep& step, CDBReaderView* pView)
{
    return TimeStep(step, pView, true);
}

// The best of the step's runs; the last one's repaint is left to the next step.
StepTime RunBestOf(const BenchStep& step, CDBReaderView* pView)
{
    StepTime best = {};
    for (int nRun = 0; nRun < step.nRuns; ++nRun) {
        PumpMessages();
        step.pfnPrepare(pView);
        PumpMessages();
        const StepTime time = TimeStep(step, pView, false);
        if (nRun == 0 || time.dMilliseconds < best.dMilliseconds)
            best = time;
    }
    return best;
}

int ChannelsOfLastDocument()
{
    CRadioDoc* pLast = LastDocument(UnlimitedTemplate(&theApp));
    return pLast != NULL ? (int)pLast->GetMemories().size() : 0;
}

// The rows of the list window's grid.
long GridRows(CDBReaderView* pView)
{
    CListRowCounts counts;
    return CountListRows(pView->m_hWnd, counts) ? counts.nRows : -1;
}

void Report(const char* pszStep, double dMilliseconds)
{
    printf("%-60s %9.1f ms\n", pszStep, dMilliseconds);
}

// Opens the list window, and the heap bytes the opening kept.
CMDIChildWnd* OpenListWindow(double& dMilliseconds, double& dBytesKept)
{
    PumpMessages();
    const double dBytesBefore = HeapBytesInUse();
    CStopwatch watch;
    CMDIChildWnd* pFrame = theApp.GetMainFrame()->OpenTrekoraList();
    dMilliseconds = watch.Milliseconds();
    dBytesKept = HeapBytesInUse() - dBytesBefore;
    return pFrame;
}

void CloseListWindow(CMDIChildWnd* pFrame)
{
    pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpMessages();
}

int RunBenchmark(long nRows, double dExportMilliseconds, double dFloorMilliseconds)
{
    // An untimed opening for the peak, then the best of a few timed ones,
    // as for mdb-export; the last one stays open for the steps.
    PumpMessages();
    const double dBytesBeforePeak = HeapBytesInUse();
    CPeakHeapWatch peakWatch;
    CMDIChildWnd* pFrame = theApp.GetMainFrame()->OpenTrekoraList();
    const double dPeakBytes = peakWatch.Stop() - dBytesBeforePeak;
    double dOpen = 0, dBytesKept = 0;
    for (int nRun = 0; nRun < kRuns; ++nRun) {
        if (pFrame != NULL)
            CloseListWindow(pFrame);
        double dMilliseconds = 0;
        pFrame = OpenListWindow(dMilliseconds, dBytesKept);
        if (pFrame == NULL) {
            fprintf(stderr, "the list window did not open\n");
            return 1;
        }
        if (nRun == 0 || dMilliseconds < dOpen)
            dOpen = dMilliseconds;
    }
    CDBReaderView* pView = static_cast<CDBReaderView*>(pFrame->GetActiveView());

    printf("%-60s %9.1f ms\n", "mdb-export of the table", dExportMilliseconds);
    Report("floor: ODBC connect, count, fetch of every row, best of 3", dFloorMilliseconds);
    Report("open the list window (the whole initial update), best of 3", dOpen);
    const double dRatio = dOpen / dExportMilliseconds;
    printf("%-60s %9.2f     (goal: under %.0f ms and within %.0fx: %s)\n", "  ratio to mdb-export", dRatio,
           kGoalMilliseconds, kGoalRatio, dOpen < kGoalMilliseconds && dRatio <= kGoalRatio ? "met" : "MISSED");
    const double dFloorRatio = dOpen / dFloorMilliseconds;
    printf("%-60s %9.2f     (goal: within %.1fx: %s)\n", "  ratio to the floor", dFloorRatio, kGoalFloorRatio,
           dFloorRatio <= kGoalFloorRatio ? "met" : "MISSED");
    const double dPerRow = dBytesKept / nRows - sizeof(StdMemory);
    printf("%-60s %9.0f bytes\n", "heap the load keeps per row beyond its record", dPerRow);
    printf("%-60s %9.0f bytes\n", "most heap the load held per row beyond its record (sampled)",
           dPeakBytes / nRows - sizeof(StdMemory));

    printf("%-60s %9.0f bytes\n", "heap in use after the load", HeapBytesInUse());
    const long nLoaded = GridRows(pView);
    const bool bLoaded = nLoaded == nRows && g_nBoxes == 0;
    printf("rows loaded: %ld, message boxes: %d\n", nLoaded, g_nBoxes);

    int nCreated = 0;
    for (const BenchStep& step : kSteps) {
        if (step.pfnRun == OpenEmptyRadioDocument)
            nCreated = ChannelsOfLastDocument();
        const StepTime time = step.nRuns > 0 ? RunBestOf(step, pView) : RunOnce(step, pView);
        if (step.pszName != NULL)
            Report(step.pszName, time.dMilliseconds);
        if (step.pszName != NULL && time.dBoxMilliseconds > 0)
            Report("  and the message box it showed", time.dBoxMilliseconds);
    }
    printf("channels created: %d, rows copied: %d, channels pasted: %d, rows after the reload: %d, "
           "message boxes: %d\n", nCreated, ClipboardRowCount(), ChannelsOfLastDocument(), (int)GridRows(pView), g_nBoxes);
    CloseListWindow(pFrame);
    return bLoaded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: load_bench <Trekora folder> <rows> <mdb-export milliseconds> <floor milliseconds>\n");
        return 2;
    }
    if (!AfxWinInit(GetModuleHandle(NULL), NULL, GetCommandLineA(), SW_SHOW) || !theApp.InitInstance()) {
        fprintf(stderr, "the host did not start\n");
        return 1;
    }
    HHOOK hHook = SetWindowsHookExA(WH_CBT, AnswerBoxes, NULL, GetCurrentThreadId());
    int nResult;
    {
        g_strFolder = argv[1];
        CTrekoraFolderSetting folder(argv[1]);
        nResult = RunBenchmark(atol(argv[2]), atof(argv[3]), atof(argv[4]));
    }
    UnhookWindowsHookEx(hHook);
    theApp.CloseAllDocuments(TRUE);
    theApp.m_pMainWnd->DestroyWindow();
    PumpMessages();
    return nResult;
}

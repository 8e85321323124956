/*
 * Drives the host through its own windows and menu commands and logs each outcome. RunDemo opens
 * the log, keeps a message box answerer alive and runs one CDemoSession, whose steps share the
 * list frame and the exit code. Only a list that does not open ends the session at once; after
 * other failures the later steps still run. For a picture, the windows are redrawn, copied from
 * their own device contexts into one bitmap, back to front, and written as PNG through GDI+.
 */
#include "DemoRun.h"
#include "ClipBoard.h"
#include "HostText.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "VornHostApp.h"

#include <algorithm>
#include <gdiplus.h>
#include <stdarg.h>
#include <stdio.h>
#include <vector>

namespace {

// Enough to show the filter at work and leave most bands checked; a list
// of fewer bands keeps one of them, so that Copy has rows to take.
const int kBandsToUncheck = 2;

const char* const kListPicture = "TrekoraList.png";
const char* const kRadioPicture = "RadioDocument.png";
// Keeps the pasted document's file apart from the one saved under the same model's document name
// after Create.
const char* const kPastedSuffix = "-pasted.csv";

// GDI+'s built-in PNG encoder.
const CLSID kPngEncoder = { 0x557CF406, 0x1A04, 0x11D3, { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };

// Open only while RunDemo runs. Log does nothing while it is NULL, which also covers a log file
// that could not be opened.
FILE* g_pLog = NULL;

// The log is UTF-8; the texts it is made of are in the ANSI code page.
void Log(const char* pszFormat, ...)
{
    if (g_pLog == NULL)
        return;
    va_list args;
    va_start(args, pszFormat);
    // This pass only measures. It uses up the argument list, which is why va_start is called again
    // before the text is written.
    const int nLength = vsnprintf(NULL, 0, pszFormat, args);
    va_end(args);
    // One byte more for the terminator; a negative length, which reports a format error, counts as
    // 0.
    std::vector<char> text((size_t)std::max(nLength, 0) + 1);
    va_start(args, pszFormat);
    vsnprintf(text.data(), text.size(), pszFormat, args);
    va_end(args);
    fputs(AnsiToUtf8(text.data()).c_str(), g_pLog);
    fputc('\n', g_pLog);
    // Flushed line by line, so the log is complete up to the last step even if the process ends
    // abruptly.
    fflush(g_pLog);
}

CFrameWnd* FrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? pDoc->GetNextView(pos)->GetParentFrame() : NULL;
}

// Opens "Selected bands" and clicks the first bands to clear their checks;
// the list stays open. strBands: the bands unchecked, joined by commas.
// FALSE when the list did not open or a click did not clear a check.
BOOL UncheckBands(HWND hWndList, HWND& hWndBands, CString& strBands)
{
    // Set before anything can fail, so the caller can close the drop-down list after FALSE too.
    hWndBands = FindDescendant(hWndList, IDC_BANDS);
    HWND hWndDropList = hWndBands != NULL ? OpenBandList(hWndBands) : NULL;
    if (hWndDropList == NULL)
        return FALSE;
    const int nBands = (int)::SendMessage(hWndBands, CB_GETCOUNT, 0, 0);
    // The limit leaves at least one band checked: five bands lose two, two bands lose one, and a
    // single band loses none, which leaves strBands empty.
    for (int i = 0; i < std::min(kBandsToUncheck, nBands - 1); ++i)
    {
        if (!ToggleBand(hWndBands, hWndDropList, i))
            return FALSE;
        strBands += (i > 0 ? ", " : "") + ItemText(hWndBands, i);
    }
    return TRUE;
}

// So that the rows counted after Copy are the ones it put there.
void EmptyTheClipboard(HWND hWndOwner)
{
    if (!::OpenClipboard(hWndOwner))
        return;
    ::EmptyClipboard();
    ::CloseClipboard();
}

// One scripted session: each step logs what it did and the first failure
// decides the exit code.
class CDemoSession
{
public:
    // The main frame is fetched once, here, so it must exist before a session is made.
    CDemoSession(CVornHostApp* pApp, const CString& strFolder)
        : m_pApp(pApp), m_pMainFrame(pApp->GetMainFrame()), m_strFolder(strFolder),
          m_pListFrame(NULL), m_nExitCode(DEMO_OK)
    {
    }

    // The order matters: the later steps work on the frame that OpenList stores, and Copy takes
    // the rows still visible after bands were unchecked.
    int Run()
    {
        if (!OpenList())
            return m_nExitCode;
        CreateEveryModel();
        UncheckBandsAndPicture();
        CopyAndPaste();
        return m_nExitCode;
    }

private:
    void Fail(DemoStep step, const CString& strWhat)
    {
        Log("FAILED: %s", (LPCTSTR)strWhat);
        // Later failures are logged but do not replace the first: a failed save (4) followed by a
        // failed picture (5) exits with 4.
        if (m_nExitCode == DEMO_OK)
            m_nExitCode = step;
    }

    CString PathOf(const CString& strName) const { return m_strFolder + "\\" + strName; }

    // The main frame routes menu commands to its active child, so a step activates the window it
    // means before it sends Copy or Paste.
    void Activate(CFrameWnd* pFrame)
    {
        m_pMainFrame->MDIActivate(pFrame);
        PumpMessages();
    }

    void SaveDocument(CRadioDoc* pDoc, const CString& strName, const CString& strWhat)
    {
        CString strPath = PathOf(strName);
        // Saving with a ready path does without the file dialog of Save As.
        if (!pDoc->OnSaveDocument(strPath))
            Fail(DEMO_SAVE, "saving " + strPath);
        Log("%s: %d channels in %s", (LPCTSTR)strWhat, (int)pDoc->GetMemories().size(), (LPCTSTR)strPath);
    }

    void Picture(CWnd* pWnd, const char* pszName, const char* pszWhat)
    {
        CString strPath = PathOf(pszName);
        if (pWnd == NULL || !SaveWindowPicture(pWnd->m_hWnd, strPath))
            Fail(DEMO_PICTURE, CString("picture of ") + pszWhat);
        else
            Log("picture of %s: %s", pszWhat, (LPCTSTR)strPath);
    }

    bool OpenList()
    {
        PumpMessages();
        m_pListFrame = m_pMainFrame->OpenTrekoraList();
        PumpMessages();
        if (m_pListFrame == NULL)
            Fail(DEMO_OPEN_LIST, "the Trekora list window could not be opened from " + m_pMainFrame->m_strPluginPath);
        else
            Log("opened the Trekora list window");
        return m_pListFrame != NULL;
    }

    void CreateEveryModel()
    {
        POSITION pos = m_pApp->GetFirstDocTemplatePosition();
        while (pos != NULL)
        {
            // The cast is unchecked: it relies on every template registered with the application
            // being a CRadioTemplate, as UnlimitedTemplate does too.
            CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(m_pApp->GetNextDocTemplate(pos));
            const RadioModel& model = pTemplate->GetModel();
            // Repeated for each model, since the window of the document created in the last round
            // may have become the active one.
            Activate(m_pListFrame);
            CRadioDoc* pDoc = CreateFromList(m_pListFrame->m_hWnd, pTemplate);
            if (pDoc == NULL)
                Fail(DEMO_CREATE, CString(model.pszName) + ": Create made no document");
            else
                SaveDocument(pDoc, CString(model.pszDocName) + ".csv", CString("Create for ") + model.pszName);
        }
    }

    void UncheckBandsAndPicture()
    {
        Activate(m_pListFrame);
        HWND hWndBands = NULL;
        CString strBands;
        if (!UncheckBands(m_pListFrame->m_hWnd, hWndBands, strBands))
            Fail(DEMO_UNCHECK_BANDS, "unchecking bands in \"Selected bands\"");
        else if (strBands.IsEmpty())
            Log("kept the only band checked");
        else
            Log("unchecked the bands %s", (LPCTSTR)strBands);
        // Taken while the drop-down list is still open; SaveWindowPicture finds that list as a
        // pop-up over the window.
        Picture(m_pListFrame, kListPicture, "the list window");
        if (hWndBands != NULL)
            ::SendMessage(hWndBands, CB_SHOWDROPDOWN, FALSE, 0);
        PumpMessages();
    }

    void CopyAndPaste()
    {
        Activate(m_pListFrame);
        EmptyTheClipboard(m_pMainFrame->m_hWnd);
        // SendMessage returns only after the command has been handled, so the rows can be counted
        // at once.
        m_pMainFrame->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        int nCopied = ClipboardRowCount();
        if (nCopied <= 0)
        {
            Fail(DEMO_COPY, "Copy put no rows on the clipboard");
            return;
        }
        Log("Copy: %d visible rows on the clipboard", nCopied);

        CRadioTemplate* pTemplate = UnlimitedTemplate(m_pApp);
        // A NULL path makes a new, untitled document, and TRUE shows its window.
        CRadioDoc* pDoc = pTemplate != NULL ? static_cast<CRadioDoc*>(pTemplate->OpenDocumentFile(NULL, TRUE)) : NULL;
        CFrameWnd* pFrame = pDoc != NULL ? FrameOf(pDoc) : NULL;
        // A missing template, document or view all end up here as a NULL frame.
        if (pFrame == NULL)
        {
            Fail(DEMO_PASTE, "no radio document to paste into");
            return;
        }
        Activate(pFrame);
        m_pMainFrame->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        PumpMessages();
        // An empty document counts as a failure, yet it is still saved and pictured below.
        if (pDoc->GetMemories().empty())
            Fail(DEMO_PASTE, "Paste stored no channels");
        const RadioModel& model = pTemplate->GetModel();
        SaveDocument(pDoc, CString(model.pszDocName) + kPastedSuffix, CString("Paste into ") + model.pszName);
        Picture(pFrame, kRadioPicture, "a radio document");
    }

    CVornHostApp* m_pApp;
    CMainFrame* m_pMainFrame;
    CString m_strFolder;
    CMDIChildWnd* m_pListFrame;
    int m_nExitCode;
};

// Copies what a window's own DC holds into hDC at the window's place
// relative to rectPicture.
void CopyWindowPixels(HDC hDC, HWND hWnd, const RECT& rectPicture)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    // A window DC starts at the window's outer corner and includes its caption and frame, which
    // matches GetWindowRect; GetDC would give the client area only. A window at (150, 120) in a
    // picture that starts at (100, 100) lands at (50, 20).
    HDC hWindow = ::GetWindowDC(hWnd);
    ::BitBlt(hDC, rect.left - rectPicture.left, rect.top - rectPicture.top, rect.right - rect.left,
             rect.bottom - rect.top, hWindow, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, hWindow);
}

// This thread's visible top-level windows other than hWndRoot's own that
// overlap the rectangle, bottom one first.
std::vector<HWND> PopupsOver(HWND hWndRoot, const RECT& rectPicture)
{
    // Only a lambda without captures converts to the callback type, so its data travels through
    // lParam. A local is enough, as EnumThreadWindows returns after the last callback.
    struct Search { HWND hWndRoot; RECT rect; std::vector<HWND> popups; } search = { hWndRoot, rectPicture, {} };
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        RECT rect, overlap;
        ::GetWindowRect(hWnd, &rect);
        // Each match goes in at the front, which reverses the order of enumeration, so that upper
        // windows are later copied over lower ones.
        if (hWnd != pSearch->hWndRoot && ::IsWindowVisible(hWnd) && ::IntersectRect(&overlap, &rect, &pSearch->rect))
            pSearch->popups.insert(pSearch->popups.begin(), hWnd);
        return TRUE;
    }, (LPARAM)&search);
    return search.popups;
}

BOOL SaveBitmapAsPng(HBITMAP hBitmap, LPCTSTR lpszPathName)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR nToken = 0;
    if (Gdiplus::GdiplusStartup(&nToken, &input, NULL) != Gdiplus::Ok)
        return FALSE;
    BOOL bSaved = FALSE;
    {
        // The inner block destroys the bitmap object before GdiplusShutdown, after which no GDI+
        // object may be used or destroyed.
        Gdiplus::Bitmap picture(hBitmap, NULL);
        bSaved = picture.Save(Widened(lpszPathName).c_str(), &kPngEncoder, NULL) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(nToken);
    return bSaved;
}

} // namespace

int RunDemo(CVornHostApp* pApp, const CString& strFolder)
{
    ::CreateDirectoryA(strFolder, NULL);
    // Each run starts the log afresh. The folder has to be created first, as fopen does not make
    // it.
    g_pLog = fopen(strFolder + "\\demo.log", "w");
    int nExitCode = DEMO_OK;
    {
        // The block ends the answerer's life before the log it writes to is closed.
        CBoxAnswerer boxes([](const CString& strCaption, const CString& strText) {
            Log("message box \"%s\" answered", (LPCTSTR)strCaption);
            Log("  %s", (LPCTSTR)strText);
        });
        nExitCode = CDemoSession(pApp, strFolder).Run();
    }
    Log("demo finished with exit code %d", nExitCode);
    if (g_pLog != NULL)
        fclose(g_pLog);
    // A later call to Log then does nothing instead of writing to a closed file.
    g_pLog = NULL;
    return nExitCode;
}

int ClipboardRowCount()
{
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
    // Without a buffer the call only reports the number of rows; no record is copied.
    int nCount = pClipBoard->LoadRowClipData(NULL, 0);
    if (pClipBoard->CanDelete())
        delete pClipBoard;
    return nCount;
}

CRadioTemplate* UnlimitedTemplate(CVornHostApp* pApp)
{
    POSITION pos = pApp->GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(pApp->GetNextDocTemplate(pos));
        // A capacity of -1 marks a model without a memory limit; the first such template is taken.
        if (pTemplate->GetModel().nCapacity == -1)
            return pTemplate;
    }
    return NULL;
}

BOOL SaveWindowPicture(HWND hWnd, LPCTSTR lpszPathName)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    HWND hWndRoot = ::GetAncestor(hWnd, GA_ROOT);
    // Searched with the window's own rectangle, before it grows below: a pop-up that overlaps only
    // the added area is not included.
    std::vector<HWND> popups = PopupsOver(hWndRoot, rect);
    // The picture takes in the whole of each pop-up (a drop-down list may
    // reach below the window); the main window fills in around them.
    for (HWND hWndPopup : popups)
    {
        RECT rectPopup;
        ::GetWindowRect(hWndPopup, &rectPopup);
        ::UnionRect(&rect, &rect, &rectPopup);
    }
    int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (cx <= 0 || cy <= 0)
        return FALSE;
    // The list ends up in copying order: the root window, then the window itself, then the
    // pop-ups, each drawn over those before it. A window that is its own root is entered once.
    std::vector<HWND> windows = popups;
    windows.insert(windows.begin(), hWnd);
    if (hWndRoot != hWnd)
        windows.insert(windows.begin(), hWndRoot);
    // RDW_UPDATENOW has the windows paint before the call returns, so the copies below find
    // finished pixels.
    for (HWND hWndShown : windows)
        ::RedrawWindow(hWndShown, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The windows' own DCs hold the pixels just drawn; the screen may not
    // show them yet (Wine hands drawn areas to the X server a little later).
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // Made to match the screen, not hMem: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    for (HWND hWndShown : windows)
        CopyWindowPixels(hMem, hWndShown, rect);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    // The bitmap is no longer selected into a DC at this point, as GDI+ requires of a bitmap
    // handle it is given.
    BOOL bSaved = SaveBitmapAsPng(hBitmap, lpszPathName);
    ::DeleteObject(hBitmap);
    return bSaved;
}

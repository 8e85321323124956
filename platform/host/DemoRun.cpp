/*
 * Drives the host application as a user would and records the outcome in a log, CSV files and a
 * bitmap. RunDemo opens the log, hooks message boxes for its own thread, then has CreateFromList
 * make a document for each template and saves it. Commands are sent to the list window's controls,
 * and PumpMessages runs between steps so that posted work is done before the next one. The log
 * handle and the hook handle are globals because the hook callback takes no context argument.
 */
#include "DemoRun.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "VornHostApp.h"

#include <stdarg.h>
#include <stdio.h>
#include <vector>

namespace {

// Control ids of the list window's form: the Modules list and Create.
const int IDC_LIST_MODULES = 1002;
const int IDC_LIST_CREATE = 1004;

// Open only while RunDemo runs; Log does nothing when it is NULL.
FILE* g_pLog = NULL;
HHOOK g_hBoxHook = NULL;

void Log(const char* pszFormat, ...)
{
    if (g_pLog == NULL)
        return;
    va_list args;
    va_start(args, pszFormat);
    vfprintf(g_pLog, pszFormat, args);
    va_end(args);
    fputc('\n', g_pLog);
    // Flushing after each line keeps what was logged on disk if the process dies in a later step.
    fflush(g_pLog);
}

// Posts the default button of every dialog box that becomes active, after
// logging its caption and text.
LRESULT CALLBACK AnswerBoxes(int nCode, WPARAM wParam, LPARAM lParam)
{
    // HCBT_ACTIVATE arrives when a window is about to be activated, and wParam is then its handle.
    if (nCode == HCBT_ACTIVATE)
    {
        HWND hWnd = (HWND)wParam;
        char szClass[16] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (strcmp(szClass, "#32770") == 0)
        {
            char szCaption[128] = "", szText[512] = "";
            ::GetWindowTextA(hWnd, szCaption, sizeof(szCaption));
            ::GetDlgItemTextA(hWnd, 0xFFFF, szText, sizeof(szText));
            Log("message box \"%s\" answered", szCaption);
            Log("  %s", szText);
            // The high word tells whether the dialog has a default button and the low word is its
            // id. Without one, IDOK is posted. The command is posted, not sent, so that the box
            // handles it in its own message loop after activation has finished.
            LRESULT nDefault = ::SendMessage(hWnd, DM_GETDEFID, 0, 0);
            WORD nId = HIWORD(nDefault) == DC_HASDEFID ? LOWORD(nDefault) : IDOK;
            ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
        }
    }
    return ::CallNextHookEx(g_hBoxHook, nCode, wParam, lParam);
}

void PumpMessages()
{
    MSG msg;
    // Returns as soon as the queue is empty; it does not wait for messages that come later.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Searches nested children too, which GetDlgItem would not do, since the form may lie several
// windows below the frame. Returns the first match, or NULL.
HWND FindDescendant(HWND hWndParent, int nId)
{
    struct Search { int nId; HWND hWnd; } search = { nId, NULL };
    ::EnumChildWindows(hWndParent, [](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        if (::GetDlgCtrlID(hWnd) != pSearch->nId)
            return TRUE;
        // Returning FALSE ends the enumeration, so a later window with the same id cannot replace
        // this one.
        pSearch->hWnd = hWnd;
        return FALSE;
    }, (LPARAM)&search);
    return search.hWnd;
}

void SendCommand(HWND hWndControl, WORD nCode)
{
    ::SendMessage(::GetParent(hWndControl), WM_COMMAND,
                  MAKEWPARAM(::GetDlgCtrlID(hWndControl), nCode), (LPARAM)hWndControl);
}

// Returns NULL for a template without documents. The cast relies on the template's documents being
// CRadioDoc objects.
CRadioDoc* LastDocument(CDocTemplate* pTemplate)
{
    CDocument* pLast = NULL;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != NULL)
        pLast = pTemplate->GetNextDoc(pos);
    return static_cast<CRadioDoc*>(pLast);
}

// Chooses the model in the list window's Modules list and presses Create, as
// a user would; returns the document that Create made, or NULL.
CRadioDoc* CreateFromList(HWND hWndList, CRadioTemplate* pTemplate)
{
    HWND hWndModules = FindDescendant(hWndList, IDC_LIST_MODULES);
    HWND hWndCreate = FindDescendant(hWndList, IDC_LIST_CREATE);
    CString strModel;
    pTemplate->GetDocString(strModel, CDocTemplate::fileNewName);
    if (hWndModules == NULL || hWndCreate == NULL)
        return NULL;
    // A start index of -1 searches the list from its beginning. The match covers the whole string,
    // so a model whose name merely begins with this text is not chosen.
    LRESULT nItem = ::SendMessageA(hWndModules, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)strModel);
    if (nItem == CB_ERR)
        return NULL;
    ::SendMessage(hWndModules, CB_SETCURSEL, (WPARAM)nItem, 0);
    // CB_SETCURSEL does not notify the parent, so the notification that a user's choice would
    // cause is sent by hand.
    SendCommand(hWndModules, CBN_SELCHANGE);
    // Create returns nothing to the caller, so success is seen by comparing the template's last
    // document before and after the click.
    CRadioDoc* pBefore = LastDocument(pTemplate);
    SendCommand(hWndCreate, BN_CLICKED);
    PumpMessages();
    CRadioDoc* pAfter = LastDocument(pTemplate);
    return pAfter != pBefore ? pAfter : NULL;
}

} // namespace

int RunDemo(CVornHostApp* pApp, const CString& strFolder)
{
    ::CreateDirectoryA(strFolder, NULL);
    g_pLog = fopen(strFolder + "\\demo.log", "w");
    // Limiting the hook to this thread leaves the dialogs of other threads and programs alone.
    g_hBoxHook = ::SetWindowsHookExA(WH_CBT, AnswerBoxes, NULL, ::GetCurrentThreadId());
    int nExitCode = 0;

    CMainFrame* pMainFrame = pApp->GetMainFrame();
    PumpMessages();
    CMDIChildWnd* pListFrame = pMainFrame->OpenTrekoraList();
    PumpMessages();
    if (pListFrame == NULL)
    {
        Log("the Trekora list window could not be opened from %s", (LPCTSTR)pMainFrame->m_strPluginPath);
        nExitCode = 2;
    }
    // The handle is kept because the frame object may be gone once its window closes; later checks
    // use the handle and not the object.
    HWND hWndList = pListFrame != NULL ? pListFrame->m_hWnd : NULL;

    POSITION pos = pApp->GetFirstDocTemplatePosition();
    while (hWndList != NULL && pos != NULL)
    {
        // GetNextDocTemplate moves pos on, so the continue below goes to the next template and
        // cannot repeat this one.
        CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(pApp->GetNextDocTemplate(pos));
        const RadioModel& model = pTemplate->GetModel();
        CRadioDoc* pDoc = CreateFromList(hWndList, pTemplate);
        if (pDoc == NULL)
        {
            Log("%s: Create made no document", model.pszName);
            nExitCode = 3;
            continue;
        }
        CString strPath = strFolder + "\\" + model.pszDocName + ".csv";
        // A later failure replaces an earlier code here: 3 for one model followed by 4 for another
        // ends as 4. The remaining models are still tried.
        if (!pDoc->OnSaveDocument(strPath))
            nExitCode = 4;
        Log("%s: %d channels saved", model.pszName, (int)pDoc->GetMemories().size());
        Log("  %s", (LPCTSTR)strPath);
    }

    // Create may have left a document window in front. The list is brought forward only if its
    // window still exists.
    if (pListFrame != NULL && ::IsWindow(hWndList))
        pMainFrame->MDIActivate(pListFrame);
    ::SendMessage(pMainFrame->m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    PumpMessages();
    CString strShot = strFolder + "\\VornHost.bmp";
    // A failed screenshot sets 5 only when no earlier step has failed.
    if (!SaveWindowScreenshot(pMainFrame->m_hWnd, strShot))
        nExitCode = nExitCode != 0 ? nExitCode : 5;
    Log("screenshot %s", (LPCTSTR)strShot);

    ::UnhookWindowsHookEx(g_hBoxHook);
    g_hBoxHook = NULL;
    Log("demo finished with exit code %d", nExitCode);
    fclose(g_pLog);
    g_pLog = NULL;
    return nExitCode;
}

BOOL SaveWindowScreenshot(HWND hWnd, LPCTSTR lpszPathName)
{
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    // GetWindowRect includes caption and borders, which matches the window DC used below, whose
    // origin is the window's top left corner.
    int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (cx <= 0 || cy <= 0)
        return FALSE;

    // The window's own DC reads the pixels just drawn; the screen may not show
    // them yet (Wine hands drawn areas to the X server a little later).
    HDC hWindow = ::GetWindowDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hWindow);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindow, cx, cy);
    // The bitmap is selected only for the BitBlt, because GetDIBits requires that it not be
    // selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hWindow, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);

    // A positive height asks for the rows bottom-up, the usual order in a BMP file, so the buffer
    // can be written as it is.
    BITMAPINFOHEADER info = { sizeof(info), cx, cy, 1, 24, BI_RGB };
    // Rows are padded to a multiple of 4 bytes: for cx = 5, 15 + 3 = 18 is rounded down to 16.
    int nStride = (cx * 3 + 3) & ~3;
    std::vector<BYTE> pixels((size_t)nStride * cy);
    ::GetDIBits(hMem, hBitmap, 0, (UINT)cy, pixels.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(hWnd, hWindow);

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;   // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + (DWORD)pixels.size();
    FILE* pFile = fopen(lpszPathName, "wb");
    if (pFile == NULL)
        return FALSE;
    bool bWritten = fwrite(&file, sizeof(file), 1, pFile) == 1 && fwrite(&info, sizeof(info), 1, pFile) == 1
        && fwrite(pixels.data(), 1, pixels.size(), pFile) == pixels.size();
    // fclose comes first so that the file is closed even after a failed write. Its result counts
    // because buffered data may fail to reach the disk only then.
    return fclose(pFile) == 0 && bWritten;
}

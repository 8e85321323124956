#include "DemoRun.h"
#include "ClipBoard.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "VornHostApp.h"

#include <gdiplus.h>
#include <stdarg.h>
#include <stdio.h>
#include <vector>

namespace {

// Control ids of the list window's form: the Modules list, Create and the
// "Selected bands" list.
const int IDC_LIST_MODULES = 1002;
const int IDC_LIST_CREATE = 1004;
const int IDC_LIST_BANDS = 1007;

// Enough to show the filter at work and leave most bands checked.
const int kBandsToUncheck = 2;

const char* const kListPicture = "TrekoraList.png";
const char* const kRadioPicture = "RadioDocument.png";
const char* const kPastedSuffix = "-pasted.csv";

// GDI+'s built-in PNG encoder.
const CLSID kPngEncoder = { 0x557CF406, 0x1A04, 0x11D3, { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };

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
    fflush(g_pLog);
}

// Posts the default button of every dialog box that becomes active, after
// logging its caption and text.
LRESULT CALLBACK AnswerBoxes(int nCode, WPARAM wParam, LPARAM lParam)
{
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
            AnswerWithDefaultButton(hWnd);
        }
    }
    return ::CallNextHookEx(g_hBoxHook, nCode, wParam, lParam);
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

HWND FindDescendant(HWND hWndParent, int nId)
{
    struct Search { int nId; HWND hWnd; } search = { nId, NULL };
    ::EnumChildWindows(hWndParent, [](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        if (::GetDlgCtrlID(hWnd) != pSearch->nId)
            return TRUE;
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

CFrameWnd* FrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? pDoc->GetNextView(pos)->GetParentFrame() : NULL;
}

CString ModelName(CDocTemplate* pTemplate)
{
    CString strModel;
    pTemplate->GetDocString(strModel, CDocTemplate::fileNewName);
    return strModel;
}

// Chooses the model in the list window's Modules list and presses Create, as
// a user would; returns the document that Create made, or NULL.
CRadioDoc* CreateFromList(HWND hWndList, CRadioTemplate* pTemplate)
{
    HWND hWndModules = FindDescendant(hWndList, IDC_LIST_MODULES);
    HWND hWndCreate = FindDescendant(hWndList, IDC_LIST_CREATE);
    if (hWndModules == NULL || hWndCreate == NULL)
        return NULL;
    LRESULT nItem = ::SendMessageA(hWndModules, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                   (LPARAM)(LPCTSTR)ModelName(pTemplate));
    if (nItem == CB_ERR)
        return NULL;
    ::SendMessage(hWndModules, CB_SETCURSEL, (WPARAM)nItem, 0);
    SendCommand(hWndModules, CBN_SELCHANGE);
    CRadioDoc* pBefore = LastDocument(pTemplate);
    SendCommand(hWndCreate, BN_CLICKED);
    PumpMessages();
    CRadioDoc* pAfter = LastDocument(pTemplate);
    return pAfter != pBefore ? pAfter : NULL;
}

// The "Selected bands" list's drop-down list box, once it is open.
HWND OpenBandList(HWND hWndBands)
{
    ::SendMessage(hWndBands, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    COMBOBOXINFO info = { sizeof(info) };
    if (!::GetComboBoxInfo(hWndBands, &info) || !::IsWindowVisible(info.hwndList))
        return NULL;
    return info.hwndList;
}

// Clicks the middle of an item of the open list, as the mouse would.
void ClickListItem(HWND hWndDropList, int nItem)
{
    RECT rect = {};
    ::SendMessage(hWndDropList, LB_GETITEMRECT, (WPARAM)nItem, (LPARAM)&rect);
    LPARAM lPoint = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessage(hWndDropList, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessage(hWndDropList, WM_LBUTTONUP, 0, lPoint);
    PumpMessages();
}

CString ItemText(HWND hWndCombo, int nItem)
{
    CString strText;
    int nLength = (int)::SendMessage(hWndCombo, CB_GETLBTEXTLEN, (WPARAM)nItem, 0);
    if (nLength > 0)
    {
        ::SendMessageA(hWndCombo, CB_GETLBTEXT, (WPARAM)nItem, (LPARAM)strText.GetBuffer(nLength));
        strText.ReleaseBuffer(nLength);
    }
    return strText;
}

// Opens "Selected bands" and clicks the first bands to clear their checks;
// the list stays open. Returns the bands unchecked, joined by commas, or an
// empty text when a click did not clear a check.
CString UncheckBands(HWND hWndList, HWND& hWndBands)
{
    hWndBands = FindDescendant(hWndList, IDC_LIST_BANDS);
    HWND hWndDropList = hWndBands != NULL ? OpenBandList(hWndBands) : NULL;
    if (hWndDropList == NULL || ::SendMessage(hWndBands, CB_GETCOUNT, 0, 0) <= kBandsToUncheck)
        return "";
    CString strBands;
    for (int i = 0; i < kBandsToUncheck; ++i)
    {
        ClickListItem(hWndDropList, i);
        if (::SendMessage(hWndBands, CB_GETITEMDATA, (WPARAM)i, 0) != 0)
            return "";
        strBands += (i > 0 ? ", " : "") + ItemText(hWndBands, i);
    }
    return strBands;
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
    CDemoSession(CVornHostApp* pApp, const CString& strFolder)
        : m_pApp(pApp), m_pMainFrame(pApp->GetMainFrame()), m_strFolder(strFolder),
          m_pListFrame(NULL), m_nExitCode(DEMO_OK)
    {
    }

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
        if (m_nExitCode == DEMO_OK)
            m_nExitCode = step;
    }

    CString PathOf(const CString& strName) const { return m_strFolder + "\\" + strName; }

    void Activate(CFrameWnd* pFrame)
    {
        m_pMainFrame->MDIActivate(pFrame);
        PumpMessages();
    }

    void SaveDocument(CRadioDoc* pDoc, const CString& strName, const CString& strWhat)
    {
        CString strPath = PathOf(strName);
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
            CRadioTemplate* pTemplate = static_cast<CRadioTemplate*>(m_pApp->GetNextDocTemplate(pos));
            const RadioModel& model = pTemplate->GetModel();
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
        CString strBands = UncheckBands(m_pListFrame->m_hWnd, hWndBands);
        if (strBands.IsEmpty())
            Fail(DEMO_UNCHECK_BANDS, "unchecking bands in \"Selected bands\"");
        else
            Log("unchecked the bands %s", (LPCTSTR)strBands);
        Picture(m_pListFrame, kListPicture, "the list window");
        if (hWndBands != NULL)
            ::SendMessage(hWndBands, CB_SHOWDROPDOWN, FALSE, 0);
        PumpMessages();
    }

    void CopyAndPaste()
    {
        Activate(m_pListFrame);
        EmptyTheClipboard(m_pMainFrame->m_hWnd);
        m_pMainFrame->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        int nCopied = ClipboardRowCount();
        if (nCopied <= 0)
        {
            Fail(DEMO_COPY, "Copy put no rows on the clipboard");
            return;
        }
        Log("Copy: %d visible rows on the clipboard", nCopied);

        CRadioTemplate* pTemplate = UnlimitedTemplate(m_pApp);
        CRadioDoc* pDoc = pTemplate != NULL ? static_cast<CRadioDoc*>(pTemplate->OpenDocumentFile(NULL, TRUE)) : NULL;
        CFrameWnd* pFrame = pDoc != NULL ? FrameOf(pDoc) : NULL;
        if (pFrame == NULL)
        {
            Fail(DEMO_PASTE, "no radio document to paste into");
            return;
        }
        Activate(pFrame);
        m_pMainFrame->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        PumpMessages();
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
    HDC hWindow = ::GetWindowDC(hWnd);
    ::BitBlt(hDC, rect.left - rectPicture.left, rect.top - rectPicture.top, rect.right - rect.left,
             rect.bottom - rect.top, hWindow, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, hWindow);
}

// This thread's visible top-level windows other than hWndRoot's own that
// overlap the rectangle, bottom one first.
std::vector<HWND> PopupsOver(HWND hWndRoot, const RECT& rectPicture)
{
    struct Search { HWND hWndRoot; RECT rect; std::vector<HWND> popups; } search = { hWndRoot, rectPicture, {} };
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        Search* pSearch = (Search*)lParam;
        RECT rect, overlap;
        ::GetWindowRect(hWnd, &rect);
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
        Gdiplus::Bitmap picture(hBitmap, NULL);
        std::vector<WCHAR> path((size_t)::MultiByteToWideChar(CP_ACP, 0, lpszPathName, -1, NULL, 0));
        ::MultiByteToWideChar(CP_ACP, 0, lpszPathName, -1, path.data(), (int)path.size());
        bSaved = picture.Save(path.data(), &kPngEncoder, NULL) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(nToken);
    return bSaved;
}

} // namespace

int RunDemo(CVornHostApp* pApp, const CString& strFolder)
{
    ::CreateDirectoryA(strFolder, NULL);
    g_pLog = fopen(strFolder + "\\demo.log", "w");
    g_hBoxHook = ::SetWindowsHookExA(WH_CBT, AnswerBoxes, NULL, ::GetCurrentThreadId());
    int nExitCode = CDemoSession(pApp, strFolder).Run();
    ::UnhookWindowsHookEx(g_hBoxHook);
    g_hBoxHook = NULL;
    Log("demo finished with exit code %d", nExitCode);
    if (g_pLog != NULL)
        fclose(g_pLog);
    g_pLog = NULL;
    return nExitCode;
}

CRadioDoc* LastDocument(CDocTemplate* pTemplate)
{
    CDocument* pLast = NULL;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != NULL)
        pLast = pTemplate->GetNextDoc(pos);
    return static_cast<CRadioDoc*>(pLast);
}

int ClipboardRowCount()
{
    CClipBoard* pClipBoard = CClipBoard::CreateInstance();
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
        if (pTemplate->GetModel().nCapacity == -1)
            return pTemplate;
    }
    return NULL;
}

void AnswerWithDefaultButton(HWND hWndDialog)
{
    ::PostMessage(hWndDialog, WM_KEYDOWN, VK_RETURN, 0);
}

BOOL SaveWindowPicture(HWND hWnd, LPCTSTR lpszPathName)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    HWND hWndRoot = ::GetAncestor(hWnd, GA_ROOT);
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
    std::vector<HWND> windows = popups;
    windows.insert(windows.begin(), hWnd);
    if (hWndRoot != hWnd)
        windows.insert(windows.begin(), hWndRoot);
    for (HWND hWndShown : windows)
        ::RedrawWindow(hWndShown, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The windows' own DCs hold the pixels just drawn; the screen may not
    // show them yet (Wine hands drawn areas to the X server a little later).
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    for (HWND hWndShown : windows)
        CopyWindowPixels(hMem, hWndShown, rect);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    BOOL bSaved = SaveBitmapAsPng(hBitmap, lpszPathName);
    ::DeleteObject(hBitmap);
    return bSaved;
}

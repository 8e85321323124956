// Texts that the host shows in fixed places are shown whole in the fonts of
// this machine: the model names in File New's chooser and the captions of
// a radio document's columns.
#include "HostTestSupport.h"

#include <commctrl.h>
#include <string>
#include <vector>

namespace {

struct ShownText
{
    std::string strText;
    int nNeeded;        // pixels the text takes in its control's font
    int nRoom;          // pixels the control gives it
};

int TextWidth(HWND hWnd, const std::string& strText)
{
    HDC hDC = ::GetDC(hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)::SendMessage(hWnd, WM_GETFONT, 0, 0));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText.c_str(), (int)strText.size(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hWnd, hDC);
    return size.cx;
}

std::vector<ShownText> g_chooserTexts;
HHOOK g_hHook = NULL;

// Measures the chooser's items once it is up, then cancels it.
LRESULT CALLBACK MeasureChooser(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_ACTIVATE)
    {
        HWND hDlg = (HWND)wParam;
        HWND hList = ::GetDlgItem(hDlg, AFX_IDC_LISTBOX);
        RECT client = {};
        ::GetClientRect(hList, &client);
        int nItems = hList != NULL ? (int)::SendMessage(hList, LB_GETCOUNT, 0, 0) : 0;
        for (int i = 0; i < nItems; ++i)
        {
            char szText[128] = "";
            ::SendMessageA(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)szText);
            // A list box draws its items two pixels in from the left.
            g_chooserTexts.push_back({ szText, TextWidth(hList, szText) + 2, (int)client.right });
        }
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    }
    return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

TEST(HostTextsFit, FileNewShowsEveryModelNameWhole)
{
    g_hHook = ::SetWindowsHookExA(WH_CBT, MeasureChooser, NULL, ::GetCurrentThreadId());
    theApp.OnFileNew();
    ::UnhookWindowsHookEx(g_hHook);
    ASSERT_EQ((size_t)GetRadioModelCount(), g_chooserTexts.size());
    for (const ShownText& text : g_chooserTexts)
        EXPECT_LE(text.nNeeded, text.nRoom) << text.strText;
}

TEST(HostTextsFit, RadioDocumentShowsEveryColumnCaptionWhole)
{
    CRadioDoc* pDoc = NewRadioDocument(0);
    ASSERT_NE(nullptr, pDoc);
    HWND hHeader = (HWND)::SendMessage(ViewOf(pDoc)->GetListWindow(), LVM_GETHEADER, 0, 0);
    // The header leaves this margin on either side of a caption.
    int nMargin = (int)::SendMessage(hHeader, HDM_GETBITMAPMARGIN, 0, 0);
    int nColumns = (int)::SendMessage(hHeader, HDM_GETITEMCOUNT, 0, 0);
    ASSERT_GT(nColumns, 0);
    for (int i = 0; i < nColumns; ++i)
    {
        char szText[64] = "";
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        ::SendMessageA(hHeader, HDM_GETITEMA, (WPARAM)i, (LPARAM)&item);
        RECT rect = {};
        ::SendMessage(hHeader, HDM_GETITEMRECT, (WPARAM)i, (LPARAM)&rect);
        EXPECT_LE(TextWidth(hHeader, szText) + 2 * nMargin, (int)(rect.right - rect.left)) << szText;
    }
    CloseDocument(pDoc);
}

} // namespace

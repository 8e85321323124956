/*
 * Runs combo box tests against real windows inside an MFC application that is started once for the
 * test program. A dialog built from an in-memory template serves as the shared host; its
 * WindowProc and message map record what the child controls send, and the tests read those
 * records. SetUp empties the records and puts the focus on the host's button, a test creates its
 * combo boxes in the host, and TearDown destroys them again. Helper objects photograph the screen
 * or change the list separator and keyboard state for as long as they live.
 */
#include "ComboTestSupport.h"

#include <cstdio>

namespace {

// MFC expects one application object to exist before AfxWinInit runs; being global, it is
// constructed before main.
CWinApp theApp;

class CMfcEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(AfxWinInit(GetModuleHandle(NULL), NULL, GetCommandLineA(), SW_SHOW));
    }
};

// Registered during static initialisation, so that SetUp runs before the first test. GoogleTest
// owns the object and deletes it; the variable exists only to make the call happen.
const ::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CMfcEnvironment);

// The registered messages under their names, independent of the header.
const UINT s_nItemAdded = RegisterWindowMessageA("WM_ACB_ITEMADDED");
const UINT s_nItemDeleted = RegisterWindowMessageA("WM_ACB_ITEMDELETED");

// A dialog template in memory, built as DLGTEMPLATE and DLGITEMTEMPLATE
// records: WORD-aligned fields, DWORD-aligned items.
class CTemplateWriter
{
public:
    // Fields must be written in exactly this order, and nItems must equal the number of Item calls
    // that follow. DS_SETFONT is forced because the point size and font name are read only when it
    // is set.
    void Dialog(DWORD dwStyle, short cx, short cy, WORD nItems, const wchar_t* pszFont, WORD nPointSize)
    {
        Dword(dwStyle | DS_SETFONT);
        Dword(0);
        Word(nItems);
        Rect(0, 0, cx, cy);
        Word(0);                // no menu
        Word(0);                // the standard dialog class
        Text(L"Combo host");
        Word(nPointSize);
        Text(pszFont);
    }
    void Item(DWORD dwStyle, short x, short y, short cx, short cy, WORD nID, WORD nClassAtom, const wchar_t* pszText)
    {
        // An even count of WORDs is a DWORD boundary. CreateHost's dialog part takes 11 WORDs up
        // to the class, 11 for the title, 1 for the point size and 14 for the font name: 37, so
        // one zero is added.
        while (m_words.size() % 2 != 0)
            Word(0);
        Dword(dwStyle | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Rect(x, y, cx, cy);
        Word(nID);
        // 0xFFFF announces that the class is given as an atom and not as a string.
        Word(0xFFFF);
        Word(nClassAtom);
        Text(pszText);
        Word(0);                // no creation data
    }
    // Points into m_words, so it is valid only while the writer lives and nothing more is written.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    // The low word goes first, as a little-endian DWORD lies in memory.
    void Dword(DWORD dw) { Word(LOWORD(dw)); Word(HIWORD(dw)); }
    void Rect(short x, short y, short cx, short cy) { Word(x); Word(y); Word(cx); Word(cy); }
    // Testing after the write copies the terminator too; an empty text becomes a single zero WORD.
    void Text(const wchar_t* psz) { do Word(*psz); while (*psz++ != 0); }

    std::vector<WORD> m_words;
};

const WORD kButtonAtom = 0x0080;
const WORD kComboAtom = 0x0085;

}  // namespace

// CBS_HASSTRINGS makes the owner-drawn box keep its texts, which ItemTexts reads back. With
// CBS_SORT an added item's index follows the sort order, not the order of insertion.
const DWORD ComboTest::kBandListStyle =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
const DWORD ComboTest::kEditListStyle =
    CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

BOOL CComboHostWnd::CreateHost(DWORD dwVisible, DWORD nBoundStyle)
{
    CTemplateWriter writer;
    // The item count has to agree with the Item calls below. Sizes are dialog units, which scale
    // with the font.
    writer.Dialog(WS_POPUP | dwVisible, 250, 160, nBoundStyle != 0 ? 2 : 1, L"MS Sans Serif", 8);
    writer.Item(BS_PUSHBUTTON | WS_TABSTOP, 170, 130, 60, 14, kButtonId, kButtonAtom, L"Select All");
    if (nBoundStyle != 0)
        writer.Item(nBoundStyle, 130, 10, 100, 90, kBoundId, kComboAtom, L"");
    return CreateDlgIndirect(writer.Get(), NULL, NULL);
}

// 1008 is ComboTest::kComboId, the id CreateCombo uses by default. A combo box with another id
// shows up in m_messages but not in m_closeUps.
BEGIN_MESSAGE_MAP(CComboHostWnd, CWnd)
    ON_CONTROL(CBN_CLOSEUP, 1008, OnCloseUp)
    ON_CONTROL(CCBN_CLOSEUP, 1008, OnCheckCloseUp)
END_MESSAGE_MAP()

void CComboHostWnd::OnCloseUp()
{
    m_closeUps.push_back(CBN_CLOSEUP);
}

void CComboHostWnd::OnCheckCloseUp()
{
    m_closeUps.push_back(CCBN_CLOSEUP);
}

// Records first and then passes every message on, so the message map still runs.
LRESULT CComboHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        m_messages.push_back({ message, wParam, std::string() });
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && m_pWatched != NULL
        && (HWND)lParam == m_pWatched->GetSafeHwnd()) {
        // Read while the notification is being handled, so a test sees the states that a parent
        // would find at that moment and not the final ones.
        CByteArray states;
        m_pWatched->GetCheckStates(states);
        m_statesAtSelChange.push_back(std::vector<int>(states.GetData(), states.GetData() + states.GetSize()));
    }
    else if (message == s_nItemAdded || message == s_nItemDeleted)
        m_messages.push_back({ message, wParam, std::string((LPCSTR)lParam) });
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<UINT> CComboHostWnd::NotificationsFrom(UINT nID) const
{
    std::vector<UINT> codes;
    for (const CHostMessage& msg : m_messages) {
        // WM_COMMAND carries the control's id in the low word of wParam and the notification code
        // in the high word.
        if (msg.nMsg == WM_COMMAND && LOWORD(msg.wParam) == nID)
            codes.push_back(HIWORD(msg.wParam));
    }
    return codes;
}

std::vector<CHostMessage> CComboHostWnd::Registered() const
{
    std::vector<CHostMessage> registered;
    for (const CHostMessage& msg : m_messages) {
        // WindowProc stores nothing but WM_COMMAND and the two registered messages, so whatever is
        // not WM_COMMAND is one of those two.
        if (msg.nMsg != WM_COMMAND)
            registered.push_back(msg);
    }
    return registered;
}

CScreenShot::CScreenShot(const RECT& rectScreen)
    : m_nWidth(rectScreen.right - rectScreen.left), m_nHeight(rectScreen.bottom - rectScreen.top)
{
    HDC hdcScreen = ::GetDC(NULL);
    HDC hdcMem = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, m_nWidth, m_nHeight);
    // The old bitmap is selected back before GetDIBits, which requires that the bitmap it reads is
    // not selected into a device context.
    HGDIOBJ hOld = ::SelectObject(hdcMem, hBitmap);
    ::BitBlt(hdcMem, 0, 0, m_nWidth, m_nHeight, hdcScreen, rectScreen.left, rectScreen.top, SRCCOPY);
    ::SelectObject(hdcMem, hOld);
    // The negative height asks for the top row first, which lets At index by y * width + x. Rows
    // of 32-bit pixels need no padding.
    BITMAPINFOHEADER bih = { sizeof bih, m_nWidth, -m_nHeight, 1, 32, BI_RGB };
    std::vector<DWORD> bits(m_nWidth * m_nHeight);
    ::GetDIBits(hdcMem, hBitmap, 0, m_nHeight, bits.data(), (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    // A DIB pixel holds red where a COLORREF holds blue, so the two are swapped: 0x00FF8000
    // becomes RGB(0xFF, 0x80, 0x00).
    for (DWORD bgr : bits)
        m_pixels.push_back(RGB(GetBValue(bgr), GetGValue(bgr), GetRValue(bgr)));
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(NULL, hdcScreen);
}

void CScreenShot::Save(const char* pszFile) const
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives (15 + 3) & ~3 = 16. The
    // padding stays zero from the vector's construction.
    const int nStride = (m_nWidth * 3 + 3) & ~3;
    BITMAPINFOHEADER bih = { sizeof bih, m_nWidth, m_nHeight, 1, 24, BI_RGB };
    BITMAPFILEHEADER bfh = { 0x4D42, DWORD(sizeof bfh + sizeof bih + nStride * m_nHeight), 0, 0, sizeof bfh + sizeof bih };
    std::vector<BYTE> row(nStride);
    FILE* pFile = fopen(pszFile, "wb");
    // A failed ASSERT returns from the function, which is why Save has to return void.
    ASSERT_NE(pFile, nullptr) << pszFile;
    fwrite(&bfh, sizeof bfh, 1, pFile);
    fwrite(&bih, sizeof bih, 1, pFile);
    for (int y = m_nHeight - 1; y >= 0; --y) {       // bottom-up
        for (int x = 0; x < m_nWidth; ++x) {
            // BMP stores the bytes of a pixel as blue, green, red.
            row[3 * x] = GetBValue(At(x, y));
            row[3 * x + 1] = GetGValue(At(x, y));
            row[3 * x + 2] = GetRValue(At(x, y));
        }
        fwrite(row.data(), row.size(), 1, pFile);
    }
    fclose(pFile);
}

// Changes the user's locale setting and not just this process's view of it, so the destructor must
// run to put the old separator back. A comma stands in when the old one cannot be read.
CListSeparatorOverride::CListSeparatorOverride(LPCTSTR lpszSeparator)
{
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, m_szSaved, sizeof m_szSaved) == 0)
        lstrcpyA(m_szSaved, ",");
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, lpszSeparator));
}

CListSeparatorOverride::~CListSeparatorOverride()
{
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST, m_szSaved);
}

CKeysHeld::CKeysHeld(std::initializer_list<int> keys)
{
    GetKeyboardState(m_saved);
    // Works on a copy, since m_saved has to keep the untouched state for the destructor.
    BYTE state[256];
    memcpy(state, m_saved, sizeof state);
    for (int nKey : keys)
        state[nKey] |= 0x80;
    SetKeyboardState(state);
}

// Puts back the whole table, so key changes made while the object lived are lost as well; nested
// objects must end in reverse order.
CKeysHeld::~CKeysHeld()
{
    SetKeyboardState(m_saved);
}

// One host for the whole program: hiding or destroying an active window
// makes Wine wait for a window manager that Xvfb does not have.
CComboHostWnd& ComboTest::SharedHost()
{
    static CComboHostWnd* s_pHost = NULL;
    if (s_pHost == NULL) {
        // Created once and not deleted, so the window outlives every test. It has no bound combo
        // box, since the style passed is 0.
        s_pHost = new CComboHostWnd;
        EXPECT_TRUE(s_pHost->CreateHost(WS_VISIBLE, 0));
        s_pHost->SetWindowPos(NULL, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        s_pHost->SetForegroundWindow();
        PumpMessages();
    }
    return *s_pHost;
}

ComboTest::ComboTest() : m_host(SharedHost())
{
}

void ComboTest::SetUp()
{
    m_host.SetForegroundWindow();
    m_host.GetDlgItem(CComboHostWnd::kButtonId)->SetFocus();
    // Emptied after the focus change, so that messages caused by it do not count towards the test.
    m_host.m_messages.clear();
    m_host.m_closeUps.clear();
    m_host.m_statesAtSelChange.clear();
}

// The controls of a test go with it; the button stays.
void ComboTest::TearDown()
{
    HWND hWndChild = ::GetWindow(m_host.GetSafeHwnd(), GW_CHILD);
    while (hWndChild != NULL) {
        // The next sibling is fetched first, because a destroyed window can no longer be asked for
        // it.
        HWND hWndNext = ::GetWindow(hWndChild, GW_HWNDNEXT);
        if (::GetDlgCtrlID(hWndChild) != CComboHostWnd::kButtonId)
            ::DestroyWindow(hWndChild);
        hWndChild = hWndNext;
    }
    // Handles what is still queued now, so that it does not reach the next test's records.
    PumpMessages();
}

void ComboTest::CreateCombo(CEditableComboBox& combo, DWORD dwStyle, UINT nID)
{
    // For a combo box with a drop-down, the height given here includes the opened list. A failed
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(combo.Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 200), &m_host, nID));
}

std::vector<std::string> ComboTest::ItemTexts(const CComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString str;
        combo.GetLBText(i, str);
        texts.push_back((LPCSTR)str);
    }
    return texts;
}

std::vector<int> ComboTest::ItemChecks(const CComboBox& combo)
{
    std::vector<int> checks;
    // Any item data other than 0 counts as checked and is reported as 1.
    for (int i = 0; i < combo.GetCount(); ++i)
        checks.push_back(combo.GetItemData(i) != 0 ? 1 : 0);
    return checks;
}

std::string ComboTest::WindowTextOf(HWND hWnd)
{
    char szText[512] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

void ComboTest::PumpMessages()
{
    user_input::DispatchPending();
}

HWND ComboTest::DropDown(CComboBox& combo)
{
    combo.ShowDropDown(TRUE);
    HWND hWndList = DropListOf(combo);
    ::UpdateWindow(hWndList);
    PumpMessages();
    return hWndList;
}

void ComboTest::PointAtItem(HWND hWndList, int nIndex)
{
    // Item rectangles and mouse positions both use the list's client coordinates, so the centre
    // needs no conversion: { 0, 16, 100, 32 } gives (50, 24). The messages are sent, not posted,
    // and have taken effect on return.
    RECT rect = {};
    ::SendMessage(hWndList, LB_GETITEMRECT, nIndex, (LPARAM)&rect);
    ::SendMessage(hWndList, WM_MOUSEMOVE, 0, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    ::SendMessage(hWndList, LB_SETCURSEL, nIndex, 0);
}

HWND ComboTest::DropListOf(const CComboBox& combo)
{
    // The size must be filled in for the call to succeed; the other fields start at zero, so a
    // failure returns NULL. The list is not a child of the combo box, so GetDlgItem would not find
    // it.
    COMBOBOXINFO info = { sizeof info };
    ::GetComboBoxInfo(combo.GetSafeHwnd(), &info);
    return info.hwndList;
}

HWND ComboTest::EditOf(const CComboBox& combo)
{
    // 1001 is the id Windows gives the edit child of a combo box; without such a child the result
    // is NULL.
    return ::GetDlgItem(combo.GetSafeHwnd(), 1001);
}

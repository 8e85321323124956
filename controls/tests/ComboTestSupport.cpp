#include "ComboTestSupport.h"

namespace {

CWinApp theApp;

class CMfcEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(AfxWinInit(GetModuleHandle(NULL), NULL, GetCommandLineA(), SW_SHOW));
    }
};

const ::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CMfcEnvironment);

const UINT s_nItemAdded = RegisterWindowMessageA("WM_ACB_ITEMADDED");
const UINT s_nItemDeleted = RegisterWindowMessageA("WM_ACB_ITEMDELETED");

}  // namespace

const DWORD ComboTest::kBandListStyle =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

LRESULT CComboHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        m_messages.push_back({ message, wParam, CString() });
    else if (message == s_nItemAdded || message == s_nItemDeleted)
        m_messages.push_back({ message, wParam, CString((LPCSTR)lParam) });
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<UINT> CComboHostWnd::NotificationsFrom(UINT nID) const
{
    std::vector<UINT> codes;
    for (const CHostMessage& msg : m_messages) {
        if (msg.nMsg == WM_COMMAND && LOWORD(msg.wParam) == nID)
            codes.push_back(HIWORD(msg.wParam));
    }
    return codes;
}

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

void ComboTest::SetUp()
{
    // Shown without activation: Wine then waits for no window manager when
    // the window goes away.
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "Combo host",
                                WS_POPUP, 20, 20, 400, 300, NULL, NULL));
    m_host.ShowWindow(SW_SHOWNOACTIVATE);
}

void ComboTest::TearDown()
{
    m_host.DestroyWindow();
}

void ComboTest::CreateCombo(CEditableComboBox& combo, DWORD dwStyle)
{
    ASSERT_TRUE(combo.Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 200), &m_host, kComboId));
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
    for (int i = 0; i < combo.GetCount(); ++i)
        checks.push_back(combo.GetItemData(i) != 0 ? 1 : 0);
    return checks;
}

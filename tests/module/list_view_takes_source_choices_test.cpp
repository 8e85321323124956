// The user picks the name and comment columns in the view's source lists:
// each close-up of a list takes its choice, and the choices are kept.
#include "TestHost.h"
#include "HelperComponents.h"

#include <gtest/gtest.h>

namespace {

const char kSection[] = "TrekoraConverter";
const char kUnset[] = "<unset>";
const char kSettingsKey[] = "Software\\Vorn\\Settings\\TrekoraConverter";
const char* const kSources[] = { "Callsign", "City", "State", "Region", "Repeater Notes", "Sponsor" };

class SourceChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSettings.DeleteKey();
        ASSERT_EQ(m_settings.CreateInstance(__uuidof(SettingsHelper), NULL, CLSCTX_INPROC_SERVER), S_OK);
        m_pFrame = OpenListFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pView = ListView(m_pFrame);
        for (UINT nId : { IDC_NAME_SOURCE, IDC_COMMENT_SOURCE })
            for (const char* pszSource : kSources)
                ::SendMessage(List(nId), CB_ADDSTRING, 0, (LPARAM)pszSource);
    }

    HWND List(UINT nId) { return ::GetDlgItem(m_pView->GetSafeHwnd(), nId); }

    // Picks an item (-1 none) while the list is closed, then drops the list
    // down and closes it again, which is when the choice counts.
    void Choose(UINT nId, int nItem)
    {
        ::SendMessage(List(nId), CB_SETCURSEL, nItem, 0);
        ::SendMessage(List(nId), CB_SHOWDROPDOWN, TRUE, 0);
        ::SendMessage(List(nId), CB_SHOWDROPDOWN, FALSE, 0);
    }

    std::string Stored(const char* lpszKey)
    {
        return (const char*)m_settings->GetSetting(kSection, lpszKey, kUnset);
    }

    CSavedRegistryKey m_savedSettings{ HKEY_CURRENT_USER, kSettingsKey };
    CMessageBoxAnswerer m_boxes;
    ISettingsHelperPtr m_settings;
    CTrekoraFrame* m_pFrame = nullptr;
    CDBReaderView* m_pView = nullptr;
};

TEST_F(SourceChoice, EachListsCloseUpTakesItsOwnChoice)
{
    ::SendMessage(List(IDC_NAME_SOURCE), CB_SETCURSEL, 5, 0);   // not yet a choice
    EXPECT_EQ(m_pView->m_strNameSource, "Callsign");
    EXPECT_FALSE(m_pView->m_bNameChanged);

    Choose(IDC_NAME_SOURCE, 1);
    EXPECT_EQ(m_pView->m_strNameSource, "City");
    EXPECT_TRUE(m_pView->m_bNameChanged);
    EXPECT_EQ(m_pView->m_strCommentSource, "Repeater Notes");
    EXPECT_FALSE(m_pView->m_bCommentChanged);

    Choose(IDC_COMMENT_SOURCE, 5);
    EXPECT_EQ(m_pView->m_strCommentSource, "Sponsor");
    EXPECT_TRUE(m_pView->m_bCommentChanged);
    EXPECT_EQ(m_pView->m_strNameSource, "City");

    CloseFrame(m_pFrame);
    EXPECT_EQ(Stored("Name"), "City");
    EXPECT_EQ(Stored("Comment"), "Sponsor");
}

TEST_F(SourceChoice, ACloseUpThatKeepsTheSourceStillCounts)
{
    Choose(IDC_NAME_SOURCE, 0);
    EXPECT_EQ(m_pView->m_strNameSource, "Callsign");
    EXPECT_TRUE(m_pView->m_bNameChanged);
    // A list without a selection gives no source.
    Choose(IDC_COMMENT_SOURCE, -1);
    EXPECT_EQ(m_pView->m_strCommentSource, "");
    EXPECT_TRUE(m_pView->m_bCommentChanged);

    CloseFrame(m_pFrame);
    EXPECT_EQ(Stored("Name"), "Callsign");
    EXPECT_EQ(Stored("Comment"), "");
}

} // namespace

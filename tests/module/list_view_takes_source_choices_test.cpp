// The user picks the name and comment columns in the source lists of a
// loaded list: each close-up of a list takes its choice, moves its mark in
// the grid's captions, and the choices are kept for the next run.
#include "HostedList.h"
#include "HelperComponents.h"
#include "SourceCaptions.h"

#include <gtest/gtest.h>

namespace {

const char kSection[] = TREKORA_SETTINGS_SECTION;
const char kUnset[] = "<unset>";
const char kSettingsKey[] = TREKORA_SETTINGS_KEY;
const time_t kListTime = 1700000000;

enum SourceItem { kCallsign, kCity, kState, kRegion, kNotes, kSponsor };

class SourceChoice : public HostedListTest {
protected:
    void SetUp() override
    {
        m_savedSettings.DeleteKey();
        ASSERT_EQ(m_settings.CreateInstance(__uuidof(SettingsHelper), NULL, CLSCTX_INPROC_SERVER), S_OK);
        WriteList({ { "2M", "146.940", "-", "W1ABC", "Springfield", "Radio Club", "open" } }, kListTime);
        ASSERT_NE(Open(), nullptr);
    }

    // Picks an item (-1 none) while the list is closed, then drops the list
    // down and closes it again, which is when the choice counts.
    void Choose(CComboBox& list, int nItem)
    {
        list.SetCurSel(nItem);
        list.ShowDropDown(TRUE);
        list.ShowDropDown(FALSE);
    }

    // The captions with the given columns marked (0 for none).
    void ExpectCaptions(long nNameCol, long nCommentCol)
    {
        for (long nCol = 1; nCol <= kSourceGridColumns; ++nCol) {
            m_pView->m_grid.SetRow(0);
            m_pView->m_grid.SetCol(nCol);
            EXPECT_EQ(std::string(m_pView->m_grid.GetText()), MarkedCaption(nCol, nNameCol, nCommentCol))
                << "column " << nCol;
        }
    }

    std::string Stored(const char* lpszKey)
    {
        return (const char*)m_settings->GetSetting(kSection, lpszKey, kUnset);
    }

    CSavedRegistryKey m_savedSettings{ HKEY_CURRENT_USER, kSettingsKey };
    ISettingsHelperPtr m_settings;
};

TEST_F(SourceChoice, EachListsCloseUpTakesItsOwnChoice)
{
    ExpectCaptions(5, 11);
    m_pView->m_nameCombo.SetCurSel(kSponsor);   // not yet a choice
    EXPECT_EQ(m_pView->m_strNameSource, "Callsign");
    EXPECT_FALSE(m_pView->m_bNameChanged);
    ExpectCaptions(5, 11);

    Choose(m_pView->m_nameCombo, kCity);
    EXPECT_EQ(m_pView->m_strNameSource, "City");
    EXPECT_TRUE(m_pView->m_bNameChanged);
    EXPECT_FALSE(m_pView->m_bCommentChanged);
    ExpectCaptions(8, 11);

    Choose(m_pView->m_commentCombo, kSponsor);
    EXPECT_EQ(m_pView->m_strCommentSource, "Sponsor");
    EXPECT_TRUE(m_pView->m_bCommentChanged);
    EXPECT_EQ(m_pView->m_strNameSource, "City");
    ExpectCaptions(8, 12);

    Close();
    EXPECT_EQ(Stored("Name"), "City");
    EXPECT_EQ(Stored("Comment"), "Sponsor");
}

TEST_F(SourceChoice, ACloseUpThatKeepsTheSourceStillCounts)
{
    Choose(m_pView->m_nameCombo, kCallsign);
    EXPECT_EQ(m_pView->m_strNameSource, "Callsign");
    EXPECT_TRUE(m_pView->m_bNameChanged);
    ExpectCaptions(5, 11);
    // The comment's column stays the comment's when the name takes it.
    Choose(m_pView->m_nameCombo, kNotes);
    EXPECT_EQ(m_pView->m_strNameSource, "Repeater Notes");
    ExpectCaptions(0, 11);
    // A list without a selection gives no source.
    Choose(m_pView->m_commentCombo, -1);
    EXPECT_EQ(m_pView->m_strCommentSource, "");
    EXPECT_TRUE(m_pView->m_bCommentChanged);
    ExpectCaptions(0, 0);

    Close();
    EXPECT_EQ(Stored("Name"), "Repeater Notes");
    EXPECT_EQ(Stored("Comment"), "");
}

} // namespace

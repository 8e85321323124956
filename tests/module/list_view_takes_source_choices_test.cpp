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
        WriteList({ { "2M", "146.940", "-", "Q1ABC", "Fernwick", "Radio Club", "open" } }, kListTime);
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
            Grid().SetRow(0);
            Grid().SetCol(nCol);
            EXPECT_EQ(std::string(Grid().GetText()), MarkedCaption(nCol, nNameCol, nCommentCol))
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
    Combo(IDC_NAME_SOURCE).SetCurSel(kSponsor);   // not yet a choice
    ExpectCaptions(5, 11);

    Choose(Combo(IDC_NAME_SOURCE), kCity);
    ExpectCaptions(8, 11);

    Choose(Combo(IDC_COMMENT_SOURCE), kSponsor);
    ExpectCaptions(8, 12);

    Close();
    EXPECT_EQ(Stored("Name"), "City");
    EXPECT_EQ(Stored("Comment"), "Sponsor");
}

TEST_F(SourceChoice, ACloseUpThatKeepsTheSourceStillCounts)
{
    Choose(Combo(IDC_NAME_SOURCE), kCallsign);
    ExpectCaptions(5, 11);
    // The comment's column stays the comment's when the name takes it.
    Choose(Combo(IDC_NAME_SOURCE), kNotes);
    ExpectCaptions(0, 11);
    // A list without a selection gives no source.
    Choose(Combo(IDC_COMMENT_SOURCE), -1);
    ExpectCaptions(0, 0);

    Close();
    EXPECT_EQ(Stored("Name"), "Repeater Notes");
    EXPECT_EQ(Stored("Comment"), "");
}

// A close-up that keeps the source the list had is a choice all the same,
// and is kept for the next run.
TEST_F(SourceChoice, ACloseUpOnTheSourceShownIsSaved)
{
    Choose(Combo(IDC_NAME_SOURCE), kCallsign);
    Close();
    EXPECT_EQ(Stored("Name"), "Callsign");
    EXPECT_EQ(Stored("Comment"), kUnset) << "the comment list was not closed";
}

} // namespace

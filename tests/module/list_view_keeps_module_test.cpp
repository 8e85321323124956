// The module chosen in the Modules list is kept for the next session with
// the name and comment sources, and chosen again when the list opens while
// the host still has that module.
#include "HostedList.h"
#include "HelperComponents.h"

namespace {

const time_t kListTime = 1700000000;
const char kSection[] = TREKORA_SETTINGS_SECTION;
const char kModuleKey[] = "Module";
const char kUnset[] = "<unset>";

const std::vector<ListRow> kRows = {
    { "2M", "146.940", "-", "Q1AAA", "Alpha", "Club A" },
    { "70CM", "442.100", "+", "Q1BBB", "Bravo", "Club B" },
};

class KeptModule : public HostedListTest {
protected:
    void SetUp() override
    {
        WriteList(kRows, kListTime);
        ASSERT_EQ(m_helper.CreateInstance(__uuidof(SettingsHelper), NULL, CLSCTX_INPROC_SERVER), S_OK);
    }

    std::string StoredModule()
    {
        return (const char*)m_helper->GetSetting(kSection, kModuleKey, kUnset);
    }

    std::string ChosenModule() { return ChosenText(Combo(IDC_MODULES)); }

    ISettingsHelperPtr m_helper;
};

TEST_F(KeptModule, TheChosenModuleIsChosenAgainInTheNextSession) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ChosenModule(), "");
    ChooseModule(kHandheld);
    ChooseModule(kMobile);
    Close();
    EXPECT_EQ(StoredModule(), GetRadioModel(kMobile).pszName) << "the last choice is kept";

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ChosenModule(), GetRadioModel(kMobile).pszName);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_pView->m_hWnd, IDC_CREATE))) << "a chosen module enables Create";
    EXPECT_NE(PressCreate(kMobile), nullptr) << "Create opens a document of the kept module";
}

// A module the host no longer has leaves the list without a choice, and the
// saved name stays for a host that has it again; a session without a choice
// writes nothing.
TEST_F(KeptModule, AModuleTheHostLacksIsNotChosenAndStaysSaved) {
    const char* cases[] = { nullptr, "Retired Radio RR-1" };
    for (const char* pszSaved : cases) {
        SCOPED_TRACE(pszSaved != nullptr ? pszSaved : "nothing saved");
        if (pszSaved != nullptr)
            m_helper->SaveSetting(kSection, kModuleKey, pszSaved);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Combo(IDC_MODULES).GetCount(), GetRadioModelCount());
        EXPECT_EQ(ChosenModule(), "");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_pView->m_hWnd, IDC_CREATE)));
        Close();
        EXPECT_EQ(StoredModule(), pszSaved != nullptr ? pszSaved : kUnset);
    }
}

} // namespace

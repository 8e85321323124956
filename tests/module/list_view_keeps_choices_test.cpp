// The user's name and comment sources between runs, and a view whose helper
// components cannot be created. The registry names a folder of the test's
// own holding a copy of the sample list, so every view opened here loads it.
#include "TestHost.h"
#include "HelperComponents.h"
#include "ListLocation.h"

#include <gtest/gtest.h>

namespace {

const char kSection[] = TREKORA_SETTINGS_SECTION;
const char kUnset[] = "<unset>";
// Where the settings component keeps the section (only to forget it).
const char kSettingsKey[] = TREKORA_SETTINGS_KEY;

// Members are destroyed in reverse order, so the settings component is released first and the two
// saved registry keys go last.
class SavedChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSettings.DeleteKey();
        ASSERT_TRUE(CopyFileA(SAMPLE_LIST_PATH, m_folder.AddFile("~result.mdb").c_str(), FALSE));
        m_install.SetString(TREKORA_APPPATH_VALUE, m_folder.Path());
        ASSERT_EQ(m_settings.CreateInstance(__uuidof(SettingsHelper), NULL, CLSCTX_INPROC_SERVER), S_OK);
    }

    std::string Stored(const char* lpszKey)
    {
        // The text is copied into the std::string before the temporary returned by GetSetting is
        // destroyed at the end of the statement.
        return (const char*)m_settings->GetSetting(kSection, lpszKey, kUnset);
    }
    void Store(const char* lpszKey, const char* lpszValue)
    {
        m_settings->SaveSetting(kSection, lpszKey, lpszValue);
    }

    CSavedRegistryKey m_savedSettings{ HKEY_CURRENT_USER, kSettingsKey };
    CSavedRegistryKey m_install{ HKEY_CURRENT_USER, TREKORA_INSTALL_KEY };
    CTempFolder m_folder;
    CMessageBoxAnswerer m_boxes;
    ISettingsHelperPtr m_settings;
};

// What the source list does when the user picks a column: the pick, then
// the list's close-up.
void ChooseSource(CDBReaderView* pView, UINT nID, const char* lpszSource)
{
    CComboBox& sources = ViewCombo(pView, nID);
    const int nItem = sources.FindStringExact(-1, lpszSource);
    ASSERT_NE(nItem, CB_ERR) << lpszSource;
    sources.SetCurSel(nItem);
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_CLOSEUP), (LPARAM)sources.m_hWnd);
}

TEST_F(SavedChoices, DefaultsWhenNothingIsSavedAndNothingWrittenBack) {
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_NAME_SOURCE)), "Callsign");
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_COMMENT_SOURCE)), "Repeater Notes");
    CloseFrame(pFrame);

    EXPECT_EQ(Stored("Name"), kUnset);
    EXPECT_EQ(Stored("Comment"), kUnset);
}

TEST_F(SavedChoices, ReadsSavedChoicesAndLeavesThemWhenUnchanged) {
    Store("Name", "City");
    Store("Comment", "Sponsor");
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_NAME_SOURCE)), "City");
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_COMMENT_SOURCE)), "Sponsor");

    // Another run saves meanwhile; this one did not change its choices.
    Store("Name", "Region");
    Store("Comment", "State");
    CloseFrame(pFrame);

    EXPECT_EQ(Stored("Name"), "Region");
    EXPECT_EQ(Stored("Comment"), "State");
}

TEST_F(SavedChoices, SavesOnlyTheChoiceThatChanged) {
    Store("Comment", "Sponsor");
    for (bool bName : { true, false }) {
        SCOPED_TRACE(bName ? "name changed" : "comment changed");
        CTrekoraFrame* pFrame = OpenListFrame();
        ASSERT_NE(pFrame, nullptr);
        CDBReaderView* pView = ListView(pFrame);
        // What the source lists do when the user picks a column.
        if (bName)
            ChooseSource(pView, IDC_NAME_SOURCE, "State");
        else
            ChooseSource(pView, IDC_COMMENT_SOURCE, "City");
        Store(bName ? "Comment" : "Name", "Region");
        CloseFrame(pFrame);

        EXPECT_EQ(Stored("Name"), bName ? "State" : "Region");
        EXPECT_EQ(Stored("Comment"), bName ? "Region" : "City");
    }
}

// An object that knows nothing but IUnknown.
struct CBareObject : public IUnknown
{
    // Creation succeeds, but the request for the helper's own interface gets E_NOINTERFACE. The
    // out pointer is set to NULL then, as COM requires of a failed QueryInterface.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = riid == IID_IUnknown ? this : NULL;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    NO_REFERENCE_COUNTING
};

// A settings component whose every call fails.
struct CFailingSettings : public ISettingsHelper
{
    int m_nSaves = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // All the interfaces a caller needs are granted, so the view gets a working pointer and
        // the failure appears only when a setting is read or saved.
        const bool bKnown = riid == IID_IUnknown || riid == IID_IDispatch
                            || riid == __uuidof(ISettingsHelper);
        *ppv = bKnown ? this : NULL;
        return bKnown ? S_OK : E_NOINTERFACE;
    }
    NO_REFERENCE_COUNTING
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP raw_GetSetting(BSTR, BSTR, BSTR, BSTR*) override { return E_FAIL; }
    // Counted before failing, so the test can tell a save that was tried from one that was
    // skipped.
    STDMETHODIMP raw_SaveSetting(BSTR, BSTR, BSTR) override { ++m_nSaves; return E_FAIL; }
};

// Opens the list while the given class object stands for a helper's class.
CTrekoraFrame* OpenListFrameWith(REFCLSID clsid, CHelperFactory& factory)
{
    CClassStandIn standIn(clsid, factory);
    return OpenListFrame();
}

TEST_F(SavedChoices, GoesOnWithoutAComponentThatCannotBeCreated) {
    Store("Name", "City");
    const struct { const char* what; CLSID clsid; bool bCreates; } cases[] = {
        { "no settings object", __uuidof(SettingsHelper), false },
        { "settings object without its interface", __uuidof(SettingsHelper), true },
        { "no frequency object", __uuidof(FrequencyHelper), false },
        { "frequency object without its interface", __uuidof(FrequencyHelper), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bSettingsBroken = c.clsid == __uuidof(SettingsHelper);
        CBareObject object;
        CHelperFactory factory(c.bCreates ? &object : NULL);
        m_boxes.m_boxes.clear();
        CTrekoraFrame* pFrame = OpenListFrameWith(c.clsid, factory);
        ASSERT_NE(pFrame, nullptr) << "construction goes on";

        // Without a frequency object the load that follows reports its
        // failed conversion too; the creation's box comes first.
        ASSERT_TRUE(CListViewProbe(ListView(pFrame)).IsListFound());
        ASSERT_EQ(m_boxes.m_boxes.size(), bSettingsBroken ? 1u : 2u);
        EXPECT_EQ(m_boxes.m_boxes[0].caption, "Error");
        EXPECT_EQ(m_boxes.m_boxes[0].text.find(bSettingsBroken ? "The SettingsHelper component could not be created: "
                                                                : "The FrequencyHelper component could not be created: "), 0u)
            << "a failed creation names the component";

        CDBReaderView* pView = ListView(pFrame);
        EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_NAME_SOURCE)), bSettingsBroken ? "Callsign" : "City");
        EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_COMMENT_SOURCE)), "Repeater Notes");

        ChooseSource(pView, IDC_NAME_SOURCE, "Sponsor");
        CloseFrame(pFrame);
        EXPECT_EQ(Stored("Name"), bSettingsBroken ? "City" : "Sponsor");
        Store("Name", "City");
    }
}

TEST_F(SavedChoices, DefaultsWhenTheSettingsCannotBeReadAndClosesWhenTheyCannotBeSaved) {
    Store("Name", "City");
    CFailingSettings settings;
    CHelperFactory factory(&settings);
    CTrekoraFrame* pFrame = OpenListFrameWith(__uuidof(SettingsHelper), factory);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(m_boxes.m_boxes.empty()) << "the component was created";
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_NAME_SOURCE)), "Callsign");
    EXPECT_EQ(ChosenText(ViewCombo(pView, IDC_COMMENT_SOURCE)), "Repeater Notes");

    // Choices that keep the sources shown, to be saved all the same.
    ChooseSource(pView, IDC_NAME_SOURCE, "Callsign");
    ChooseSource(pView, IDC_COMMENT_SOURCE, "Repeater Notes");
    CloseFrame(pFrame);
    EXPECT_EQ(settings.m_nSaves, 2) << "a failed save does not keep the other from being tried";
    EXPECT_EQ(Stored("Name"), "City");
}

} // namespace

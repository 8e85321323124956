// The user's name and comment sources between runs, and a view whose helper
// components cannot be created.
#include "TestHost.h"
#include "HelperComponents.h"

#include <gtest/gtest.h>

namespace {

const char kSection[] = "TrekoraConverter";
const char kUnset[] = "<unset>";
// Where the settings component keeps the section (only to forget it).
const char kSettingsKey[] = "Software\\Vorn\\Settings\\TrekoraConverter";

class SavedChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSettings.DeleteKey();
        ASSERT_EQ(m_settings.CreateInstance(__uuidof(SettingsHelper), NULL, CLSCTX_INPROC_SERVER), S_OK);
    }

    std::string Stored(const char* lpszKey)
    {
        return (const char*)m_settings->GetSetting(kSection, lpszKey, kUnset);
    }
    void Store(const char* lpszKey, const char* lpszValue)
    {
        m_settings->SaveSetting(kSection, lpszKey, lpszValue);
    }

    CSavedRegistryKey m_savedSettings{ HKEY_CURRENT_USER, kSettingsKey };
    CMessageBoxAnswerer m_boxes;
    ISettingsHelperPtr m_settings;
};

TEST_F(SavedChoices, DefaultsWhenNothingIsSavedAndNothingWrittenBack) {
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_EQ(pView->m_strNameSource, "Callsign");
    EXPECT_EQ(pView->m_strCommentSource, "Repeater Notes");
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
    EXPECT_EQ(pView->m_strNameSource, "City");
    EXPECT_EQ(pView->m_strCommentSource, "Sponsor");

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
        if (bName) {
            pView->m_strNameSource = "State";
            pView->m_bNameChanged = true;
        } else {
            pView->m_strCommentSource = "City";
            pView->m_bCommentChanged = true;
        }
        Store(bName ? "Comment" : "Name", "Region");
        CloseFrame(pFrame);

        EXPECT_EQ(Stored("Name"), bName ? "State" : "Region");
        EXPECT_EQ(Stored("Comment"), bName ? "Region" : "City");
    }
}

// A class object for one of the helpers' classes that fails the way a
// broken installation would.
class CBrokenHelperFactory : public IClassFactory
{
public:
    explicit CBrokenHelperFactory(bool bCreates) : m_bCreates(bCreates) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // Either no object at all, or one that only knows IUnknown.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override
    {
        *ppv = NULL;
        if (!m_bCreates)
            return CLASS_E_CLASSNOTAVAILABLE;
        return riid == IID_IUnknown ? (*ppv = static_cast<IUnknown*>(&m_object), S_OK) : E_NOINTERFACE;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    struct CBareObject : public IUnknown
    {
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
        {
            *ppv = riid == IID_IUnknown ? this : NULL;
            return *ppv ? S_OK : E_NOINTERFACE;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
    } m_object;
    bool m_bCreates;
};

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
        CBrokenHelperFactory factory(c.bCreates);
        DWORD dwCookie = 0;
        ASSERT_EQ(CoRegisterClassObject(c.clsid, static_cast<IClassFactory*>(&factory),
                                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwCookie), S_OK);
        m_boxes.m_boxes.clear();
        CTrekoraFrame* pFrame = OpenListFrame();
        CoRevokeClassObject(dwCookie);
        ASSERT_NE(pFrame, nullptr) << "construction goes on";

        ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes.m_boxes[0].caption, "Error");
        EXPECT_EQ(m_boxes.m_boxes[0].text, "") << "a failed creation carries no description";

        CDBReaderView* pView = ListView(pFrame);
        EXPECT_EQ(!pView->m_pSettings, bSettingsBroken);
        EXPECT_EQ(!pView->m_pFrequency, !bSettingsBroken);
        EXPECT_EQ(pView->m_strNameSource, bSettingsBroken ? "Callsign" : "City");
        EXPECT_EQ(pView->m_strCommentSource, "Repeater Notes");

        pView->m_strNameSource = "Sponsor";
        pView->m_bNameChanged = true;
        CloseFrame(pFrame);
        EXPECT_EQ(Stored("Name"), bSettingsBroken ? "City" : "Sponsor");
        Store("Name", "City");
    }
}

} // namespace

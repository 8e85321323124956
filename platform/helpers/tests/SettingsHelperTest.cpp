/*
 * Exercises the settings component through its smart pointer and checks defaults, replacement,
 * refusal of missing names and per-user registration. Each test gets a section named after the
 * process, and teardown deletes that section's registry key. Persistence is checked by launching
 * settings_probe, so a value saved in one process has to be read in another.
 */
#include "HelperTestSupport.h"
#include <stdio.h>
#include <string>

namespace {

class SettingsHelperTest : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        char szSection[64];
        // The process id keeps two simultaneous runs of this test out of each other's section;
        // process 1234 uses SettingsTest-1234.
        sprintf(szSection, "SettingsTest-%lu", GetCurrentProcessId());
        m_strSection = szSection;
        m_pSettings = CreateHelper<ISettingsHelperPtr>(__uuidof(SettingsHelper), __uuidof(ISettingsHelper));
    }
    void TearDown() override
    {
        // The interface has to go before ComTest::TearDown calls CoUninitialize; the member's own
        // destructor would run after it.
        m_pSettings.Release();
        // The results of both deletions are ignored, because a test that saved nothing has no key
        // to delete.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Vorn\\Settings\\" + m_strSection).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Vorn\\Settings\\" + m_strSection).c_str());
        ComTest::TearDown();
    }

    // Runs settings_probe (beside this test) and returns its exit code.
    DWORD RunProbe(const std::string& strArgs)
    {
        char szPath[MAX_PATH];
        GetModuleFileNameA(NULL, szPath, MAX_PATH);
        *strrchr(szPath, '\\') = 0;
        // The path is quoted because it may contain spaces, but strArgs is passed as it stands. A
        // value with a space would split into two arguments, and the probe exits with 2 unless
        // argc is 5.
        std::string strCommand = std::string("\"") + szPath + "\\settings_probe.exe\" " + strArgs;
        STARTUPINFOA si = { sizeof(si) };
        PROCESS_INFORMATION pi;
        if (!CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
            return (DWORD)-1;
        // After 30 seconds the wait gives up. The exit code then reads STILL_ACTIVE (259), which
        // matches neither 0 nor 1, so the calling test fails instead of hanging.
        WaitForSingleObject(pi.hProcess, 30000);
        DWORD dwExit = (DWORD)-1;
        GetExitCodeProcess(pi.hProcess, &dwExit);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return dwExit;
    }

    std::string m_strSection;
    ISettingsHelperPtr m_pSettings;
};

TEST_F(SettingsHelperTest, UnsavedKeyGivesTheDefault)
{
    EXPECT_EQ("Callsign", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Name", "Callsign")));
    EXPECT_EQ("", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Name", "")));
}

TEST_F(SettingsHelperTest, SavedValueIsReturnedAndReplaced)
{
    m_pSettings->SaveSetting(m_strSection.c_str(), "Comment", "Location");
    EXPECT_EQ("Location", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Comment", "Repeater Notes")));
    // An empty string is a saved value, so the next read must not fall back to the default.
    m_pSettings->SaveSetting(m_strSection.c_str(), "Comment", "");
    EXPECT_EQ("", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Comment", "Repeater Notes")));
    // Keys are separate from each other.
    EXPECT_EQ("Callsign", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Name", "Callsign")));
}

TEST_F(SettingsHelperTest, ValuesPersistIntoNewProcesses)
{
    m_pSettings->SaveSetting(m_strSection.c_str(), "Name", "City");
    EXPECT_EQ(0u, RunProbe("expect " + m_strSection + " Name City"));
    // The same probe with a wrong value must exit with 1, which shows that the 0 above came from a
    // real comparison.
    EXPECT_EQ(1u, RunProbe("expect " + m_strSection + " Name Callsign"));
    ASSERT_EQ(0u, RunProbe("save " + m_strSection + " Comment Mode"));
    EXPECT_EQ("Mode", Narrow(m_pSettings->GetSetting(m_strSection.c_str(), "Comment", "Repeater Notes")));
}

TEST_F(SettingsHelperTest, MissingNamesAreRefusedWithErrorInformation)
{
    try
    {
        m_pSettings->SaveSetting("", "Name", "City");
        FAIL() << "a setting without a section was saved";
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(E_INVALIDARG, e.Error());
        EXPECT_TRUE(e.GUID_() == __uuidof(ISettingsHelper));
        EXPECT_EQ("A setting needs a section name.", Narrow(e.Description()));
    }
    BSTR bstrValue = NULL;
    // The raw_ form returns the HRESULT, where the wrapper used above throws _com_error.
    EXPECT_EQ(E_INVALIDARG, m_pSettings->raw_GetSetting(_bstr_t(m_strSection.c_str()), NULL, NULL, &bstrValue));
    EXPECT_EQ(E_POINTER, m_pSettings->raw_GetSetting(_bstr_t("a"), _bstr_t("b"), NULL, NULL));
}

TEST_F(SettingsHelperTest, ServerIsRegisteredForTheCurrentUser)
{
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER,
        "Software\\Classes\\CLSID\\{4A053B34-4BE1-4F1B-A7C5-708249F8436B}\\InprocServer32", 0, KEY_READ, &hKey));
    // Starting with an empty string lets the strstr below run on valid text even when the query
    // fails.
    char szPath[MAX_PATH] = "";
    DWORD cb = sizeof(szPath);
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(hKey, NULL, NULL, NULL, (BYTE*)szPath, &cb));
    RegCloseKey(hKey);
    EXPECT_NE(nullptr, strstr(szPath, "VornHelpers.dll"));
}

} // namespace

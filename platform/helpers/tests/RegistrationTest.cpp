// The server's per-user registration: unregistering takes away the user's
// keys and the copy that registration made in a classes root that does not
// show them, never another registration found in the classes root.
#include "HelperTestSupport.h"
#include <string>

namespace {

std::string ClsidText()
{
    WCHAR szClsid[40];
    StringFromGUID2(__uuidof(FrequencyHelper), szClsid, 40);
    return Narrow(szClsid);
}

// The server named in InprocServer32 of FrequencyHelper's class, or "".
std::string RegisteredServer(HKEY hRoot, const std::string& strPrefix)
{
    const std::string strKey = strPrefix + "CLSID\\" + ClsidText() + "\\InprocServer32";
    char szValue[MAX_PATH] = "";
    DWORD cbValue = sizeof szValue;
    if (RegGetValueA(hRoot, strKey.c_str(), NULL, RRF_RT_REG_SZ, NULL, szValue, &cbValue) != ERROR_SUCCESS)
        return "";
    return szValue;
}

std::string UserServer() { return RegisteredServer(HKEY_CURRENT_USER, "Software\\Classes\\"); }
std::string ClassesRootServer() { return RegisteredServer(HKEY_CLASSES_ROOT, ""); }

class HelperRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szPath[MAX_PATH];
        GetModuleFileNameA(NULL, szPath, MAX_PATH);
        strcpy(strrchr(szPath, '\\') + 1, "VornHelpers.dll");
        m_hServer = LoadLibraryA(szPath);
        ASSERT_NE(m_hServer, (HMODULE)NULL);
        GetModuleFileNameA(m_hServer, szPath, MAX_PATH);
        m_strServer = szPath;
        m_pfnRegister = (HRESULT(STDAPICALLTYPE*)())GetProcAddress(m_hServer, "DllRegisterServer");
        m_pfnUnregister = (HRESULT(STDAPICALLTYPE*)())GetProcAddress(m_hServer, "DllUnregisterServer");
        ASSERT_TRUE(m_pfnRegister != NULL && m_pfnUnregister != NULL);
        ASSERT_EQ(m_pfnRegister(), S_OK);
    }
    void TearDown() override
    {
        // Every other test needs the components registered.
        EXPECT_EQ(m_pfnRegister(), S_OK);
        EXPECT_EQ(_stricmp(ClassesRootServer().c_str(), m_strServer.c_str()), 0);
        FreeLibrary(m_hServer);
    }

    HMODULE m_hServer = NULL;
    std::string m_strServer;
    HRESULT(STDAPICALLTYPE* m_pfnRegister)() = NULL;
    HRESULT(STDAPICALLTYPE* m_pfnUnregister)() = NULL;
};

TEST_F(HelperRegistration, UnregisteringRemovesTheUsersKeysAndItsOwnCopy)
{
    ASSERT_EQ(_stricmp(UserServer().c_str(), m_strServer.c_str()), 0);
    ASSERT_EQ(_stricmp(ClassesRootServer().c_str(), m_strServer.c_str()), 0);
    EXPECT_EQ(m_pfnUnregister(), S_OK);
    EXPECT_EQ(UserServer(), "");
    EXPECT_EQ(ClassesRootServer(), "") << "the copy that registration made is gone";
}

TEST_F(HelperRegistration, UnregisteringLeavesAnotherRegistrationOfTheClassesRoot)
{
    // The class as another installation registered it in the classes root.
    const std::string strOther = "C:\\Program Files\\Vorn\\VornHelpers.dll";
    const std::string strKey = "CLSID\\" + ClsidText() + "\\InprocServer32";
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, strKey.c_str(), NULL, REG_SZ, strOther.c_str(),
                              (DWORD)strOther.size() + 1), ERROR_SUCCESS);
    EXPECT_EQ(m_pfnUnregister(), S_OK);
    EXPECT_EQ(UserServer(), "");
    EXPECT_EQ(ClassesRootServer(), strOther);
}

} // namespace

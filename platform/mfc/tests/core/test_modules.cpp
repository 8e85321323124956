// Runtime classes and resources along the library chain: the application,
// then each extension module, then the library itself.
#include <afxwin.h>
#include <gtest/gtest.h>
#include "ext/alpha.h"

namespace {

// Compiled into the test program itself, so finding it by name shows that the application's own
// class list is searched.
class CAppObject : public CObject
{
    DECLARE_DYNCREATE(CAppObject)
};

IMPLEMENT_DYNCREATE(CAppObject, CObject)

class ModuleChain : public ::testing::Test
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        m_hAlpha = LoadLibraryA("mfctest_alpha.dll");
        ASSERT_NE(nullptr, m_hAlpha);
    }
    void TearDown() override
    {
        // Beta is released first, because its CBetaObject derives from a class that lives in
        // alpha. Keeping the handle in the fixture also releases beta when an assertion ends a
        // test early.
        if (m_hBeta != NULL)
            FreeLibrary(m_hBeta);
        FreeLibrary(m_hAlpha);
    }
    HMODULE m_hAlpha = NULL;
    // Stays NULL unless a test loads beta.
    HMODULE m_hBeta = NULL;
};

TEST_F(ModuleChain, ClassesAreFoundByNameInEveryModule)
{
    EXPECT_EQ(RUNTIME_CLASS(CAppObject), CRuntimeClass::FromName("CAppObject"));
    EXPECT_EQ(RUNTIME_CLASS(CWnd), CRuntimeClass::FromName("CWnd"));
    // Beta is not loaded yet, so the name must be unknown. The later lookup can then only succeed
    // because of the load.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CBetaObject"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("NoSuchClass"));

    m_hBeta = LoadLibraryA("mfctest_beta.dll");
    ASSERT_NE(nullptr, m_hBeta);
    CRuntimeClass* pAlpha = CRuntimeClass::FromName("CAlphaObject");
    CRuntimeClass* pBeta = CRuntimeClass::FromName("CBetaObject");
    ASSERT_NE(nullptr, pAlpha);
    ASSERT_NE(nullptr, pBeta);
    EXPECT_TRUE(pBeta->IsDerivedFrom(pAlpha)) << "base class in another module";
    EXPECT_TRUE(pBeta->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(pAlpha->IsDerivedFrom(pBeta));

    CObject* pObject = CRuntimeClass::CreateObject("CBetaObject");
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(pAlpha));
    EXPECT_EQ(pBeta, pObject->GetRuntimeClass());
    // The same call gives 2 for this object and 1 for the one made through pAlpha below, so it
    // tells the two created classes apart.
    EXPECT_EQ(2, ((CAlphaObject*)pObject)->Kind());
    // The object's code is in beta, so it has to go before TearDown frees that module.
    delete pObject;
    CObject* pAlphaObject = pAlpha->CreateObject();
    ASSERT_NE(nullptr, pAlphaObject);
    EXPECT_EQ(1, ((CAlphaObject*)pAlphaObject)->Kind());
    delete pAlphaObject;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CObject)->CreateObject()) << "not creatable";
}

TEST_F(ModuleChain, UnloadedModulesLeaveTheChain)
{
    m_hBeta = LoadLibraryA("mfctest_beta.dll");
    ASSERT_NE(nullptr, CRuntimeClass::FromName("CBetaObject"));
    FreeLibrary(m_hBeta);
    // Cleared so that TearDown does not release the module a second time.
    m_hBeta = NULL;
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CBetaObject"));
    EXPECT_NE(nullptr, CRuntimeClass::FromName("CAlphaObject"));
    CString str;
    EXPECT_TRUE(str.LoadString(IDS_ALPHA_ONLY));
}

TEST_F(ModuleChain, StringsComeFromTheFirstModuleThatHoldsThem)
{
    // IDS_BOTH gives the application's text because the application is searched before the
    // extension modules. String resources are stored in blocks of 16, and 7004 falls in the block
    // 6992 to 7007, so finding a block does not yet mean that the string exists.
    struct Case { UINT nID; BOOL bFound; const char* text; } cases[] = {
        { IDS_ALPHA_ONLY, TRUE, "Alpha string" },
        { IDS_APP_ONLY, TRUE, "App string" },
        { IDS_BOTH, TRUE, "App wins" },
        { 7004, FALSE, "" },    // same block as the others, no string
        { 9999, FALSE, "" },
    };
    for (const Case& c : cases) {
        // The old text shows that a failed load empties the string and does not leave it as it
        // was.
        CString str("stale");
        EXPECT_EQ(c.bFound, str.LoadString(c.nID)) << c.nID;
        EXPECT_STREQ(c.text, str) << c.nID;
    }
    // A pointer made by MAKEINTRESOURCE is taken as a string id, not as an address to read from.
    EXPECT_STREQ("Alpha string", CString(MAKEINTRESOURCE(IDS_ALPHA_ONLY)));
    CString strFormat;
    strFormat.Format(IDS_APP_ONLY);
    EXPECT_STREQ("App string", strFormat);
}

TEST_F(ModuleChain, ResourcesOfExtensionModulesAreFound)
{
    EXPECT_EQ((HINSTANCE)m_hAlpha, AfxFindResourceHandle(MAKEINTRESOURCE(IDR_ALPHA_MENU), RT_MENU));
    // An id that no module holds yields the default resource handle, not null.
    EXPECT_EQ(AfxGetResourceHandle(), AfxFindResourceHandle(MAKEINTRESOURCE(4711), RT_MENU));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_ALPHA_MENU));
    CString strText;
    menu.GetMenuString(0, strText, MF_BYPOSITION);
    EXPECT_STREQ("&Edit", strText);
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ((UINT)ID_EDIT_COPY, pPopup->GetMenuItemID(0));
    EXPECT_EQ(nullptr, pPopup->GetSubMenu(0));
}

// Uses no fixture, because the fixture would keep alpha loaded until after the checks.
TEST(ModuleChainUnloaded, StringsOfAnUnloadedModuleAreGone)
{
    HMODULE hAlpha = LoadLibraryA("mfctest_alpha.dll");
    ASSERT_NE(nullptr, hAlpha);
    FreeLibrary(hAlpha);
    CString str;
    EXPECT_FALSE(str.LoadString(IDS_ALPHA_ONLY));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CAlphaObject"));
}

} // namespace

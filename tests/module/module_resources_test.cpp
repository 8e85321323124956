// The module's resources as the host and the list code read them: the frame
// menu, the form templates, the strings and the version block.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Maps the module once per suite as a data file, which gives access to its resources without
// running its code, and shares that handle between the tests. A failed load is caught before each
// test body, so no test reads from a null handle. The version test is the exception: it also loads
// the module normally, because a data-file handle cannot be turned into a path.
class ModuleResources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_hModule = ::LoadLibraryExA("TrekoraConverter.dll", NULL, LOAD_LIBRARY_AS_DATAFILE);
    }
    void SetUp() override { ASSERT_NE(s_hModule, nullptr); }

    // An ID that has no string leaves the buffer empty, so the caller compares against "" and
    // fails with a readable message. Texts are cut at 255 characters.
    static std::string String(UINT nID)
    {
        char szText[256] = "";
        ::LoadStringA(s_hModule, nID, szText, sizeof szText);
        return szText;
    }

    static HMODULE s_hModule;
};
HMODULE ModuleResources::s_hModule = NULL;

TEST_F(ModuleResources, StringsHoldTheTitlesAndTheGridCaptions) {
    const struct { UINT nID; const char* text; } strings[] = {
        { 139, "\nTrekora List\nTrekora List" },
        { 140, "Toggle View/Hide Dialog Bar\nToggle View" },
        { 141, "Output\nFrequency" }, { 142, "Input\nFrequency" }, { 143, "Offset\nDirection" },
        { 144, "Callsign" }, { 145, "CTCSS" }, { 146, "DCS" }, { 147, "City" }, { 148, "State" },
        { 149, "Region" }, { 150, "Repeater Notes" }, { 151, "Sponsor" },
    };
    for (const auto& s : strings)
        EXPECT_EQ(String(s.nID), s.text) << "string " << s.nID;
}

TEST_F(ModuleResources, FrameMenuHasFileCloseOnly) {
    HMENU hMenu = ::LoadMenuA(s_hModule, MAKEINTRESOURCEA(1000));
    ASSERT_NE(hMenu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(hMenu), 1);
    char szText[64] = "";
    ::GetMenuStringA(hMenu, 0, szText, sizeof szText, MF_BYPOSITION);
    EXPECT_STREQ(szText, "File");
    HMENU hFile = ::GetSubMenu(hMenu, 0);
    ASSERT_NE(hFile, nullptr);
    ASSERT_EQ(::GetMenuItemCount(hFile), 1);
    // A submenu in this place would give the ID 0xFFFFFFFF, so the match also proves that the item
    // is a plain command.
    EXPECT_EQ(::GetMenuItemID(hFile, 0), 57602u);   // ID_FILE_CLOSE
    ::GetMenuStringA(hFile, 0, szText, sizeof szText, MF_BYPOSITION);
    EXPECT_STREQ(szText, "Close");
    ::DestroyMenu(hMenu);
}

// Reads a dialog template's size in dialog units and its control count.
struct TemplateHeader { WORD cx, cy, nControls; };

// Reads the plain DLGTEMPLATE layout; an extended template keeps its size and count at other
// offsets and would give wrong numbers. A missing template comes back as all zeros, which fails
// the size checks instead of dereferencing null.
TemplateHeader ReadTemplate(HMODULE hModule, UINT nID)
{
    HRSRC hRes = ::FindResourceA(hModule, MAKEINTRESOURCEA(nID), (LPCSTR)RT_DIALOG);
    if (hRes == NULL)
        return {};
    const DLGTEMPLATE* pTemplate = static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(hModule, hRes)));
    return { (WORD)pTemplate->cx, (WORD)pTemplate->cy, pTemplate->cdit };
}

TEST_F(ModuleResources, FormTemplatesHaveTheirSizesAndControls) {
    const TemplateHeader form = ReadTemplate(s_hModule, 101);
    EXPECT_EQ(form.cx, 486);
    EXPECT_EQ(form.cy, 177);
    EXPECT_EQ(form.nControls, 12);
    const TemplateHeader bar = ReadTemplate(s_hModule, 103);
    EXPECT_EQ(bar.cx, 330);
    EXPECT_EQ(bar.cy, 16);
    EXPECT_EQ(bar.nControls, 1);
}

// Looks in the string table for US English (0409) with the Unicode code page (04b0 is 1200). The
// value found lies inside info, so it is copied into the returned string.
std::string VersionString(const std::vector<BYTE>& info, const char* lpszName)
{
    char szPath[96];
    snprintf(szPath, sizeof szPath, "\\StringFileInfo\\040904b0\\%s", lpszName);
    void* pValue = NULL;
    UINT cbValue = 0;
    if (!::VerQueryValueA(info.data(), szPath, &pValue, &cbValue))
        return "<missing>";
    return static_cast<const char*>(pValue);
}

TEST_F(ModuleResources, VersionBlockNamesTheModule) {
    char szPath[MAX_PATH];
    ::GetModuleFileNameA(::LoadLibraryA("TrekoraConverter.dll"), szPath, sizeof szPath);
    DWORD dwHandle = 0;
    std::vector<BYTE> info(::GetFileVersionInfoSizeA(szPath, &dwHandle));
    // A size of zero means that no version block was found, and the calls below need a filled
    // buffer.
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(::GetFileVersionInfoA(szPath, 0, (DWORD)info.size(), info.data()));

    VS_FIXEDFILEINFO* pFixed = NULL;
    UINT cbFixed = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&pFixed), &cbFixed));
    EXPECT_EQ(pFixed->dwFileVersionMS, MAKELONG(50, 3));
    EXPECT_EQ(pFixed->dwFileVersionLS, MAKELONG(2, 0));
    EXPECT_EQ(pFixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(pFixed->dwProductVersionLS, MAKELONG(1, 0));

    EXPECT_EQ(VersionString(info, "Comments"), "Converts Trekora list to radio format.");
    EXPECT_EQ(VersionString(info, "FileDescription"), "TrekoraConverter DLL");
    EXPECT_EQ(VersionString(info, "InternalName"), "TrekoraConverter");
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "TrekoraConverter.DLL");
}

} // namespace

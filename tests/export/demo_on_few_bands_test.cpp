// The host's scripted demo with the list module on lists of one and of two
// bands: it unchecks what it can and keeps one band for Copy, and ends with
// exit code 0.
#include "ExportTestSupport.h"
#include "TestFiles.h"

namespace {

struct FewBandsCase
{
    std::vector<std::string> bands;
    const char* pszLogged;
};

void PrintTo(const FewBandsCase& c, std::ostream* os)
{
    *os << c.bands.size() << " bands";
}

class DemoOnFewBands : public ExportTest, public ::testing::WithParamInterface<FewBandsCase>
{
};

TEST_P(DemoOnFewBands, KeepsABandAndEndsWell)
{
    WriteBandsList(m_folder.AddFile(TREKORA_LIST_FILE), GetParam().bands);
    m_install.SetString(TREKORA_APPPATH_VALUE, m_folder.Path());
    const std::wstring strDemo = WideFromAnsi(m_folder.Path()) + L"\\demo";
    CHostProcess host(L"/demo \"" + strDemo + L"\"");
    const DWORD dwExit = host.Wait();
    std::string strLog = ReadWholeFile(m_folder.Path() + "\\demo\\demo.log");
    RemoveTree(strDemo);
    EXPECT_EQ(dwExit, 0u) << strLog;
    EXPECT_NE(strLog.find(GetParam().pszLogged), std::string::npos) << strLog;
}

INSTANTIATE_TEST_SUITE_P(Lists, DemoOnFewBands,
                         ::testing::Values(FewBandsCase{ { "2M" }, "kept the only band checked" },
                                           FewBandsCase{ { "2M", "70CM" }, "unchecked the bands 2M\r\n" }));

} // namespace

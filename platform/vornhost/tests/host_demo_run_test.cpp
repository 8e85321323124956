// The scripted run of VornHost.exe, with the stand-in plug-in module: every
// model gets a document from the list window's Create, saved as CSV; two
// bands are unchecked, the rest copied and pasted; two pictures are taken.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "TestFiles.h"

namespace {

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    size_t nStart = 0, nEnd;
    while ((nEnd = strText.find("\r\n", nStart)) != std::string::npos)
    {
        lines.push_back(strText.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    return lines;
}

const char* const kPngSignature = "\x89PNG\r\n\x1a\n";

void RemoveFolder(const std::string& strFolder)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((strFolder + "\\*").c_str(), &data);
    while (hFind != INVALID_HANDLE_VALUE)
    {
        ::DeleteFileA((strFolder + "\\" + data.cFileName).c_str());
        if (!::FindNextFileA(hFind, &data))
        {
            ::FindClose(hFind);
            break;
        }
    }
    ::RemoveDirectoryA(strFolder.c_str());
}

TEST(HostDemoRun, CreatesEveryModelFiltersCopiesAndPastes)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    std::string strFolder = std::string(szTemp) + "host_demo_run_" + std::to_string(::GetCurrentProcessId());
    DWORD dwExit = RunHost("/demo \"" + strFolder + "\" /plugin TestTrekoraFrame.dll");
    std::string strLog = ReadWholeFile(strFolder + "\\demo.log");
    ASSERT_EQ(0u, dwExit) << strLog;

    // The handheld takes 2 m and 70 cm channels up to its 10 memories.
    std::vector<std::string> handheld = Lines(ReadWholeFile(strFolder + "\\Handheld.csv"));
    ASSERT_EQ(11u, handheld.size());
    EXPECT_EQ(0u, handheld[0].find("Location,Name,Frequency,"));
    EXPECT_EQ(0u, handheld[1].find("1,2M-1,146.940000,"));
    EXPECT_EQ(0u, handheld[4].find("4,2M-3,146.520000,"));
    EXPECT_EQ(0u, handheld[10].find("10,70CM-4,441.000000,"));
    // The HF-to-UHF mobile refuses only the 1.25 m channel; the tri-band
    // mobile refuses HF, 6 m and broadcast.
    EXPECT_EQ(15u, Lines(ReadWholeFile(strFolder + "\\Mobile.csv")).size());
    EXPECT_EQ(13u, Lines(ReadWholeFile(strFolder + "\\Tri-band.csv")).size());

    // With the first two bands (1.25 m and 2 m) unchecked, Copy takes the
    // 6 m, 70 cm, broadcast and HF channels, all of which the mobile takes.
    std::vector<std::string> pasted = Lines(ReadWholeFile(strFolder + "\\Mobile-pasted.csv"));
    ASSERT_EQ(8u, pasted.size());
    EXPECT_EQ(0u, pasted[1].find("1,70CM-1,442.125000,"));
    EXPECT_NE(std::string::npos, strLog.find("unchecked the bands 125, 2M")) << strLog;
    EXPECT_NE(std::string::npos, strLog.find("Copy: 7 visible rows")) << strLog;

    for (const char* pszPicture : { "TrekoraList.png", "RadioDocument.png" })
        EXPECT_EQ(0u, ReadWholeFile(strFolder + "\\" + pszPicture).find(kPngSignature)) << pszPicture;
    EXPECT_NE(std::string::npos, strLog.find("Create for Handheld HT-2 (2 m/70 cm): 10 channels in")) << strLog;
    EXPECT_NE(std::string::npos, strLog.find("demo finished with exit code 0")) << strLog;
    RemoveFolder(strFolder);
}

TEST(HostDemoRun, MissingPluginEndsWithAnError)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    std::string strFolder = std::string(szTemp) + "host_demo_missing_" + std::to_string(::GetCurrentProcessId());
    EXPECT_EQ(2u, RunHost("/demo \"" + strFolder + "\" /plugin NoSuchPlugin.dll"));
    EXPECT_NE(std::string::npos, ReadWholeFile(strFolder + "\\demo.log").find("could not be opened"));
    RemoveFolder(strFolder);
}

} // namespace

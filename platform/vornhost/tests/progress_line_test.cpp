// The progress line of a scripted run, shown as often as it can be while
// lines are written: what a terminal shows of every line is the line, whole.
#include <gtest/gtest.h>

#include "ProgressLine.h"

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kLines = 2000;

// What a terminal shows of each line of the stream: what follows the line's
// last carriage return.
std::vector<std::string> ShownLines(const std::string& strStream)
{
    std::vector<std::string> lines;
    std::istringstream stream(strStream);
    for (std::string line; std::getline(stream, line);) {
        const size_t nReturn = line.rfind('\r');
        lines.push_back(nReturn == std::string::npos ? line : line.substr(nReturn + 1));
    }
    return lines;
}

TEST(ProgressLine, NeverBreaksALine)
{
    HANDLE hRead = NULL, hWrite = NULL;
    ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, NULL, 0));
    std::string strFirst, strStream;
    std::thread reader;
    {
        // Shown at once, and again every millisecond.
        CProgressLine progress(hWrite, hWrite, TRUE, 0, 1);
        progress.Step("reading the list");
        // The lines start once the progress line is there.
        char buffer[256];
        DWORD cbRead = 0;
        ASSERT_TRUE(::ReadFile(hRead, buffer, sizeof(buffer), &cbRead, NULL));
        strFirst.assign(buffer, cbRead);
        reader = std::thread([&] {
            char chunk[4096];
            DWORD cbChunk = 0;
            while (::ReadFile(hRead, chunk, sizeof(chunk), &cbChunk, NULL) && cbChunk > 0)
                strStream.append(chunk, cbChunk);
        });
        for (int i = 0; i < kLines; ++i)
            progress.Output(L"line " + std::to_wstring(i));
        progress.Error(L"export: the last line");
    }
    ::CloseHandle(hWrite);
    reader.join();
    ::CloseHandle(hRead);

    EXPECT_EQ(strFirst.find("\rreading the list... 0 s"), 0u) << strFirst;
    std::vector<std::string> expected;
    for (int i = 0; i < kLines; ++i)
        expected.push_back("line " + std::to_string(i));
    expected.push_back("export: the last line");
    std::vector<std::string> shown = ShownLines(strFirst + strStream);
    // The progress line is cleared at the end: blanks after the last line.
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + expected.size()), expected);
    for (size_t i = expected.size(); i < shown.size(); ++i)
        EXPECT_EQ(shown[i].find_first_not_of(' '), std::string::npos) << shown[i];
}

} // namespace

// The host started without a display (this test runs without DISPLAY, and
// so does the host it starts): no window can be made, so it says what is
// missing on standard error and ends with its own exit code, not a fault.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "HostProcess.h"

namespace {

const DWORD kNoMainWindowExitCode = 9;     // the host's, for a main window it could not open

TEST(HostWithoutDisplay, EndsWithAMessageSayingWhatIsMissing)
{
    std::string strError;
    EXPECT_EQ(kNoMainWindowExitCode, RunHost("", &strError));
    EXPECT_NE(std::string::npos, strError.find("there is no display to show its windows on")) << strError;
}

} // namespace

// A crash under the project's Wine set-up must end the program at once (no
// debugger waiting for a person), so that a crashing test fails fast.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CrashingProgram, EndsWithinSecondsWithAFailingStatus) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" --crash";

    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &si, &pi));
    DWORD waited = WaitForSingleObject(pi.hProcess, 15000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the crashed program was still running after 15 s";
    EXPECT_NE(status, 0u);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--crash") {
        SetErrorMode(0);
        volatile int* nowhere = nullptr;
        return *nowhere;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Runs an mdbtools command (a reader nobody here wrote) and captures its output.
#pragma once
#include <cstdio>
#include <sys/wait.h>
#include <string>

inline std::string RunCommand(const std::string& strCommand, int* pnStatus = nullptr) {
    std::string strOut;
    FILE* pipe = popen((strCommand + " 2>&1").c_str(), "r");
    if (!pipe) return strOut;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) strOut.append(buffer, n);
    int nStatus = pclose(pipe);
    if (pnStatus) *pnStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return strOut;
}

inline std::string TempPath(const std::string& strName) {
    return testing::TempDir() + strName;
}

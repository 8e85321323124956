// Everything written to standard error (file descriptor 2, as libmdb writes
// its warnings) while the capture lives, for a test to see.
#pragma once
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class CStandardErrorCapture {
public:
    explicit CStandardErrorCapture(const std::string& strPath) : m_strPath(strPath) {
        fflush(stderr);
        m_nSaved = dup(2);
        int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~CStandardErrorCapture() { Stop(); }

    // What was written; standard error goes to where it went before.
    std::string Stop() {
        if (m_nSaved >= 0) {
            fflush(stderr);
            dup2(m_nSaved, 2);
            close(m_nSaved);
            m_nSaved = -1;
        }
        std::string strText;
        if (FILE* pFile = fopen(m_strPath.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pFile)) > 0) strText.append(buffer, n);
            fclose(pFile);
        }
        return strText;
    }

private:
    std::string m_strPath;
    int m_nSaved = -1;
};

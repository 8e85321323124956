// Whole files as text, for the tests that check what the host wrote.
#pragma once

#include <stdio.h>
#include <string>

inline std::string ReadWholeFile(const std::string& strPath)
{
    std::string strText;
    if (FILE* pFile = fopen(strPath.c_str(), "rb"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
            strText.append(buffer, n);
        fclose(pFile);
    }
    return strText;
}

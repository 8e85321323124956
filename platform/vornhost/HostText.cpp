#include "HostText.h"

#include <vector>

std::wstring Widened(LPCSTR lpszAnsi)
{
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, lpszAnsi, -1, NULL, 0);
    std::wstring strWide(nWide > 0 ? (size_t)nWide : 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpszAnsi, -1, &strWide[0], nWide);
    strWide.resize(strWide.size() - 1);
    return strWide;
}

std::string Utf8(const std::wstring& strText)
{
    const int nWide = (int)strText.size();
    std::string strUtf8((size_t)::WideCharToMultiByte(CP_UTF8, 0, strText.data(), nWide, NULL, 0, NULL, NULL), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, strText.data(), nWide, &strUtf8[0], (int)strUtf8.size(), NULL, NULL);
    return strUtf8;
}

// A text of ASCII letters only, as a channel list mostly is, is its own UTF-8.
std::string AnsiToUtf8(LPCSTR lpszAnsi)
{
    const char* p = lpszAnsi;
    while (*p != '\0' && (unsigned char)*p < 0x80)
        ++p;
    return *p == '\0' ? std::string(lpszAnsi, (size_t)(p - lpszAnsi)) : Utf8(Widened(lpszAnsi));
}

BOOL ToAnsi(const std::wstring& strText, CString& strAnsi)
{
    BOOL bDefaultUsed = FALSE;
    const int nWide = (int)strText.size() + 1;
    // No best fit: a letter the code page lacks must not pass for a look-alike.
    const int nAnsi = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, strText.c_str(), nWide, NULL, 0, NULL, NULL);
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, strText.c_str(), nWide, strAnsi.GetBuffer(nAnsi), nAnsi, NULL,
                          &bDefaultUsed);
    strAnsi.ReleaseBuffer();
    return !bDefaultUsed;
}

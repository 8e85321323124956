// Text between the driver (UTF-8 inside) and the client's ANSI code page.
#pragma once
#include <iconv.h>
#include <string>

class CCodePage {
public:
    CCodePage() = default;
    ~CCodePage();
    CCodePage(const CCodePage&) = delete;
    CCodePage& operator=(const CCodePage&) = delete;

    // nCodePage is a Windows code page number (1252, 1250, 65001 ...).
    bool Open(int nCodePage);
    int GetNumber() const { return m_nCodePage; }

    // Characters the code page lacks become '?'.
    std::string FromUtf8(const std::string& strUtf8) const;
    std::string ToUtf8(const std::string& strAnsi) const;

private:
    static std::string Convert(iconv_t cd, const std::string& strIn, bool bFromUtf8);
    int m_nCodePage = 0;
    iconv_t m_toAnsi = (iconv_t)-1;
    iconv_t m_toUtf8 = (iconv_t)-1;
};

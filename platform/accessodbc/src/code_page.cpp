#include "code_page.h"

#include <cerrno>

CCodePage::~CCodePage() {
    if (m_toAnsi != (iconv_t)-1) iconv_close(m_toAnsi);
    if (m_toUtf8 != (iconv_t)-1) iconv_close(m_toUtf8);
}

bool CCodePage::Open(int nCodePage) {
    std::string strName = nCodePage == 65001 ? "UTF-8" : "CP" + std::to_string(nCodePage);
    m_toAnsi = iconv_open(strName.c_str(), "UTF-8");
    m_toUtf8 = iconv_open("UTF-8", strName.c_str());
    m_nCodePage = nCodePage;
    return m_toAnsi != (iconv_t)-1 && m_toUtf8 != (iconv_t)-1;
}

std::string CCodePage::FromUtf8(const std::string& strUtf8) const {
    // Plain ASCII is the same in every code page that a client may use.
    for (unsigned char ch : strUtf8)
        if (ch >= 0x80) return Convert(m_toAnsi, strUtf8, true);
    return strUtf8;
}

std::string CCodePage::ToUtf8(const std::string& strAnsi) const {
    for (unsigned char ch : strAnsi)
        if (ch >= 0x80) return Convert(m_toUtf8, strAnsi, false);
    return strAnsi;
}

std::string CCodePage::Convert(iconv_t cd, const std::string& strIn, bool bFromUtf8) {
    std::string strOut;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = const_cast<char*>(strIn.data());
    size_t nIn = strIn.size();
    char buffer[1024];
    while (nIn > 0) {
        char* pOut = buffer;
        size_t nOut = sizeof buffer;
        size_t n = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        strOut.append(buffer, pOut - buffer);
        if (n != (size_t)-1 || errno == E2BIG) continue;
        // An unmappable or broken sequence: one '?' for the whole character.
        strOut += '?';
        size_t nSkip = 1;
        if (bFromUtf8)
            while (nSkip < nIn && ((unsigned char)pIn[nSkip] & 0xc0) == 0x80) nSkip++;
        pIn += nSkip;
        nIn -= nSkip;
    }
    return strOut;
}

#include "code_page.h"

#include <algorithm>
#include <cerrno>

namespace {

const char kUnmappable = '?';

bool IsHighSurrogate(char16_t ch) { return ch >= 0xd800 && ch < 0xdc00; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xdc00 && ch < 0xe000; }

}  // namespace

CCodePage::~CCodePage() {
    for (iconv_t cd : {m_toAnsi, m_toUtf8, m_fromUtf16})
        if (cd != (iconv_t)-1) iconv_close(cd);
}

bool CCodePage::Open(int nCodePage) {
    std::string strName = IconvName(nCodePage);
    m_toAnsi = iconv_open(strName.c_str(), "UTF-8");
    m_toUtf8 = iconv_open("UTF-8", strName.c_str());
    m_nCodePage = nCodePage;
    if (m_toAnsi == (iconv_t)-1 || m_toUtf8 == (iconv_t)-1) return false;
    if (BuildSingleByteTable()) return true;
    m_fromUtf16 = iconv_open(strName.c_str(), "UTF-16LE");
    return m_fromUtf16 != (iconv_t)-1;
}

std::string CCodePage::IconvName(int nCodePage) {
    return nCodePage == 65001 ? "UTF-8" : "CP" + std::to_string(nCodePage);
}

// A byte that only begins a character (EINVAL) means a code page of more
// bytes a character.
bool CCodePage::DecodeSingleBytes(int nCodePage, char16_t (&table)[256]) {
    iconv_t cd = iconv_open("UTF-16LE", IconvName(nCodePage).c_str());
    if (cd == (iconv_t)-1) return false;
    bool bSingleByte = true;
    for (int nByte = 0; nByte < 256 && bSingleByte; nByte++) {
        char chIn = (char)nByte;
        unsigned char out[4];
        char* pIn = &chIn;
        char* pOut = (char*)out;
        size_t nIn = 1, nOut = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        bool bDecoded = iconv(cd, &pIn, &nIn, &pOut, &nOut) != (size_t)-1;
        bSingleByte = bDecoded || errno != EINVAL;
        table[nByte] = bDecoded && sizeof out - nOut == 2 ? (char16_t)(out[0] | out[1] << 8) : 0;
    }
    iconv_close(cd);
    return bSingleByte;
}

// A code page whose every character is one byte converts by table: the
// inverse of its 256 bytes.
bool CCodePage::BuildSingleByteTable() {
    char16_t bytes[256];
    if (!DecodeSingleBytes(m_nCodePage, bytes)) return false;
    m_fromUnicode.assign(0x10000, kUnmappable);
    for (int nByte = 0xff; nByte > 0; nByte--)
        if (bytes[nByte]) m_fromUnicode[bytes[nByte]] = (char)nByte;
    return true;
}

void CCodePage::FromUtf16(const char16_t* pText, size_t nUnits, std::string& strOut) const {
    strOut.clear();
    if (m_fromUnicode.empty()) {
        std::string strIn((const char*)pText, nUnits * 2);
        strOut = Convert(m_fromUtf16, strIn, formUtf16);
        return;
    }
    strOut.resize(nUnits);
    size_t nOut = 0;
    for (size_t i = 0; i < nUnits; i++) {
        char16_t ch = pText[i];
        if (ch < 0x80) {
            strOut[nOut++] = (char)ch;
            continue;
        }
        if (IsHighSurrogate(ch) && i + 1 < nUnits && IsLowSurrogate(pText[i + 1])) i++;
        strOut[nOut++] = m_fromUnicode[ch];
    }
    strOut.resize(nOut);
}

std::string CCodePage::FromUtf8(const std::string& strUtf8) const {
    // Plain ASCII is the same in every code page that a client may use.
    for (unsigned char ch : strUtf8)
        if (ch >= 0x80) return Convert(m_toAnsi, strUtf8, formUtf8);
    return strUtf8;
}

std::string CCodePage::ToUtf8(const std::string& strAnsi) const {
    for (unsigned char ch : strAnsi)
        if (ch >= 0x80) return Convert(m_toUtf8, strAnsi, formAnsi);
    return strAnsi;
}

// Bytes of the character at pIn that cannot be converted (at least one).
size_t CCodePage::CharacterSize(const char* pIn, size_t nIn, EForm nForm) {
    size_t nSize = 1;
    if (nForm == formUtf8)
        while (nSize < nIn && ((unsigned char)pIn[nSize] & 0xc0) == 0x80) nSize++;
    if (nForm == formUtf16) {
        char16_t ch = (unsigned char)pIn[0] | (unsigned char)pIn[1] << 8;
        nSize = IsHighSurrogate(ch) && nIn >= 4 && IsLowSurrogate((unsigned char)pIn[2] | (unsigned char)pIn[3] << 8) ? 4 : 2;
    }
    return std::min(nSize, nIn);
}

std::string CCodePage::Convert(iconv_t cd, const std::string& strIn, EForm nForm) {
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
        strOut += kUnmappable;
        size_t nSkip = CharacterSize(pIn, nIn, nForm);
        pIn += nSkip;
        nIn -= nSkip;
    }
    return strOut;
}

// Text between the driver and the client's ANSI code page: the file's texts
// come as UTF-16 and go straight to the code page; statements, names and
// messages are UTF-8 inside.
#pragma once
#include <iconv.h>
#include <string>
#include <vector>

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
    // Replaces strOut; a surrogate pair is one character.
    void FromUtf16(const char16_t* pText, size_t nUnits, std::string& strOut) const;

    // Each byte of a code page of one byte a character as UTF-16 (0 where the
    // code page has none). False for a code page iconv does not know, or of
    // more bytes a character.
    static bool DecodeSingleBytes(int nCodePage, char16_t (&table)[256]);

private:
    enum EForm { formAnsi, formUtf8, formUtf16 };
    static size_t CharacterSize(const char* pIn, size_t nIn, EForm nForm);
    static std::string Convert(iconv_t cd, const std::string& strIn, EForm nForm);
    static std::string IconvName(int nCodePage);
    bool BuildSingleByteTable();
    int m_nCodePage = 0;
    iconv_t m_toAnsi = (iconv_t)-1;
    iconv_t m_toUtf8 = (iconv_t)-1;
    iconv_t m_fromUtf16 = (iconv_t)-1;      // for code pages of more than one byte a character
    std::vector<char> m_fromUnicode;         // a single-byte code page: its byte per UTF-16 unit
};

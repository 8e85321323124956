// Text between the driver and the client's ANSI code page: texts,
// statements, names and messages are UTF-8 inside; a text of plain ASCII is
// the same in every code page a client may use and is handed over as it is.
#pragma once
#include <iconv.h>
#include <mutex>
#include <string>
#include <string_view>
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
    // The text in the code page: the bytes themselves when they need no
    // conversion, else converted into buffer.
    std::string_view FromUtf8(const char* pText, size_t nSize, std::string& buffer) const;

    // Appends nUnits UTF-16LE units (at any address) as UTF-8: a surrogate
    // pair is one character, a surrogate without its other half U+FFFD.
    static void AppendUtf16Le(const unsigned char* pUnits, size_t nUnits, std::string& strUtf8);
    static void AppendCodePoint(char32_t ch, std::string& strUtf8);
    // UTF-8 as UTF-16 (a wide client's text), a broken sequence as U+FFFD.
    static std::u16string Utf8ToUtf16(std::string_view utf8);
    static bool IsAscii(const unsigned char* pText, size_t nSize);
    static bool IsHighSurrogate(char16_t ch) { return ch >= 0xd800 && ch < 0xdc00; }

    // Each byte of a code page of one byte a character as UTF-16 (0 where the
    // code page has none). False for a code page iconv does not know, or of
    // more bytes a character.
    static bool DecodeSingleBytes(int nCodePage, char16_t (&table)[256]);

private:
    enum EForm { formAnsi, formUtf8 };
    static size_t CharacterSize(const char* pIn, size_t nIn, EForm nForm);
    static std::string Convert(iconv_t cd, const std::string& strIn, EForm nForm);
    static std::string IconvName(int nCodePage);
    void BuildSingleByteTable();
    void FromUtf8ByTable(const char* pText, size_t nSize, std::string& strOut) const;
    int m_nCodePage = 0;
    iconv_t m_toAnsi = (iconv_t)-1;
    iconv_t m_toUtf8 = (iconv_t)-1;
    std::vector<char> m_fromUnicode;         // a single-byte code page: its byte per character of the BMP
    // iconv keeps a conversion's state: one thread at a time converts (a
    // statement's rows are read ahead while the client's calls convert too).
    mutable std::mutex m_iconvUse;
};

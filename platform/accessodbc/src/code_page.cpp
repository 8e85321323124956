/*
 * Converts text between UTF-8 and one ANSI code page, with static helpers between UTF-8 and
 * UTF-16. Open comes first: it sets up an iconv descriptor for each direction and, for a
 * single-byte code page, a reverse table. FromUtf8 then hands the bytes through, looks them up in
 * the table or goes through iconv, in that order of preference; ToUtf8 knows only the first and
 * the last way. The two iconv paths share the mutex, while the table is only read after Open and
 * needs no lock.
 */
#include "code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

const char kUnmappable = '?';
const int kUtf8CodePage = 65001;
const char32_t kReplacement = 0xfffd;

bool IsLowSurrogate(char16_t ch) { return ch >= 0xdc00 && ch < 0xe000; }

// The character of the UTF-8 sequence at p (at most nSize bytes), and its
// bytes in nLength; a byte that begins no sequence is a character of its own.
char32_t DecodeUtf8(const unsigned char* p, size_t nSize, size_t& nLength) {
    const unsigned char ch = p[0];
    nLength = ch >= 0xf0 ? 4 : ch >= 0xe0 ? 3 : ch >= 0xc0 ? 2 : 1;
    // A sequence cut off by the end of the text counts as a single byte, so nothing past nSize is
    // read.
    if (nLength > nSize) nLength = 1;
    // A byte that does not continue the sequence sets the length to 1, which also ends the loop.
    // The caller then moves on by one byte and tries again from there.
    for (size_t i = 1; i < nLength; i++)
        if ((p[i] & 0xc0) != 0x80) nLength = 1;
    if (nLength == 1) return ch < 0x80 ? ch : kReplacement;
    // The mask keeps the payload bits of the first byte. E2 82 AC has length 3: E2 & 0x0F is 2,
    // then 0x82, then 0x20AC.
    char32_t chOut = ch & (0x7f >> nLength);
    for (size_t i = 1; i < nLength; i++) chOut = chOut << 6 | (p[i] & 0x3f);
    return chOut;
}

}  // namespace

CCodePage::~CCodePage() {
    // (iconv_t)-1 marks a descriptor that was never opened or failed to open. If only one of the
    // two opened, only that one is closed.
    for (iconv_t cd : {m_toAnsi, m_toUtf8})
        if (cd != (iconv_t)-1) iconv_close(cd);
}

bool CCodePage::Open(int nCodePage) {
    std::string strName = IconvName(nCodePage);
    // iconv_open takes the target first and the source second.
    m_toAnsi = iconv_open(strName.c_str(), "UTF-8");
    m_toUtf8 = iconv_open("UTF-8", strName.c_str());
    m_nCodePage = nCodePage;
    if (m_toAnsi == (iconv_t)-1 || m_toUtf8 == (iconv_t)-1) return false;
    // Needs m_nCodePage to be set already. A code page without a table is no failure; its text
    // goes through iconv.
    BuildSingleByteTable();
    return true;
}

std::string CCodePage::IconvName(int nCodePage) {
    return nCodePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(nCodePage);
}

// A byte that only begins a character (EINVAL) means a code page of more
// bytes a character.
bool CCodePage::DecodeSingleBytes(int nCodePage, char16_t (&table)[256]) {
    // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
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
        // Any other error only means that this byte has no character: it gets 0 and the loop goes
        // on. After EINVAL the loop stops and the rest of the table stays unfilled.
        bSingleByte = bDecoded || errno != EINVAL;
        // nOut is the room left, so 4 - 2 means that one UTF-16 unit was written. In code page
        // 1252 byte 0x80 gives AC 20, read as 0x20AC.
        table[nByte] = bDecoded && sizeof out - nOut == 2 ? (char16_t)(out[0] | out[1] << 8) : 0;
    }
    iconv_close(cd);
    return bSingleByte;
}

// A code page whose every character is one byte converts by table: the
// inverse of its 256 bytes. Others convert through iconv.
void CCodePage::BuildSingleByteTable() {
    char16_t bytes[256];
    // Leaving m_fromUnicode empty is what tells FromUtf8 to use iconv.
    if (!DecodeSingleBytes(m_nCodePage, bytes)) return;
    m_fromUnicode.assign(0x10000, kUnmappable);
    // Counting down lets the lowest byte win when several decode to the same character, as it is
    // written last.
    for (int nByte = 0xff; nByte > 0; nByte--)
        if (bytes[nByte]) m_fromUnicode[bytes[nByte]] = (char)nByte;
}

std::string_view CCodePage::FromUtf8(const char* pText, size_t nSize, std::string& buffer) const {
    // Plain ASCII is the same in every code page that a client may use.
    if (m_nCodePage == kUtf8CodePage || IsAscii((const unsigned char*)pText, nSize)) return std::string_view(pText, nSize);
    if (!m_fromUnicode.empty()) FromUtf8ByTable(pText, nSize, buffer);
    else {
        std::lock_guard<std::mutex> lock(m_iconvUse);
        buffer = Convert(m_toAnsi, std::string(pText, nSize), formUtf8);
    }
    return buffer;
}

std::string CCodePage::FromUtf8(const std::string& strUtf8) const {
    std::string buffer;
    // The view is copied into a string of its own before the local buffer goes away.
    return std::string(FromUtf8(strUtf8.data(), strUtf8.size(), buffer));
}

void CCodePage::FromUtf8ByTable(const char* pText, size_t nSize, std::string& strOut) const {
    // Each character takes at least one byte of UTF-8 and gives exactly one here, so nSize is
    // enough room; the end is cut off afterwards.
    strOut.resize(nSize);
    size_t nOut = 0;
    for (size_t i = 0; i < nSize;) {
        size_t nLength = 1;
        char32_t ch = DecodeUtf8((const unsigned char*)pText + i, nSize - i, nLength);
        strOut[nOut++] = ch < 0x80 ? (char)ch : ch < m_fromUnicode.size() ? m_fromUnicode[ch] : kUnmappable;
        i += nLength;
    }
    strOut.resize(nOut);
}

void CCodePage::AppendCodePoint(char32_t ch, std::string& strUtf8) {
    if (ch < 0x80) {
        strUtf8 += (char)ch;
        return;
    }
    static const unsigned char kLeadMarks[] = {0, 0xc0, 0xe0, 0xf0};      // by the bytes that follow
    const int nTrailing = ch < 0x800 ? 1 : ch < 0x10000 ? 2 : 3;
    // For 0x20AC two bytes follow: the first is E0 | 2 = E2, then come 82 and AC.
    strUtf8 += (char)(kLeadMarks[nTrailing] | ch >> (6 * nTrailing));
    for (int i = nTrailing - 1; i >= 0; i--) strUtf8 += (char)(0x80 | (ch >> (6 * i) & 0x3f));
}

void CCodePage::AppendUtf16Le(const unsigned char* pUnits, size_t nUnits, std::string& strUtf8) {
    // Putting each unit together from its bytes works at odd addresses and on any byte order.
    auto unit = [pUnits](size_t i) { return (char16_t)(pUnits[2 * i] | pUnits[2 * i + 1] << 8); };
    for (size_t i = 0; i < nUnits; i++) {
        char32_t ch = unit(i);
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the second
        // half, so the loop does not meet it again.
        if (CCodePage::IsHighSurrogate(unit(i)) && i + 1 < nUnits && IsLowSurrogate(unit(i + 1)))
            ch = 0x10000 + ((ch - 0xd800) << 10) + (unit(++i) - 0xdc00);
        else if (CCodePage::IsHighSurrogate(unit(i)) || IsLowSurrogate(unit(i)))
            ch = kReplacement;
        AppendCodePoint(ch, strUtf8);
    }
}

std::u16string CCodePage::Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // No sequence gives more units than it has bytes (four bytes make two units), so the string
    // never has to grow.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t nLength = 1;
        char32_t ch = DecodeUtf8((const unsigned char*)utf8.data() + i, utf8.size() - i, nLength);
        i += nLength;
        if (ch < 0x10000) {
            out.push_back((char16_t)ch);
            continue;
        }
        // The reverse of the pairing above: 0x1F600 less 0x10000 is 0xF600, which splits into D83D
        // and DE00.
        out.push_back((char16_t)(0xd800 + ((ch - 0x10000) >> 10)));
        out.push_back((char16_t)(0xdc00 + ((ch - 0x10000) & 0x3ff)));
    }
    return out;
}

// Eight bytes at a time: every text of a row passes here.
bool CCodePage::IsAscii(const unsigned char* pText, size_t nSize) {
    const uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    for (uint64_t nWord; i + sizeof nWord <= nSize; i += sizeof nWord) {
        // memcpy reads the word from any address, aligned or not.
        memcpy(&nWord, pText + i, sizeof nWord);
        if (nWord & kHighBits) return false;
    }
    for (; i < nSize; i++)
        if (pText[i] >= 0x80) return false;
    return true;
}

std::string CCodePage::ToUtf8(const std::string& strAnsi) const {
    for (unsigned char ch : strAnsi)
        if (ch >= 0x80) {
            // The lock is taken only once a byte outside ASCII is found; plain texts return
            // without waiting.
            std::lock_guard<std::mutex> lock(m_iconvUse);
            return Convert(m_toUtf8, strAnsi, formAnsi);
        }
    return strAnsi;
}

// Bytes of the character at pIn that cannot be converted (at least one).
size_t CCodePage::CharacterSize(const char* pIn, size_t nIn, EForm nForm) {
    // In UTF-8 the continuation bytes belong to the character, so an unmappable E2 82 AC is
    // skipped as three bytes and leaves one '?'. In ANSI text one byte is skipped.
    size_t nSize = 1;
    if (nForm == formUtf8)
        while (nSize < nIn && ((unsigned char)pIn[nSize] & 0xc0) == 0x80) nSize++;
    return std::min(nSize, nIn);
}

std::string CCodePage::Convert(iconv_t cd, const std::string& strIn, EForm nForm) {
    std::string strOut;
    // The descriptor is reused from text to text, so any state left by the last one is cleared.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = const_cast<char*>(strIn.data());
    size_t nIn = strIn.size();
    char buffer[1024];
    while (nIn > 0) {
        char* pOut = buffer;
        size_t nOut = sizeof buffer;
        size_t n = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        // iconv may have converted part of the text before it stopped, so its output is kept
        // before the result is judged.
        strOut.append(buffer, pOut - buffer);
        // E2BIG means only that buffer is full: pIn and nIn have moved on, and the next round
        // continues from there.
        if (n != (size_t)-1 || errno == E2BIG) continue;
        // An unmappable or broken sequence: one '?' for the whole character.
        strOut += kUnmappable;
        size_t nSkip = CharacterSize(pIn, nIn, nForm);
        pIn += nSkip;
        nIn -= nSkip;
    }
    return strOut;
}

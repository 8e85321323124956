// File layout written here, the same in both versions (4096-byte pages in
// Jet 4, 2048-byte pages in Jet 3):
//   0 header, 1 unused, 2 the catalog's definition (MSysObjects),
//   3 the usage-map rows of every table, then the usage-map pages (type
//   0x05) that the map rows point to, then the catalog's data pages, then
//   per user table its definition and its data pages.
#include "jetwrite.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

// Where the two versions differ: page size, the offsets of the data page,
// table definition and column entry fields, and the size of the counts and
// offsets of a row.
struct CJetFormat {
    int m_nPageSize;
    int m_nRowCountOffset;      // data page: row count, then the row offsets
    // One pointer leads to one bitmap page, so this caps how far into the file a table's data may
    // lie. In Jet 4 that is 17 pointers of 32736 pages, 556512 pages in all. Build refuses a table
    // that needs more.
    int m_nMapPointers;         // page pointers of one usage-map row
    int m_nEncryptedHeader;     // header bytes from 0x18 that RC4 covers
    // table definition
    int m_nDefinitionRows, m_nTableType, m_nColumnsStart, m_nUsageMap, m_nFreeMap;
    // column entry: its size and fields
    int m_nColumnEntry, m_nColumnNumber, m_nVarIndex, m_nRowColumnNumber, m_nSortOrder, m_nFlags, m_nFixedOffset,
        m_nLength;
    int m_nRowCountSize;        // bytes of a row's column count and of its offsets
    int m_nCharSize;            // bytes a character of a Text column takes at most

    // Where the row offsets begin, right after the two-byte row count: 10 in Jet 3 and 14 in Jet
    // 4.
    int DataHeader() const { return m_nRowCountOffset + 2; }
    // The bitmap follows four bytes of page header, one bit a page: 2044 * 8 = 16352 pages in Jet
    // 3 and 4092 * 8 = 32736 in Jet 4.
    int MapBitsPerPage() const { return (m_nPageSize - 4) * 8; }
};

namespace {

// The values are matched to CJetFormat's fields by position, so a field added or moved there has
// to be added or moved in both of these lists as well.
const CJetFormat kJet3Format = {2048, 8, 33, 126, 12, 20, 43, 35, 39, 18, 1, 3, 5, 7, 13, 14, 16, 1, 1};
const CJetFormat kJet4Format = {4096, 12, 17, 128, 16, 40, 63, 55, 59, 25, 5, 7, 9, 11, 15, 21, 23, 2, 2};
const uint32_t kCatalogPage = 2;
const uint32_t kMapRowsPage = 3;
const int kJumpSegment = 256;       // Jet 3: row offsets are one byte, with a jump table per 256 bytes
const uint8_t kUnusedJump = 0xff;
const uint16_t kCodePage = 1252;    // of the header, and of every Jet 3 text
const uint16_t kGeneralSortOrder = 0x409;
const uint16_t kJet3TextCodePage = 0x4e4;   // a Jet 3 Text column's code page field

const CJetFormat& FormatOf(JetVersion nVersion) { return nVersion == jetVersion3 ? kJet3Format : kJet4Format; }

typedef std::vector<uint8_t> CPage;

// Little-endian whatever the host's byte order, and written byte by byte, so p needs no alignment.
// Higher bits of n are dropped, which AppendJet3Offsets and EncodeRow do not rely on here: they
// pass values that fit.
void PutU16(uint8_t* p, uint32_t n) { p[0] = n & 0xff; p[1] = (n >> 8) & 0xff; }
void PutU32(uint8_t* p, uint32_t n) { PutU16(p, n & 0xffff); PutU16(p + 2, n >> 16); }

void AppendU16(std::vector<uint8_t>& out, uint32_t n) {
    out.push_back(n & 0xff);
    out.push_back((n >> 8) & 0xff);
}

// The header's bytes from 0x18 are RC4-encrypted with a fixed key.
void Rc4(const uint8_t* pKey, int nKey, uint8_t* pData, int nData) {
    uint8_t s[256];
    for (int i = 0; i < 256; i++) s[i] = (uint8_t)i;
    for (int i = 0, j = 0; i < 256; i++) {
        j = (j + s[i] + pKey[i % nKey]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < nData; n++) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        pData[n] ^= s[(s[i] + s[j]) & 0xff];
    }
}

// Characters beyond U+FFFF become two units, and the callers count units: such a character uses up
// two of a Text column's m_nLength.
std::u16string Utf8ToUtf16(const std::string& str) {
    std::u16string out;
    size_t i = 0;
    while (i < str.size()) {
        uint8_t c = str[i];
        // The lead byte's top bits tell how many bytes follow; a continuation byte in the lead's
        // place gives -1 and is refused.
        int nMore = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (nMore < 0 || i + nMore >= str.size())
            throw CJetError("text is not valid UTF-8: " + str);
        // The mask keeps the lead byte's payload bits. For C3 A9, nMore is 1 and the mask 0x1f,
        // which leaves 3; the second byte adds 0x29, so cp is (3 << 6) | 0x29 = 0xe9.
        uint32_t cp = nMore == 0 ? c : c & (0x3f >> nMore);
        for (int k = 1; k <= nMore; k++) {
            uint8_t t = str[i + k];
            if ((t & 0xc0) != 0x80) throw CJetError("text is not valid UTF-8: " + str);
            cp = (cp << 6) | (t & 0x3f);
        }
        i += nMore + 1;
        // A surrogate pair: U+1F600 less 0x10000 is 0xf600, whose upper ten bits give 0xd83d and
        // lower ten 0xde00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xd800 + (cp >> 10)));
            out.push_back(char16_t(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

// Jet 4 texts are UCS-2; the compressed form (FF FE, then one byte per
// character) is used when every character fits a byte and none is 0.
void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
    // An empty text appends nothing, not even the FF FE mark; the null mask is what tells it from
    // NULL. "Abcd" takes six bytes compressed instead of eight.
    bool bCompress = !text.empty();
    for (char16_t ch : text)
        if (ch == 0 || ch > 0xff) bCompress = false;
    if (bCompress) {
        out.push_back(0xff);
        out.push_back(0xfe);
        for (char16_t ch : text) out.push_back((uint8_t)ch);
    } else {
        for (char16_t ch : text) AppendU16(out, ch);
    }
}

// Windows-1252's characters from 0x80 to 0x9f (0: none); the rest is Latin-1.
const char16_t kWindows1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// Throws for a character the code page lacks, rather than putting a substitute in the file. U+20AC
// is entry 0 of the table and gives 0x80; U+2122 is entry 25 and gives 0x99.
uint8_t Windows1252Byte(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xa0 && ch <= 0xff)) return (uint8_t)ch;
    for (int i = 0; i < 32; i++)
        if (kWindows1252High[i] == ch && ch != 0) return (uint8_t)(0x80 + i);
    char szCode[16];
    // The code named is a UTF-16 unit: a character beyond U+FFFF is reported by its first
    // surrogate, U+1F600 as U+D83D.
    snprintf(szCode, sizeof szCode, "U+%04X", (unsigned)ch);
    throw CJetError(std::string("character ") + szCode + " has no place in a Jet 3 text (code page 1252)");
}

// Jet 3 texts are bytes of the code page.
void AppendCodePageText(std::vector<uint8_t>& out, const std::u16string& text) {
    for (char16_t ch : text) out.push_back(Windows1252Byte(ch));
}

void AppendTextOf(JetVersion nVersion, std::vector<uint8_t>& out, const std::u16string& text) {
    if (nVersion == jetVersion3) AppendCodePageText(out, text);
    else AppendText(out, text);
}

// A long value (a memo's text, an OLE object's bytes) held in the row
// itself: its length with bit 31 set, eight unused bytes (where a pointer
// to a long-value page would be), then the bytes.
void AppendInlineLongValue(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
    // The header's place is kept as an index, since the resize may move the buffer. Five bytes of
    // data take 17 in the row, their length field reading 0x80000005.
    size_t nHeader = out.size();
    out.resize(nHeader + 12, 0);
    PutU32(&out[nHeader], (uint32_t)data.size() | 0x80000000u);
    out.insert(out.end(), data.begin(), data.end());
}

// Goes through from_chars, so the decimal sign is a point in whatever locale the program runs.
// from_chars takes neither leading blanks nor a plus sign, so both are stepped over first; it must
// then use up the whole text, which refuses "12x" and "12 ". A value out of T's range is refused
// too, and so is a minus sign when T is unsigned.
template <typename T> T ParseNumber(const std::string& str, const char* pszType) {
    T value{};
    const char* pEnd = str.data() + str.size();
    const char* pBegin = str.data();
    while (pBegin < pEnd && *pBegin == ' ') pBegin++;
    if (pBegin < pEnd && *pBegin == '+') pBegin++;
    auto result = std::from_chars(pBegin, pEnd, value);
    if (result.ec != std::errc() || result.ptr != pEnd || pBegin == pEnd)
        throw CJetError("\"" + str + "\" is not a valid " + pszType);
    return value;
}

// The words are compared whole and by case: "tRUE" or " 1" throws instead of counting as false.
bool ParseBoolean(const std::string& str) {
    static const char* trueWords[] = {"1", "-1", "true", "yes", "True", "Yes", "TRUE", "YES"};
    static const char* falseWords[] = {"0", "false", "no", "False", "No", "FALSE", "NO"};
    for (const char* w : trueWords) if (str == w) return true;
    for (const char* w : falseWords) if (str == w) return false;
    throw CJetError("\"" + str + "\" is not a valid boolean");
}

// Days since 1899-12-30, the day fraction holding the time, which counts
// forward from midnight before that day too: 1899-12-29 06:00 is -1.25.
double ParseDateTime(const std::string& str) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char tail = 0;
    // The count of fields read tells the forms apart: 3 is a date alone, 6 a date with its time. A
    // character after the seconds lands in tail and makes 7, and a time without its seconds gives
    // 4 or 5; both are refused.
    int n = sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &m, &d, &hh, &mm, &ss, &tail);
    if ((n != 3 && n != 6) || y < 100 || m < 1 || m > 12 || d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 59)
        throw CJetError("\"" + str + "\" is not a valid date (YYYY-MM-DD [HH:MM:SS], years 100 to 9999)");
    // Days from the civil calendar (proleptic Gregorian).
    int yy = y - (m <= 2);
    // Years are counted from March, so that a leap day falls at the end of its year, and grouped
    // in eras of 400 years, which have 146097 days each.
    int era = (yy >= 0 ? yy : yy - 399) / 400;
    int yoe = yy - era * 400;
    // Days since 1 March. January counts as month 10 of the year before, so 1 January gives (153 *
    // 10 + 2) / 5 = 306.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-01-01, yy is 1999, era 4, yoe 399 and doe 146037, which makes 10957 days; with the
    // 25569 added next the stored value is 36526.
    long days = era * 146097L + doe - 719468L;   // since 1970-01-01
    days += 25569;                               // 1899-12-30 .. 1970-01-01
    const double dTime = (hh * 3600 + mm * 60 + ss) / 86400.0;
    return days < 0 ? days - dTime : days + dTime;
}

// A currency value: a whole number of ten-thousandths.
int64_t ParseCurrency(const std::string& str) {
    const size_t nPoint = str.find('.');
    const std::string strFraction = nPoint == std::string::npos ? "" : str.substr(nPoint + 1);
    if (strFraction.size() > 4 || strFraction.find_first_not_of("0123456789") != std::string::npos)
        throw CJetError("\"" + str + "\" is not a valid currency (at most four decimals)");
    const std::string strWhole = str.substr(0, nPoint);
    // The sign is taken from the text because the number would lose it: in "-0.5" the whole part
    // is 0, yet the value must be -5000.
    const bool bNegative = !strWhole.empty() && strWhole[0] == '-';
    const uint64_t nWhole = ParseNumber<uint64_t>(bNegative ? strWhole.substr(1) : strWhole, "currency");
    // Zeros fill the fraction up to four digits: "5" becomes "5000" and "34" becomes "3400".
    const uint64_t nFraction = strFraction.empty() ? 0 : ParseNumber<uint64_t>((strFraction + "000").substr(0, 4), "currency");
    // The negative side reaches one further: the largest value is 922337203685477.5807, the
    // smallest -922337203685477.5808.
    const uint64_t nLimit = (uint64_t)INT64_MAX + (bNegative ? 1 : 0);
    // Divides the limit instead of multiplying nWhole, so the check itself cannot overflow.
    if (nWhole > (nLimit - nFraction) / 10000) throw CJetError("\"" + str + "\" is out of the currency range");
    const uint64_t nValue = nWhole * 10000 + nFraction;
    // Negated while still unsigned, because the smallest value's magnitude, 2 to the 63rd, has no
    // positive int64_t.
    return bNegative ? (int64_t)(0 - nValue) : (int64_t)nValue;
}

// An empty text gives no bytes, which EncodeRow stores as an empty value and not as NULL.
std::vector<uint8_t> ParseHexBytes(const std::string& str) {
    std::vector<uint8_t> bytes;
    if (str.size() % 2) throw CJetError("\"" + str + "\" is not hexadecimal bytes (two digits a byte)");
    for (size_t i = 0; i < str.size(); i += 2) {
        uint8_t nByte = 0;
        auto result = std::from_chars(str.data() + i, str.data() + i + 2, nByte, 16);
        // The end must be checked as well: from_chars reads "1g" as 1 without an error and merely
        // stops early.
        if (result.ec != std::errc() || result.ptr != str.data() + i + 2)
            throw CJetError("\"" + str + "\" is not hexadecimal bytes (two digits a byte)");
        bytes.push_back(nByte);
    }
    return bytes;
}

// The size in a row's fixed part, or -1 for a type kept in the variable part. A boolean counts as
// fixed with no bytes, since EncodeRow keeps its value in the null mask; code that asks for a
// fixed column must therefore test for >= 0 and not > 0.
int FixedSize(JetType type) {
    switch (type) {
    case jetBoolean: return 0;
    case jetByte: return 1;
    case jetInteger: return 2;
    case jetLong: case jetSingle: return 4;
    case jetDouble: case jetDateTime: case jetCurrency: return 8;
    default: return -1;
    }
}

// The length field of a column entry, which differs from the bytes used in a row: a boolean
// declares 1 and takes none, and a Text column of 50 characters declares 100 in Jet 4 and 50 in
// Jet 3.
int StoredLength(const CJetFormat& format, const CJetColumn& column) {
    switch (column.m_nType) {
    case jetBoolean: return 1;
    case jetText: return column.m_nLength * format.m_nCharSize;
    case jetBinary: return 255;
    case jetOle: case jetMemo: return 0;
    default: return FixedSize(column.m_nType);
    }
}

// A column name: Jet 4 gives its byte count and UCS-2, Jet 3 its length and code page bytes.
void AppendName(JetVersion nVersion, std::vector<uint8_t>& out, const std::string& strName) {
    std::u16string name = Utf8ToUtf16(strName);
    if (nVersion == jetVersion3) {
        out.push_back((uint8_t)name.size());
        AppendCodePageText(out, name);
        return;
    }
    // Names are not compressed as text values are: "Id" is 04 00 49 00 64 00.
    AppendU16(out, (uint32_t)name.size() * 2);
    for (char16_t ch : name) AppendU16(out, ch);
}

// Packs rows into data pages owned by the definition on page nOwner.
std::vector<CPage> PackRows(const CJetFormat& format, const std::vector<std::vector<uint8_t>>& rows,
                            uint32_t nOwner) {
    // Fills pages greedily in row order. The split depends on the rows' sizes alone and not on
    // nOwner, so Build can count pages with owner 0 first and get the same split when it packs
    // them for good.
    std::vector<CPage> pages;
    const int nHeader = format.DataHeader();
    size_t i = 0;
    while (i < rows.size()) {
        CPage page(format.m_nPageSize, 0);
        page[0] = 0x01;
        page[1] = 0x01;
        PutU32(&page[4], nOwner);
        // Rows are laid from the page's end downward while their offsets grow upward from the
        // header; the page is full when the two would meet.
        int nEnd = format.m_nPageSize, nCount = 0;
        while (i < rows.size()) {
            int nSize = (int)rows[i].size();
            // Room is needed for the row and for its own two-byte offset: Jet 4 rows of 100 bytes
            // go 40 to a page. A row too large for an empty page would make this loop add pages
            // without end, so AddRow's size limit has to stay in step with this test.
            if (nEnd - nSize < nHeader + 2 * (nCount + 1)) break;
            nEnd -= nSize;
            memcpy(&page[nEnd], rows[i].data(), nSize);
            PutU16(&page[nHeader + 2 * nCount], nEnd);
            nCount++;
            i++;
        }
        PutU16(&page[format.m_nRowCountOffset], nCount);
        // The free bytes left between the offsets and the lowest row: 2 in a Jet 4 page with 40
        // rows of 100 bytes.
        PutU16(&page[2], nEnd - nHeader - 2 * nCount);
        pages.push_back(page);
    }
    return pages;
}

CPage HeaderPage(JetVersion nVersion) {
    const CJetFormat& format = FormatOf(nVersion);
    CPage page(format.m_nPageSize, 0);
    page[1] = 0x01;
    // Sixteen bytes: the fifteen characters and their closing zero.
    memcpy(&page[4], "Standard Jet DB", 16);
    PutU32(&page[0x14], nVersion == jetVersion3 ? 0 : 1);
    PutU16(&page[0x3c], kCodePage);
    PutU32(&page[0x3e], 0);                 // database key: not encrypted
    PutU16(&page[nVersion == jetVersion3 ? 0x3a : 0x6e], kGeneralSortOrder);
    static const uint8_t key[4] = {0xc7, 0xda, 0x39, 0x6b};
    // Has to come last, once the code page and sort order are in place, as they lie in the
    // encrypted range. The version at 0x14 lies before it and stays readable.
    Rc4(key, 4, &page[0x18], format.m_nEncryptedHeader);
    return page;
}

// Jet 3's trailer of a row: each variable-column offset is one byte, and a
// jump table counts the 256-byte segments, one entry per segment of the
// row: the first offset (of offsets, then the end of the data) that lies at
// or beyond it, or 0xff where none does. libmdb reads the entries from the
// one nearest the null mask, and passes over a last one that no offset reaches.
void AppendJet3Offsets(std::vector<uint8_t>& out, const std::vector<uint32_t>& varStarts, size_t nNullMask) {
    std::vector<uint32_t> offsets = varStarts;
    offsets.push_back((uint32_t)out.size());     // the end of the variable data
    // The length of the finished row without its jump table: the data so far, one byte for each
    // offset, the variable-column count and the null mask.
    size_t nFixedPart = out.size() + offsets.size() + 1 + nNullMask;
    // The jump table lengthens the row it counts, so its size is tried until it settles. With 512
    // bytes before it, one entry is the first guess, but that makes 513 bytes, which need two.
    size_t nJumps = 0;
    while ((nFixedPart + nJumps - 1) / kJumpSegment != nJumps) nJumps = (nFixedPart + nJumps - 1) / kJumpSegment;
    // The low byte of each offset, the end of the data first and the first column last. With
    // columns at 20 and 300 and the end at 310, the bytes are 54, 44 and 20.
    for (size_t j = offsets.size(); j-- > 0;) out.push_back((uint8_t)(offsets[j] % kJumpSegment));
    // Written from the last segment back, to leave the first segment's entry nearest the null
    // mask. For the offsets 20, 300 and 310 there is one entry, 1, as offset number 1 is the first
    // to reach 256.
    for (size_t j = nJumps; j-- > 0;) {
        size_t nFirst = 0;
        while (nFirst < offsets.size() && offsets[nFirst] < (j + 1) * kJumpSegment) nFirst++;
        out.push_back(nFirst < offsets.size() ? (uint8_t)nFirst : kUnusedJump);
    }
    out.push_back((uint8_t)varStarts.size());
}

// Build's catalogRow gives its values in this order. A table's name has to fit the 128 characters
// of Name, or adding its catalog row fails during Build.
std::vector<CJetColumn> CatalogColumns() {
    return {{"Id", jetLong}, {"Name", jetText, 128},
            {"Type", jetInteger}, {"Flags", jetLong}, {"LvProp", jetOle}};
}

}  // namespace

CJetTable::CJetTable(const std::string& strName, const std::vector<CJetColumn>& columns, JetVersion nVersion,
                     bool bSystem)
    : m_strName(strName), m_columns(columns), m_nVersion(nVersion), m_bSystem(bSystem) {
    if (columns.empty() || columns.size() > 255)
        throw CJetError("table " + strName + ": a table needs 1 to 255 columns");
    for (const CJetColumn& column : columns) {
        int nFixed = FixedSize(column.m_nType);
        if (column.m_nType == jetText && (column.m_nLength < 1 || column.m_nLength > 255))
            throw CJetError("column " + column.m_strName + ": text length must be 1 to 255");
        // Fixed offsets count from the end of the row's column count. For the columns long, text,
        // boolean, double they are 0, -1, 4 and 4, since the boolean takes no room; the fixed part
        // is 12 bytes and the text has variable index 0.
        m_fixedOffsets.push_back(nFixed >= 0 ? m_nFixedSize : -1);
        m_varIndexes.push_back(nFixed >= 0 ? -1 : m_nVarCount);
        if (nFixed >= 0) m_nFixedSize += nFixed; else m_nVarCount++;
    }
}

// Encodes and checks before storing, so a row that throws leaves the table as it was.
void CJetTable::AddRow(const CJetRow& row) {
    std::vector<uint8_t> encoded = EncodeRow(row);
    const CJetFormat& format = FormatOf(m_nVersion);
    // What an empty page can hold after its header and one row offset: 2036 bytes in Jet 3, 4080
    // in Jet 4. PackRows depends on this limit to finish.
    if ((int)encoded.size() > format.m_nPageSize - format.DataHeader() - 2)
        throw CJetError("table " + m_strName + ": row is larger than a page");
    m_rows.push_back(std::move(encoded));
}

// A row is its column count, the fixed part, the variable values, the trailer with their offsets,
// and the null mask, in that order.
std::vector<uint8_t> CJetTable::EncodeRow(const CJetRow& row) const {
    if (row.size() != m_columns.size())
        throw CJetError("table " + m_strName + ": row has " + std::to_string(row.size()) +
                        " values, the table " + std::to_string(m_columns.size()) + " columns");
    size_t nCols = m_columns.size();
    const int nCountSize = FormatOf(m_nVersion).m_nRowCountSize;
    // The fixed part is there in full from the start, so a NULL leaves zeros in its place and the
    // later columns keep their offsets.
    std::vector<uint8_t> out(nCountSize + m_nFixedSize, 0);
    out[0] = (uint8_t)nCols;
    if (nCountSize == 2) PutU16(out.data(), (uint32_t)nCols);
    std::vector<uint8_t> nullMask((nCols + 7) / 8, 0);
    std::vector<uint32_t> varStarts;
    for (size_t i = 0; i < nCols; i++) {
        const CJetColumn& column = m_columns[i];
        const CJetValue& value = row[i];
        // Noted before the NULL test, so that a NULL column has a start too, equal to the next
        // one's. The trailer needs one start for each variable column.
        if (m_varIndexes[i] >= 0) varStarts.push_back((uint32_t)out.size());
        if (!value) continue;
        bool bSet = true;
        try {
            // Taken anew for each column, because the variable values appended to out may move its
            // buffer.
            uint8_t* p = m_fixedOffsets[i] >= 0 ? &out[nCountSize + m_fixedOffsets[i]] : nullptr;
            switch (column.m_nType) {
            // The bit in the null mask is the value itself, so a false boolean is stored just as a
            // NULL one.
            case jetBoolean: bSet = ParseBoolean(*value); break;
            case jetByte: *p = ParseNumber<uint8_t>(*value, "byte"); break;
            case jetInteger: PutU16(p, (uint16_t)ParseNumber<int16_t>(*value, "integer")); break;
            case jetLong: PutU32(p, (uint32_t)ParseNumber<int32_t>(*value, "long integer")); break;
            case jetSingle: {
                float f = ParseNumber<float>(*value, "single");
                memcpy(p, &f, 4);
                break;
            }
            case jetDouble: case jetDateTime: {
                double d = column.m_nType == jetDouble ? ParseNumber<double>(*value, "double")
                                                       : ParseDateTime(*value);
                memcpy(p, &d, 8);
                break;
            }
            case jetText: {
                std::u16string text = Utf8ToUtf16(*value);
                if ((int)text.size() > column.m_nLength)
                    throw CJetError("text of " + std::to_string(text.size()) +
                                    " characters is longer than " + std::to_string(column.m_nLength));
                AppendTextOf(m_nVersion, out, text);
                break;
            }
            case jetCurrency: {
                int64_t n = ParseCurrency(*value);
                memcpy(p, &n, 8);
                break;
            }
            case jetMemo: {
                std::vector<uint8_t> text;
                AppendTextOf(m_nVersion, text, Utf8ToUtf16(*value));
                AppendInlineLongValue(out, text);
                break;
            }
            case jetOle: AppendInlineLongValue(out, ParseHexBytes(*value)); break;
            case jetBinary: {
                std::vector<uint8_t> bytes = ParseHexBytes(*value);
                if (bytes.size() > 255) throw CJetError("a binary value holds at most 255 bytes");
                out.insert(out.end(), bytes.begin(), bytes.end());
                break;
            }
            }
        } catch (const CJetError& e) {
            throw CJetError("column " + column.m_strName + ": " + e.what());
        }
        // A set bit means that the column has a value: column 9 is bit 1 of byte 1.
        if (bSet) nullMask[i / 8] |= uint8_t(1 << (i % 8));
    }
    if (m_nVarCount > 0 && m_nVersion == jetVersion3) {
        AppendJet3Offsets(out, varStarts, nullMask.size());
    } else if (m_nVarCount > 0) {
        // The trailer runs backward: the end, the starts from last to first, the count. A long and
        // the text "Ab" take 2 + 4 + 4 bytes, so the end is 10 and the start 6; the trailer is 0A
        // 00 06 00 01 00, and the null mask 03 completes a row of 17 bytes. A table without
        // variable columns has no trailer at all.
        AppendU16(out, (uint32_t)out.size());    // end of the variable data
        for (size_t j = varStarts.size(); j-- > 0;) AppendU16(out, varStarts[j]);
        AppendU16(out, (uint32_t)m_nVarCount);
    }
    out.insert(out.end(), nullMask.begin(), nullMask.end());
    return out;
}

void CJetTable::WriteDefinition(uint8_t* pPage, uint32_t nMapRow) const {
    const CJetFormat& format = FormatOf(m_nVersion);
    // Grown in the order it is read: the fixed header, the column entries, the column names in the
    // same order, then the closing 0xffff.
    std::vector<uint8_t> def(format.m_nColumnsStart, 0);
    def[0] = 0x02;
    def[1] = 0x01;
    // Counts the rows held now, so Build must have put the catalog's final rows in place before it
    // calls this.
    PutU32(&def[format.m_nDefinitionRows], (uint32_t)m_rows.size());
    const int nTableType = format.m_nTableType;
    def[nTableType] = m_bSystem ? 0x53 : 0x4e;
    PutU16(&def[nTableType + 1], (uint32_t)m_columns.size());      // most columns a row has
    PutU16(&def[nTableType + 3], (uint32_t)m_nVarCount);
    PutU16(&def[nTableType + 5], (uint32_t)m_columns.size());
    PutU32(&def[format.m_nUsageMap], nMapRow);
    // Both map fields name the same row, as Build makes a single usage map for a table.
    PutU32(&def[format.m_nFreeMap], nMapRow);
    for (size_t i = 0; i < m_columns.size(); i++) {
        std::vector<uint8_t> entry(format.m_nColumnEntry, 0);
        const CJetColumn& column = m_columns[i];
        bool bFixed = m_fixedOffsets[i] >= 0;
        entry[0] = (uint8_t)column.m_nType;
        PutU16(&entry[format.m_nColumnNumber], (uint32_t)i);
        // The index among the variable columns, by which a reader finds the value's start in the
        // row's trailer; a fixed column has its offset below instead.
        PutU16(&entry[format.m_nVarIndex], bFixed ? 0 : (uint32_t)m_varIndexes[i]);
        PutU16(&entry[format.m_nRowColumnNumber], (uint32_t)i);
        if (column.m_nType == jetText) {
            PutU16(&entry[format.m_nSortOrder], kGeneralSortOrder);
            if (m_nVersion == jetVersion3) PutU16(&entry[format.m_nSortOrder + 2], kJet3TextCodePage);
        }
        entry[format.m_nFlags] = bFixed ? 0x03 : 0x02;
        PutU16(&entry[format.m_nFixedOffset], bFixed ? (uint32_t)m_fixedOffsets[i] : 0);
        PutU16(&entry[format.m_nLength], (uint32_t)StoredLength(format, column));
        def.insert(def.end(), entry.begin(), entry.end());
    }
    for (const CJetColumn& column : m_columns) AppendName(m_nVersion, def, column.m_strName);
    AppendU16(def, 0xffff);
    if (def.size() > (size_t)format.m_nPageSize)
        throw CJetError("table " + m_strName + ": definition does not fit one page");
    // Filled in last, when the entries and names have given the definition its full length.
    PutU32(&def[8], (uint32_t)def.size());
    if (m_nVersion == jetVersion3) memcpy(&def[2], "VC", 2);
    else PutU16(&def[2], format.m_nPageSize - 8 - (uint32_t)def.size());
    memcpy(pPage, def.data(), def.size());
}

// The reference points into a vector and is good only until the next AddTable, which may move the
// tables: fill one table before adding another.
CJetTable& CJetDatabase::AddTable(const std::string& strName, const std::vector<CJetColumn>& columns) {
    if (strName.empty()) throw CJetError("a table needs a name");
    m_tables.emplace_back(strName, columns, m_nVersion);
    return m_tables.back();
}

std::vector<uint8_t> CJetDatabase::Build() const {
    const CJetFormat& format = FormatOf(m_nVersion);
    const uint32_t nBitsPerMap = format.MapBitsPerPage();
    // The catalog's rows have a fixed size, so the page count is known
    // before the definition pages they point to are numbered.
    CJetTable catalog("MSysObjects", CatalogColumns(), m_nVersion, true);
    // The page number goes into Id, a long of four bytes whatever its value, so rows made with
    // page 0 pack just as the final ones do.
    auto catalogRow = [](const CJetTable& table, uint32_t nPage) {
        return CJetRow{std::to_string(nPage), table.m_strName,
                       std::string("1"), std::string("0"), std::nullopt};
    };
    for (const CJetTable& table : m_tables) catalog.AddRow(catalogRow(table, 0));
    std::vector<const CJetTable*> tables{&catalog};        // the catalog first, then the user tables
    for (const CJetTable& table : m_tables) tables.push_back(&table);
    std::vector<uint32_t> dataCounts;
    for (const CJetTable* pTable : tables) dataCounts.push_back((uint32_t)PackRows(format, pTable->m_rows, 0).size());

    // Where each table's data begins and its definition lies, after nMapPages usage-map pages.
    std::vector<uint32_t> firstData, definitionPages;
    // With one catalog data page, a user table of three data pages and two map pages, the
    // catalog's data is page 6, the table's definition page 7, its data pages 8 to 10, and the
    // file has 11 pages.
    auto plan = [&](uint32_t nMapPages) {
        uint32_t nNext = kMapRowsPage + 1 + nMapPages;
        firstData.assign(1, nNext);
        definitionPages.assign(1, kCatalogPage);
        nNext += dataCounts[0];
        for (size_t t = 1; t < tables.size(); t++) {
            definitionPages.push_back(nNext);
            firstData.push_back(nNext + 1);
            nNext += 1 + dataCounts[t];
        }
        return nNext;
    };
    // Map type 1: pointers to bitmap pages, each covering the pages its bits count.
    auto mapsOf = [&](size_t t) { return dataCounts[t] ? (firstData[t] + dataCounts[t] - 1) / nBitsPerMap + 1 : 0; };
    // The map pages come before the data they map, as in a file Access
    // writes: a file cut short keeps them. They move the pages they count,
    // so their number is found by trying until it no longer grows.
    uint32_t nMapPages = 0, nPages = 0;
    for (;;) {
        nPages = plan(nMapPages);
        uint32_t nNeeded = 0;
        // Bitmaps count from the file's first page and not from the table's own, so a small table
        // far into a Jet 4 file, at page 40000, needs two. More map pages push the data further
        // back, so the number needed does not fall and the loop settles.
        for (size_t t = 0; t < tables.size(); t++) nNeeded += mapsOf(t);
        if (nNeeded == nMapPages) break;
        nMapPages = nNeeded;
    }
    // The rows with page 0 give way to the real ones, the same tables in the same order, so the
    // catalog still fills the pages planned for it.
    catalog.m_rows.clear();
    for (size_t t = 1; t < tables.size(); t++) catalog.AddRow(catalogRow(*tables[t], definitionPages[t]));

    std::vector<CPage> file(nPages, CPage(format.m_nPageSize, 0));
    file[0] = HeaderPage(m_nVersion);
    std::vector<std::vector<uint8_t>> mapRows;
    uint32_t nNextMap = kMapRowsPage + 1;
    for (size_t t = 0; t < tables.size(); t++) {
        // The map reference is a page number with the row's number in its low byte: table 2 has
        // 0x302. That holds because mapRows is filled in table order and kept on one page.
        tables[t]->WriteDefinition(file[definitionPages[t]].data(), (kMapRowsPage << 8) | (uint32_t)t);
        std::vector<CPage> owned = PackRows(format, tables[t]->m_rows, definitionPages[t]);
        for (size_t k = 0; k < owned.size(); k++) file[firstData[t] + k] = owned[k];

        // Pointers beyond the maps the table needs stay 0.
        std::vector<uint8_t> row(1 + 4 * format.m_nMapPointers, 0);
        row[0] = 0x01;
        uint32_t nMaps = mapsOf(t);
        if (nMaps > (uint32_t)format.m_nMapPointers) throw CJetError("database too large");
        for (uint32_t m = 0; m < nMaps; m++) {
            CPage& map = file[nNextMap + m];
            map[0] = 0x05;
            map[1] = 0x01;
            PutU32(&row[1 + 4 * m], nNextMap + m);
        }
        for (uint32_t p = firstData[t]; p < firstData[t] + owned.size(); p++) {
            uint32_t nBit = p % nBitsPerMap;
            // The bitmap starts after four header bytes. Page 40000 of a Jet 4 file is bit 7264 of
            // the table's second map: byte 4 + 908, bit 0.
            file[nNextMap + p / nBitsPerMap][4 + nBit / 8] |= uint8_t(1 << (nBit % 8));
        }
        // Moves past this table's maps to the next one's; over all tables this uses just the map
        // pages that plan set aside.
        nNextMap += nMaps;
        mapRows.push_back(row);
    }
    std::vector<CPage> mapRowPages = PackRows(format, mapRows, kCatalogPage);
    // A map row takes 133 bytes in Jet 3 and 69 in Jet 4, plus its offset, so the page holds 15 or
    // 57 of them, the catalog's included: 14 or 56 user tables.
    if (mapRowPages.size() != 1) throw CJetError("too many tables");
    file[kMapRowsPage] = mapRowPages[0];

    std::vector<uint8_t> bytes;
    bytes.reserve(file.size() * format.m_nPageSize);
    for (const CPage& page : file) bytes.insert(bytes.end(), page.begin(), page.end());
    return bytes;
}

void CJetDatabase::Write(const std::string& strPath) const {
    // Built in full before the file is opened, so a build that throws leaves an existing file
    // untouched.
    std::vector<uint8_t> bytes = Build();
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    // Closed before the test, so that a failure to write out the last buffered bytes is caught
    // too.
    out.close();
    if (!out) throw CJetError("cannot write " + strPath);
}

CJetSchema ReadJetSchema(std::istream& in) {
    static const struct { const char* pszName; JetType nType; } types[] = {
        {"text", jetText}, {"memo", jetMemo}, {"single", jetSingle}, {"double", jetDouble}, {"long", jetLong},
        {"integer", jetInteger}, {"byte", jetByte}, {"boolean", jetBoolean}, {"datetime", jetDateTime},
        {"currency", jetCurrency}, {"binary", jetBinary}, {"ole", jetOle}};
    CJetSchema schema;
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
        nLine++;
        // Without a '#', find gives npos and substr keeps the whole line.
        strLine = strLine.substr(0, strLine.find('#'));
        std::istringstream words(strLine);
        std::string strName, strType;
        if (!(words >> strName)) continue;
        words >> strType;
        // Does not return, which the code after its calls counts on.
        auto fail = [&](const std::string& why) {
            throw CJetError("schema line " + std::to_string(nLine) + ": " + why);
        };
        if (schema.m_strTable.empty()) {
            if (strName != "table" || strType.empty()) fail("expected \"table <name>\"");
            schema.m_strTable = strType;
            continue;
        }
        CJetColumn column{strName};
        bool bKnown = false;
        for (const auto& t : types)
            if (strType == t.pszName) { column.m_nType = t.nType; bKnown = true; }
        if (!bKnown) fail("unknown type \"" + strType + "\"");
        // A failed read can leave 0 in the length, so the default is put back. Whether the length
        // is within 1 to 255 is checked when the table is made.
        if (column.m_nType == jetText && !(words >> column.m_nLength)) column.m_nLength = 255;
        schema.m_columns.push_back(column);
    }
    if (schema.m_columns.empty()) throw CJetError("schema defines no columns");
    return schema;
}

bool CCsvReader::ReadRow(CJetRow& row) {
    row.clear();
    int ch = m_in.get();
    // The end counts as such only before a row's first character, so a closing line break adds no
    // row. A blank line does give one, with a single NULL.
    if (ch == EOF) return false;
    m_nLine++;
    std::string strField;
    bool bQuoted = false;
    for (;;) {
        // A quote opens a quoted field only at the field's start; further on in an unquoted field
        // it is an ordinary character.
        if (ch == '"' && strField.empty() && !bQuoted) {
            bQuoted = true;
            for (;;) {
                ch = m_in.get();
                if (ch == EOF) throw CJetError("CSV line " + std::to_string(m_nLine) + ": unterminated quote");
                // Line breaks inside quotes count too, so after a row GetLine gives the last line
                // it covers.
                if (ch == '\n') m_nLine++;
                if (ch == '"') {
                    // Two quotes stand for one: "a""b" in quotes reads as a"b. A single quote ends
                    // the quoted part.
                    if (m_in.peek() != '"') break;
                    m_in.get();
                }
                strField += (char)ch;
            }
            ch = m_in.get();
            continue;
        }
        if (ch == ',' || ch == '\n' || ch == EOF) {
            // Drops the carriage return of a CRLF line end. This must come before the NULL test
            // below, or an empty last field would hold a "\r".
            if (!strField.empty() && strField.back() == '\r' && ch != ',') strField.pop_back();
            // The row a,,"" gives the text a, a NULL and an empty text.
            row.push_back(bQuoted || !strField.empty() ? CJetValue(strField) : std::nullopt);
            if (ch != ',') return true;
            strField.clear();
            bQuoted = false;
        } else {
            strField += (char)ch;
        }
        ch = m_in.get();
    }
}

void LoadCsvRows(CJetTable& table, std::istream& csv) {
    CCsvReader reader(csv);
    CJetRow row;
    if (!reader.ReadRow(row)) throw CJetError("CSV has no header row");
    const std::vector<CJetColumn>& columns = table.GetColumns();
    bool bMatches = row.size() == columns.size();
    // A NULL header field is tested before it is read, and counts as a mismatch.
    for (size_t i = 0; bMatches && i < row.size(); i++)
        bMatches = row[i] && *row[i] == columns[i].m_strName;
    if (!bMatches) throw CJetError("CSV header does not name the table's columns in order");
    // Read outside the try block, since ReadRow's own errors already name their line.
    while (reader.ReadRow(row)) {
        try {
            table.AddRow(row);
        } catch (const CJetError& e) {
            // The rows before the failing one stay in the table.
            throw CJetError("CSV line " + std::to_string(reader.GetLine()) + ": " + e.what());
        }
    }
}

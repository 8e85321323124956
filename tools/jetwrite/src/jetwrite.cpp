// Jet 4 file layout written here (4096-byte pages):
//   0 header, 1 unused, 2 the catalog's definition (MSysObjects),
//   3 the usage-map rows of every table, then the catalog's data pages,
//   then per user table its definition and its data pages, and last the
//   usage-map pages (type 0x05) that the map rows point to.
#include "jetwrite.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const int kPageSize = 4096;
const int kDataHeader = 14;                 // data page header, before the row offsets
const int kMapBitsPerPage = (kPageSize - 4) * 8;
const int kMapPointers = 17;                // page pointers of one usage-map row
const int kColumnEntry = 25;
const int kColumnsStart = 63;
const uint32_t kCatalogPage = 2;
const uint32_t kMapRowsPage = 3;

typedef std::array<uint8_t, kPageSize> CPage;

void PutU16(uint8_t* p, uint32_t n) { p[0] = n & 0xff; p[1] = (n >> 8) & 0xff; }
void PutU32(uint8_t* p, uint32_t n) { PutU16(p, n & 0xffff); PutU16(p + 2, n >> 16); }

void AppendU16(std::vector<uint8_t>& out, uint32_t n) {
    out.push_back(n & 0xff);
    out.push_back((n >> 8) & 0xff);
}

// The header's bytes 0x18..0x97 are RC4-encrypted with a fixed key.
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

std::u16string Utf8ToUtf16(const std::string& str) {
    std::u16string out;
    size_t i = 0;
    while (i < str.size()) {
        uint8_t c = str[i];
        int nMore = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (nMore < 0 || i + nMore >= str.size())
            throw CJetError("text is not valid UTF-8: " + str);
        uint32_t cp = nMore == 0 ? c : c & (0x3f >> nMore);
        for (int k = 1; k <= nMore; k++) {
            uint8_t t = str[i + k];
            if ((t & 0xc0) != 0x80) throw CJetError("text is not valid UTF-8: " + str);
            cp = (cp << 6) | (t & 0x3f);
        }
        i += nMore + 1;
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

// A memo held in the row itself: its length with bit 31 set, eight unused
// bytes (where a pointer to a long-value page would be), then the text.
void AppendInlineMemo(std::vector<uint8_t>& out, const std::u16string& text) {
    std::vector<uint8_t> data;
    AppendText(data, text);
    size_t nHeader = out.size();
    out.resize(nHeader + 12, 0);
    PutU32(&out[nHeader], (uint32_t)data.size() | 0x80000000u);
    out.insert(out.end(), data.begin(), data.end());
}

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

bool ParseBoolean(const std::string& str) {
    static const char* trueWords[] = {"1", "-1", "true", "yes", "True", "Yes", "TRUE", "YES"};
    static const char* falseWords[] = {"0", "false", "no", "False", "No", "FALSE", "NO"};
    for (const char* w : trueWords) if (str == w) return true;
    for (const char* w : falseWords) if (str == w) return false;
    throw CJetError("\"" + str + "\" is not a valid boolean");
}

// Days since 1899-12-30, the day fraction holding the time.
double ParseDateTime(const std::string& str) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char tail = 0;
    int n = sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &m, &d, &hh, &mm, &ss, &tail);
    if ((n != 3 && n != 6) || m < 1 || m > 12 || d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 59)
        throw CJetError("\"" + str + "\" is not a valid date (YYYY-MM-DD [HH:MM:SS])");
    // Days from the civil calendar (proleptic Gregorian).
    int yy = y - (m <= 2);
    int era = (yy >= 0 ? yy : yy - 399) / 400;
    int yoe = yy - era * 400;
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long days = era * 146097L + doe - 719468L;   // since 1970-01-01
    days += 25569;                               // 1899-12-30 .. 1970-01-01
    return days + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

int FixedSize(JetType type) {
    switch (type) {
    case jetBoolean: return 0;
    case jetByte: return 1;
    case jetInteger: return 2;
    case jetLong: case jetSingle: return 4;
    case jetDouble: case jetDateTime: return 8;
    default: return -1;
    }
}

int StoredLength(const CJetColumn& column) {
    switch (column.m_nType) {
    case jetBoolean: return 1;
    case jetText: return column.m_nLength * 2;
    case jetOle: case jetMemo: return 0;
    default: return FixedSize(column.m_nType);
    }
}

void AppendName(std::vector<uint8_t>& out, const std::string& strName) {
    std::u16string name = Utf8ToUtf16(strName);
    AppendU16(out, (uint32_t)name.size() * 2);
    for (char16_t ch : name) AppendU16(out, ch);
}

// Packs rows into data pages owned by the definition on page nOwner.
std::vector<CPage> PackRows(const std::vector<std::vector<uint8_t>>& rows, uint32_t nOwner) {
    std::vector<CPage> pages;
    size_t i = 0;
    while (i < rows.size()) {
        CPage page{};
        page[0] = 0x01;
        page[1] = 0x01;
        PutU32(&page[4], nOwner);
        int nEnd = kPageSize, nCount = 0;
        while (i < rows.size()) {
            int nSize = (int)rows[i].size();
            if (nEnd - nSize < kDataHeader + 2 * (nCount + 1)) break;
            nEnd -= nSize;
            memcpy(&page[nEnd], rows[i].data(), nSize);
            PutU16(&page[kDataHeader + 2 * nCount], nEnd);
            nCount++;
            i++;
        }
        PutU16(&page[12], nCount);
        PutU16(&page[2], nEnd - kDataHeader - 2 * nCount);
        pages.push_back(page);
    }
    return pages;
}

CPage HeaderPage() {
    CPage page{};
    page[1] = 0x01;
    memcpy(&page[4], "Standard Jet DB", 16);
    PutU32(&page[0x14], 1);                 // Jet 4
    PutU16(&page[0x3c], 1252);              // code page
    PutU32(&page[0x3e], 0);                 // database key: not encrypted
    PutU32(&page[0x6e], 0x409);             // sort order: General
    static const uint8_t key[4] = {0xc7, 0xda, 0x39, 0x6b};
    Rc4(key, 4, &page[0x18], 128);
    return page;
}

std::vector<CJetColumn> CatalogColumns() {
    return {{"Id", jetLong}, {"Name", jetText, 128},
            {"Type", jetInteger}, {"Flags", jetLong}, {"LvProp", jetOle}};
}

}  // namespace

CJetTable::CJetTable(const std::string& strName, const std::vector<CJetColumn>& columns, bool bSystem)
    : m_strName(strName), m_columns(columns), m_bSystem(bSystem) {
    if (columns.empty() || columns.size() > 255)
        throw CJetError("table " + strName + ": a table needs 1 to 255 columns");
    for (const CJetColumn& column : columns) {
        int nFixed = FixedSize(column.m_nType);
        if (column.m_nType == jetText && (column.m_nLength < 1 || column.m_nLength > 255))
            throw CJetError("column " + column.m_strName + ": text length must be 1 to 255");
        m_fixedOffsets.push_back(nFixed >= 0 ? m_nFixedSize : -1);
        m_varIndexes.push_back(nFixed >= 0 ? -1 : m_nVarCount);
        if (nFixed >= 0) m_nFixedSize += nFixed; else m_nVarCount++;
    }
}

void CJetTable::AddRow(const CJetRow& row) {
    std::vector<uint8_t> encoded = EncodeRow(row);
    if ((int)encoded.size() > kPageSize - kDataHeader - 2)
        throw CJetError("table " + m_strName + ": row is larger than a page");
    m_rows.push_back(std::move(encoded));
}

std::vector<uint8_t> CJetTable::EncodeRow(const CJetRow& row) const {
    if (row.size() != m_columns.size())
        throw CJetError("table " + m_strName + ": row has " + std::to_string(row.size()) +
                        " values, the table " + std::to_string(m_columns.size()) + " columns");
    size_t nCols = m_columns.size();
    std::vector<uint8_t> out(2 + m_nFixedSize, 0);
    PutU16(out.data(), (uint32_t)nCols);
    std::vector<uint8_t> nullMask((nCols + 7) / 8, 0);
    std::vector<uint32_t> varStarts;
    for (size_t i = 0; i < nCols; i++) {
        const CJetColumn& column = m_columns[i];
        const CJetValue& value = row[i];
        if (m_varIndexes[i] >= 0) varStarts.push_back((uint32_t)out.size());
        if (!value) continue;
        bool bSet = true;
        try {
            uint8_t* p = m_fixedOffsets[i] >= 0 ? &out[2 + m_fixedOffsets[i]] : nullptr;
            switch (column.m_nType) {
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
                AppendText(out, text);
                break;
            }
            case jetMemo: AppendInlineMemo(out, Utf8ToUtf16(*value)); break;
            case jetOle:
                throw CJetError("OLE values are not written, only NULL");
            }
        } catch (const CJetError& e) {
            throw CJetError("column " + column.m_strName + ": " + e.what());
        }
        if (bSet) nullMask[i / 8] |= uint8_t(1 << (i % 8));
    }
    if (m_nVarCount > 0) {
        AppendU16(out, (uint32_t)out.size());    // end of the variable data
        for (size_t j = varStarts.size(); j-- > 0;) AppendU16(out, varStarts[j]);
        AppendU16(out, (uint32_t)m_nVarCount);
    }
    out.insert(out.end(), nullMask.begin(), nullMask.end());
    return out;
}

void CJetTable::WriteDefinition(uint8_t* pPage, uint32_t nMapRow) const {
    std::vector<uint8_t> def(kColumnsStart, 0);
    def[0] = 0x02;
    def[1] = 0x01;
    PutU32(&def[16], (uint32_t)m_rows.size());
    def[40] = m_bSystem ? 0x53 : 0x4e;
    PutU16(&def[41], (uint32_t)m_columns.size());
    PutU16(&def[43], (uint32_t)m_nVarCount);
    PutU16(&def[45], (uint32_t)m_columns.size());
    PutU32(&def[55], nMapRow);
    PutU32(&def[59], nMapRow);
    for (size_t i = 0; i < m_columns.size(); i++) {
        uint8_t entry[kColumnEntry] = {};
        const CJetColumn& column = m_columns[i];
        bool bFixed = m_fixedOffsets[i] >= 0;
        entry[0] = (uint8_t)column.m_nType;
        PutU16(&entry[5], (uint32_t)i);
        PutU16(&entry[7], bFixed ? 0 : (uint32_t)m_varIndexes[i]);
        PutU16(&entry[9], (uint32_t)i);
        if (column.m_nType == jetText) PutU16(&entry[11], 0x409);
        entry[15] = bFixed ? 0x03 : 0x02;
        PutU16(&entry[21], bFixed ? (uint32_t)m_fixedOffsets[i] : 0);
        PutU16(&entry[23], (uint32_t)StoredLength(column));
        def.insert(def.end(), entry, entry + kColumnEntry);
    }
    for (const CJetColumn& column : m_columns) AppendName(def, column.m_strName);
    AppendU16(def, 0xffff);
    if (def.size() > (size_t)kPageSize)
        throw CJetError("table " + m_strName + ": definition does not fit one page");
    PutU32(&def[8], (uint32_t)def.size());
    PutU16(&def[2], kPageSize - 8 - (uint32_t)def.size());
    memcpy(pPage, def.data(), def.size());
}

CJetTable& CJetDatabase::AddTable(const std::string& strName, const std::vector<CJetColumn>& columns) {
    if (strName.empty()) throw CJetError("a table needs a name");
    m_tables.emplace_back(strName, columns);
    return m_tables.back();
}

std::vector<uint8_t> CJetDatabase::Build() const {
    // The catalog's rows have a fixed size, so the page count is known
    // before the definition pages they point to are numbered.
    CJetTable catalog("MSysObjects", CatalogColumns(), true);
    auto catalogRow = [](const CJetTable& table, uint32_t nPage) {
        return CJetRow{std::to_string(nPage), table.m_strName,
                       std::string("1"), std::string("0"), std::nullopt};
    };
    for (const CJetTable& table : m_tables) catalog.AddRow(catalogRow(table, 0));
    size_t nCatalogPages = PackRows(catalog.m_rows, kCatalogPage).size();

    std::vector<uint32_t> definitionPages;
    std::vector<std::vector<CPage>> dataPages;
    uint32_t nNext = kMapRowsPage + 1 + (uint32_t)nCatalogPages;
    for (const CJetTable& table : m_tables) {
        definitionPages.push_back(nNext);
        dataPages.push_back(PackRows(table.m_rows, nNext));
        nNext += 1 + (uint32_t)dataPages.back().size();
    }
    catalog.m_rows.clear();
    for (size_t t = 0; t < m_tables.size(); t++) catalog.AddRow(catalogRow(m_tables[t], definitionPages[t]));

    std::vector<const CJetTable*> tables{&catalog};
    std::vector<uint32_t> firstData{kMapRowsPage + 1};
    std::vector<std::vector<CPage>> owned{PackRows(catalog.m_rows, kCatalogPage)};
    for (size_t t = 0; t < m_tables.size(); t++) {
        tables.push_back(&m_tables[t]);
        firstData.push_back(definitionPages[t] + 1);
        owned.push_back(dataPages[t]);
    }

    std::vector<CPage> file(nNext);
    file[0] = HeaderPage();
    std::vector<std::vector<uint8_t>> mapRows;
    std::vector<CPage> mapPages;
    for (size_t t = 0; t < tables.size(); t++) {
        uint32_t nDefinition = t == 0 ? kCatalogPage : definitionPages[t - 1];
        tables[t]->WriteDefinition(file[nDefinition].data(), (kMapRowsPage << 8) | (uint32_t)t);
        for (size_t k = 0; k < owned[t].size(); k++) file[firstData[t] + k] = owned[t][k];

        // Map type 1: pointers to bitmap pages, each covering kMapBitsPerPage pages.
        std::vector<uint8_t> row(1 + 4 * kMapPointers, 0);
        row[0] = 0x01;
        if (!owned[t].empty()) {
            uint32_t nLast = firstData[t] + (uint32_t)owned[t].size() - 1;
            uint32_t nMaps = nLast / kMapBitsPerPage + 1;
            if (nMaps > (uint32_t)kMapPointers) throw CJetError("database too large");
            size_t nFirstMap = mapPages.size();
            for (uint32_t m = 0; m < nMaps; m++) {
                CPage map{};
                map[0] = 0x05;
                map[1] = 0x01;
                mapPages.push_back(map);
                PutU32(&row[1 + 4 * m], nNext + (uint32_t)(nFirstMap + m));
            }
            for (uint32_t p = firstData[t]; p <= nLast; p++) {
                CPage& map = mapPages[nFirstMap + p / kMapBitsPerPage];
                uint32_t nBit = p % kMapBitsPerPage;
                map[4 + nBit / 8] |= uint8_t(1 << (nBit % 8));
            }
        }
        mapRows.push_back(row);
    }
    std::vector<CPage> mapRowPages = PackRows(mapRows, kCatalogPage);
    if (mapRowPages.size() != 1) throw CJetError("too many tables");
    file[kMapRowsPage] = mapRowPages[0];
    file.insert(file.end(), mapPages.begin(), mapPages.end());

    std::vector<uint8_t> bytes;
    bytes.reserve(file.size() * kPageSize);
    for (const CPage& page : file) bytes.insert(bytes.end(), page.begin(), page.end());
    return bytes;
}

void CJetDatabase::Write(const std::string& strPath) const {
    std::vector<uint8_t> bytes = Build();
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    out.close();
    if (!out) throw CJetError("cannot write " + strPath);
}

CJetSchema ReadJetSchema(std::istream& in) {
    static const struct { const char* pszName; JetType nType; } types[] = {
        {"text", jetText}, {"memo", jetMemo}, {"single", jetSingle}, {"double", jetDouble}, {"long", jetLong},
        {"integer", jetInteger}, {"byte", jetByte}, {"boolean", jetBoolean}, {"datetime", jetDateTime}};
    CJetSchema schema;
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
        nLine++;
        strLine = strLine.substr(0, strLine.find('#'));
        std::istringstream words(strLine);
        std::string strName, strType;
        if (!(words >> strName)) continue;
        words >> strType;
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
        if (column.m_nType == jetText && !(words >> column.m_nLength)) column.m_nLength = 255;
        schema.m_columns.push_back(column);
    }
    if (schema.m_columns.empty()) throw CJetError("schema defines no columns");
    return schema;
}

bool CCsvReader::ReadRow(CJetRow& row) {
    row.clear();
    int ch = m_in.get();
    if (ch == EOF) return false;
    m_nLine++;
    std::string strField;
    bool bQuoted = false;
    for (;;) {
        if (ch == '"' && strField.empty() && !bQuoted) {
            bQuoted = true;
            for (;;) {
                ch = m_in.get();
                if (ch == EOF) throw CJetError("CSV line " + std::to_string(m_nLine) + ": unterminated quote");
                if (ch == '\n') m_nLine++;
                if (ch == '"') {
                    if (m_in.peek() != '"') break;
                    m_in.get();
                }
                strField += (char)ch;
            }
            ch = m_in.get();
            continue;
        }
        if (ch == ',' || ch == '\n' || ch == EOF) {
            if (!strField.empty() && strField.back() == '\r' && ch != ',') strField.pop_back();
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
    for (size_t i = 0; bMatches && i < row.size(); i++)
        bMatches = row[i] && *row[i] == columns[i].m_strName;
    if (!bMatches) throw CJetError("CSV header does not name the table's columns in order");
    while (reader.ReadRow(row)) {
        try {
            table.AddRow(row);
        } catch (const CJetError& e) {
            throw CJetError("CSV line " + std::to_string(reader.GetLine()) + ": " + e.what());
        }
    }
}

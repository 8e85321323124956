#include "jet_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "code_page.h"

namespace {

const int kOffsetMask = 0x1fff;
const int kDeletedFlag = 0x4000;    // as libmdb reads a row offset's flags
const unsigned char kDataPage = 0x01;
const unsigned char kDefinitionPage = 0x02;
const unsigned char kUsageMapPage = 0x05;
const int kOwnerOffset = 4;         // of a data page: the definition page that owns it
const int kNextPageOffset = 4;      // of a definition page: where it continues
const int kMapPageBitmap = 4;       // of a usage-map page: its bitmap
const int kInlineMapBitmap = 5;     // of a type 0 map: after its type and first page
const unsigned long kMemoFlags = 0xc0000000;   // of a memo's length: where its text is
const unsigned long kMemoInline = 0x80000000, kMemoOneRow = 0x40000000, kMemoChain = 0;
const size_t kJumpSegment = 256;    // Jet 3 row offsets are one byte, plus a jump entry per 256 bytes
const int kMaxColumnsBefore = 4;    // of a definition: the most columns, before the variable and all columns
const unsigned char kCompressedMark[2] = {0xff, 0xfe};   // a compressed Jet 4 text begins so
const int kDefaultJet3CodePage = 1252;
const unsigned long kCatalogPage = 2;           // MSysObjects' definition
const unsigned long kCatalogPageMask = 0x00ffffff;  // of an object's Id: its definition page
const size_t kHeaderSize = 0x18;                // of page 0: up to the encrypted part
const size_t kVersionOffset = 0x14;
const unsigned long kLatestVersion = 6;         // the latest Access version libmdb knows
const char* const kJetMagic = "Standard Jet DB";
const char* const kAceMagic = "Standard ACE DB";

std::string QuoteIdentifier(const std::string& str) {
    std::string strOut = "\"";
    for (char ch : str) {
        if (ch == '"') strOut += '"';
        strOut += ch;
    }
    return strOut + "\"";
}

bool IsText(int nType) { return nType == MDB_TEXT || nType == MDB_MEMO; }

// One virtual table: a table of the file.
struct CJetVtab : sqlite3_vtab {
    CJetReader* m_pReader = nullptr;
    const CJetTableInfo* m_pInfo = nullptr;
};

unsigned long GetU32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned long)p[3] << 24; }
unsigned int GetU16(const unsigned char* p) { return p[0] | p[1] << 8; }

// The offsets of a row's variable columns and the end of their data (the
// last entry), from the row's start. Jet 4 stores each in two bytes; Jet 3
// in one, with a jump table that counts the 256-byte segments: read as
// libmdb reads them, including its rule for a last, unused jump entry.
bool ReadVarOffsets(const unsigned char* pPage, bool bJet3, size_t nStart, size_t nSize, size_t nMask, size_t nVars,
                    std::vector<size_t>& offsets) {
    const size_t nEnd = nStart + nSize - 1;     // the row's last byte
    const size_t nCount = bJet3 ? 1 : 2;
    offsets.resize(nVars + 1);
    if (!bJet3) {
        if (nCount + 2 * (nVars + 1) + 2 + nMask > nSize) return false;
        for (size_t i = 0; i <= nVars; i++) offsets[i] = GetU16(pPage + nEnd - nMask - 3 - 2 * i);
        return true;
    }
    size_t nJumps = (nSize - 1) / kJumpSegment;
    if (nCount + (nVars + 1) + nJumps + 1 + nMask > nSize) return false;
    size_t nOffsetsEnd = nEnd - nMask - nJumps - 1;
    if ((nOffsetsEnd - nStart - nVars) / kJumpSegment < nJumps) nJumps--;
    size_t nJumpsUsed = 0;
    for (size_t i = 0; i <= nVars; i++) {
        while (nJumpsUsed < nJumps && i == pPage[nEnd - nMask - nJumpsUsed - 1]) nJumpsUsed++;
        offsets[i] = pPage[nOffsetsEnd - i] + nJumpsUsed * kJumpSegment;
    }
    return true;
}

// Cracks a row of the page buffer into its fields as mdb_crack_row does,
// which reads a row's null mask and offsets without checking that they lie
// inside the row and reports a value outside it on standard error. Here a
// row that is not sound is refused: its counts, offsets and values must lie
// inside it, and it may hold no more columns than the table definition's
// most (deleted columns included). A column the row does not hold (added
// later) is NULL.
bool CrackRow(MdbHandle* pMdb, MdbTableDef* pTable, size_t nMaxColumns, size_t nStart, size_t nSize,
              MdbField* pFields, std::vector<size_t>& offsets) {
    const bool bJet3 = pMdb->f->jet_version == MDB_VER_JET3;
    const size_t nCount = bJet3 ? 1 : 2;      // bytes of a column count
    const unsigned char* pPage = pMdb->pg_buf;
    if (nSize < 2 * nCount || nStart + nSize > (size_t)pMdb->fmt->pg_size) return false;
    const size_t nColumns = bJet3 ? pPage[nStart] : GetU16(pPage + nStart);
    const size_t nMask = (nColumns + 7) / 8;
    if (nColumns > nMaxColumns || 2 * nCount + nMask > nSize) return false;
    const unsigned char* pNullMask = pPage + nStart + nSize - nMask;
    size_t nVars = 0;
    if (pTable->num_var_cols > 0) {
        nVars = bJet3 ? pPage[nStart + nSize - nMask - 1] : GetU16(pPage + nStart + nSize - nMask - 2);
        if (nVars > nColumns || !ReadVarOffsets(pPage, bJet3, nStart, nSize, nMask, nVars, offsets)) return false;
    }
    size_t nFixedFound = 0;
    for (unsigned int i = 0; i < pTable->num_cols; i++) {
        const MdbColumn* pColumn = (const MdbColumn*)g_ptr_array_index(pTable->columns, i);
        MdbField& field = pFields[i];
        field.colnum = (int)i;
        field.is_fixed = pColumn->is_fixed;
        size_t nByte = pColumn->col_num / 8;
        field.is_null = nByte < nMask && (pNullMask[nByte] & (1 << (pColumn->col_num % 8))) ? 0 : 1;
        size_t nValueStart = 0, nValueSize = 0;
        if (pColumn->is_fixed && nFixedFound < nColumns - nVars) {
            nValueStart = pColumn->fixed_offset + nCount;
            nValueSize = pColumn->col_size;
            nFixedFound++;
        } else if (!pColumn->is_fixed && pColumn->var_col_num < nVars) {
            nValueStart = offsets[pColumn->var_col_num];
            if (offsets[pColumn->var_col_num + 1] < nValueStart) return false;
            nValueSize = offsets[pColumn->var_col_num + 1] - nValueStart;
        } else {
            field.is_null = 1;
            field.value = nullptr;
            field.start = field.siz = 0;
            continue;
        }
        if (nValueStart + nValueSize > nSize) return false;
        field.start = (int)(nStart + nValueStart);
        field.siz = (int)nValueSize;
        field.value = (void*)(pPage + field.start);
    }
    return true;
}

// Reads page nPage into the handle's page buffer (bAlternate: its second
// buffer) when the file holds it. The page is read here rather than by
// mdb_read_pg, which reports a page beyond the end of a file cut short
// (even while it is open) on standard error, where the client never sees
// it: here it is a page that cannot be read. A file whose pages are
// encoded (a database key) is read by libmdb, which decodes them, once the
// page is known to be in the file.
const unsigned char* ReadPage(MdbHandle* pMdb, unsigned long nPages, unsigned long nPage, bool bAlternate = false) {
    if (nPage >= nPages) return nullptr;
    const size_t nSize = pMdb->fmt->pg_size;
    const off_t nAt = (off_t)nPage * (off_t)nSize;
    FILE* pStream = pMdb->f->stream;
    if (pMdb->f->db_key) {
        struct stat st;
        const int fd = fileno(pStream);
        if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_size < nAt + (off_t)nSize)) return nullptr;
        ssize_t n = bAlternate ? mdb_read_alt_pg(pMdb, nPage) : mdb_read_pg(pMdb, nPage);
        if (n != (ssize_t)nSize) return nullptr;
        return bAlternate ? pMdb->alt_pg_buf : pMdb->pg_buf;
    }
    unsigned char* pBuffer = bAlternate ? pMdb->alt_pg_buf : pMdb->pg_buf;
    // A file is read with one call a page; a file in memory (no descriptor) through its stream.
    const int fd = fileno(pStream);
    if (fd >= 0 ? pread(fd, pBuffer, nSize, nAt) != (ssize_t)nSize
                : fseeko(pStream, nAt, SEEK_SET) != 0 || fread(pBuffer, 1, nSize, pStream) != nSize) {
        clearerr(pStream);
        return nullptr;
    }
    if (!bAlternate) pMdb->cur_pg = nPage;
    return pBuffer;
}

// One pass over the rows of a table. The scan walks the table's usage map
// and data pages itself rather than through mdb_fetch_row, which passes over
// a page it cannot read or a row it cannot decode with a line on standard
// error: a file cut short would read as a shorter table. Here every row of
// the table is delivered or the scan fails: a row that cannot be read, or
// another number of rows than the table definition records. A listed page
// that cannot be read (beyond the end of a file cut short), or that belongs
// to another table, is passed over: the row count tells whether the table
// needed it, and a page it needed is named as the damage.
class CJetScan {
public:
    enum EStep { stepRow, stepEnd, stepDamaged };

    // bCatalog: the table is the catalog, whose row count is not binding
    // (see End).
    CJetScan(MdbTableDef* pTable, unsigned long nPages, bool bCatalog = false)
        : m_pMdb(pTable->entry->mdb), m_pTable(pTable), m_nFilePages(nPages), m_bCatalog(bCatalog) {}

    // On stepDamaged, m_strDamage says what cannot be read.
    EStep Start();
    EStep Next(MdbField* pFields);

    sqlite3_int64 GetRow() const { return m_nRows; }
    std::string m_strDamage;

private:
    EStep Damaged(const std::string& strWhat) {
        m_strDamage = strWhat;
        return stepDamaged;
    }
    void PassOver(const char* pszWhat) {
        if (m_strMissing.empty()) m_strMissing = pszWhat;
    }
    EStep End();
    bool ListPages();
    void ListBits(const unsigned char* pBits, size_t nBits, unsigned long nFirstPage);
    bool IsOwnDataPage(const unsigned char* pPage) const {
        return pPage[0] == kDataPage && GetU32(pPage + kOwnerOffset) == m_pTable->entry->table_pg;
    }

    MdbHandle* m_pMdb;
    MdbTableDef* m_pTable;
    unsigned long m_nFilePages;
    bool m_bCatalog;
    bool m_bEveryPageOwn = true;            // every page the map listed was read, a data page of the table
    std::vector<unsigned long> m_pages;     // the data pages the usage map lists
    size_t m_nNextPage = 0;
    int m_nPageRow = 0;                     // next row of the current data page
    int m_nPageRows = 0;
    sqlite3_int64 m_nRows = 0;              // rows delivered
    size_t m_nMaxColumns = 0;               // the most columns a row of the table holds
    std::vector<size_t> m_offsets;          // of the current row's variable columns
    std::string m_strMissing;               // the first listed page passed over unread
};

void CJetScan::ListBits(const unsigned char* pBits, size_t nBits, unsigned long nFirstPage) {
    for (size_t i = 0; i < nBits; i++)
        if (pBits[i / 8] & (1 << (i % 8))) m_pages.push_back(nFirstPage + i);
}

// Map type 0 holds its bitmap; type 1 points to usage-map pages that hold it.
bool CJetScan::ListPages() {
    const unsigned char* pMap = m_pTable->usage_map;
    size_t nSize = m_pTable->map_sz;
    m_pages.clear();
    if (pMap[0] == 0) {
        if (nSize < kInlineMapBitmap) return false;
        ListBits(pMap + kInlineMapBitmap, (nSize - kInlineMapBitmap) * 8, GetU32(pMap + 1));
        return true;
    }
    size_t nBitsPerPage = (m_pMdb->fmt->pg_size - kMapPageBitmap) * 8;
    for (size_t i = 0; 1 + 4 * (i + 1) <= nSize; i++) {
        unsigned long nMapPage = GetU32(pMap + 1 + 4 * i);
        if (nMapPage == 0) continue;
        const unsigned char* pPage = ReadPage(m_pMdb, m_nFilePages, nMapPage, true);
        if (!pPage || pPage[0] != kUsageMapPage) {
            PassOver("the list of its pages cannot be read");
            m_bEveryPageOwn = false;
            continue;
        }
        ListBits(pPage + kMapPageBitmap, nBitsPerPage, i * nBitsPerPage);
    }
    return true;
}

CJetScan::EStep CJetScan::Start() {
    m_nNextPage = 0;
    m_nPageRow = m_nPageRows = 0;
    m_nRows = 0;
    m_strMissing.clear();
    m_bEveryPageOwn = true;
    // The definition was read before the scan, so its page is in the file.
    const unsigned char* pDefinition = ReadPage(m_pMdb, m_nFilePages, m_pTable->entry->table_pg, true);
    if (!pDefinition) return Damaged("the table definition cannot be read");
    m_nMaxColumns = GetU16(pDefinition + m_pMdb->fmt->tab_num_cols_offset - kMaxColumnsBefore);
    if (!ListPages()) return Damaged("the list of its pages cannot be read");
    return stepRow;
}

// The rows are complete when there are as many as the definition records.
// The catalog's definition is laid out alike in every file of a version, so
// its count is the one field of it that its rows depend on, and a damaged
// count must not lose the list of tables: where every page its map lists
// held its rows, those rows are all of them.
CJetScan::EStep CJetScan::End() {
    if (m_nRows == (sqlite3_int64)m_pTable->num_rows) return stepEnd;
    if (m_bCatalog && m_bEveryPageOwn) return stepEnd;
    if (!m_strMissing.empty()) return Damaged(m_strMissing);
    return Damaged(std::to_string(m_nRows) + " of its " + std::to_string(m_pTable->num_rows) + " rows are found");
}

// A row may hold fewer columns than the table (columns added later); libmdb
// gives the missing ones as NULL.
CJetScan::EStep CJetScan::Next(MdbField* pFields) {
    for (;;) {
        while (m_nPageRow >= m_nPageRows) {
            if (m_nNextPage == m_pages.size()) return End();
            const unsigned char* pPage = ReadPage(m_pMdb, m_nFilePages, m_pages[m_nNextPage++]);
            if (!pPage) PassOver("a page cannot be read");
            m_nPageRow = 0;
            m_bEveryPageOwn = m_bEveryPageOwn && pPage && IsOwnDataPage(pPage);
            m_nPageRows = pPage && IsOwnDataPage(pPage) ? GetU16(pPage + m_pMdb->fmt->row_count_offset) : 0;
        }
        int nRow = m_nPageRow++;
        int nStart = 0;
        size_t nSize = 0;
        bool bFound = mdb_find_row(m_pMdb, nRow, &nStart, &nSize) == 0;
        if (bFound && (nStart & kDeletedFlag)) continue;
        nStart &= kOffsetMask;
        if (!bFound || !CrackRow(m_pMdb, m_pTable, m_nMaxColumns, nStart, nSize, pFields, m_offsets))
            return Damaged("a row cannot be read");
        m_nRows++;
        return stepRow;
    }
}

// One scan of a table. Each scan reads through its own clone of the file
// handle, so that two scans (a self-join) do not share a page buffer.
struct CJetCursor : sqlite3_vtab_cursor {
    MdbHandle* m_pMdb = nullptr;
    MdbTableDef* m_pTable = nullptr;
    std::unique_ptr<CJetScan> m_pScan;
    MdbField m_fields[MDB_MAX_COLS];
    bool m_bEof = true;
    std::string m_text;                 // a text decoded from the file
    std::string m_memo;                 // a memo's stored bytes
};

CJetVtab* VtabOf(sqlite3_vtab_cursor* pCursor) { return static_cast<CJetVtab*>(pCursor->pVtab); }

int SetError(sqlite3_vtab* pVtab, const std::string& strMessage) {
    sqlite3_free(pVtab->zErrMsg);
    pVtab->zErrMsg = sqlite3_mprintf("%s", strMessage.c_str());
    return SQLITE_ERROR;
}

std::string DamagedMessage(CJetVtab* pVtab, const char* pszWhat) {
    return "The database file '" + pVtab->m_pReader->GetPath() + "' is damaged: " + pszWhat +
           " in table '" + pVtab->m_pInfo->m_strName + "'.";
}

int ConnectTable(sqlite3* db, void* pAux, int argc, const char* const* argv, sqlite3_vtab** ppVtab,
                 char** pzErr) {
    CJetReader* pReader = static_cast<CJetReader*>(pAux);
    size_t nIndex = argc > 3 ? strtoul(argv[3], nullptr, 10) : (size_t)-1;
    if (nIndex >= pReader->GetTables().size()) {
        *pzErr = sqlite3_mprintf("unknown table");
        return SQLITE_ERROR;
    }
    const CJetTableInfo& info = pReader->GetTables()[nIndex];
    std::string strSql = "CREATE TABLE x(";
    for (size_t i = 0; i < info.m_columns.size(); i++) {
        const CJetColumnInfo& column = info.m_columns[i];
        if (i) strSql += ", ";
        // Jet compares texts without regard to case.
        strSql += QuoteIdentifier(column.m_strName) + " " + pReader->DeclaredType(column) +
                  (IsText(column.m_nType) ? " COLLATE NOCASE" : "");
    }
    strSql += ")";
    int rc = sqlite3_declare_vtab(db, strSql.c_str());
    if (rc != SQLITE_OK) {
        *pzErr = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    CJetVtab* pVtab = new CJetVtab();
    pVtab->m_pReader = pReader;
    pVtab->m_pInfo = &info;
    *ppVtab = pVtab;
    return SQLITE_OK;
}

int DisconnectTable(sqlite3_vtab* pVtab) {
    sqlite3_free(pVtab->zErrMsg);
    delete static_cast<CJetVtab*>(pVtab);
    return SQLITE_OK;
}

int BestIndex(sqlite3_vtab* pVtab, sqlite3_index_info* pInfo) {
    // A full scan is the only access path: the file's indexes are not used.
    pInfo->estimatedRows = static_cast<CJetVtab*>(pVtab)->m_pInfo->m_nRows;
    pInfo->estimatedCost = (double)pInfo->estimatedRows + 1;
    return SQLITE_OK;
}

// Row nRow of a page as mdb_find_row finds it (flags removed), checked against the page.
bool FindRowOnPage(const unsigned char* pPage, const MdbFormatConstants* pFormat, unsigned int nRow, size_t& nStart,
                   size_t& nSize) {
    const size_t nPageSize = pFormat->pg_size, nCountAt = pFormat->row_count_offset;
    if (nRow >= GetU16(pPage + nCountAt) || nCountAt + 2 * (nRow + 2) > nPageSize) return false;
    nStart = GetU16(pPage + nCountAt + 2 + 2 * nRow) & kOffsetMask;
    size_t nNext = nRow == 0 ? nPageSize : GetU16(pPage + nCountAt + 2 * nRow) & kOffsetMask;
    if (nStart > nNext || nNext > nPageSize) return false;
    nSize = nNext - nStart;
    return true;
}

// A row that holds a usage map, given as page << 8 | row, as libmdb finds it.
bool IsMapRowPresent(MdbHandle* pMdb, unsigned long nPages, unsigned long nPageRow) {
    const unsigned char* pPage = ReadPage(pMdb, nPages, nPageRow >> 8, true);
    size_t nStart = 0, nSize = 0;
    return pPage && FindRowOnPage(pPage, pMdb->fmt, nPageRow & 0xff, nStart, nSize);
}

// Whether a definition's columns and their names lie inside its pages, as
// mdb_read_columns reads them: the pages are one stream, each after the
// first from its byte 8, and libmdb goes on to the next page already when
// an item ends at a page's end.
bool AreColumnsInside(const MdbHandle* pMdb, const std::vector<unsigned char>& stream) {
    const MdbFormatConstants* pFormat = pMdb->fmt;
    const bool bJet3 = pMdb->f->jet_version == MDB_VER_JET3;
    const unsigned long nColumns = GetU16(stream.data() + pFormat->tab_num_cols_offset);
    const unsigned long nRealIndexes = GetU32(stream.data() + pFormat->tab_num_ridxs_offset);
    if (nColumns > MDB_MAX_COLS || nRealIndexes > stream.size()) return false;
    size_t nAt = pFormat->tab_cols_start_offset + nRealIndexes * pFormat->tab_ridx_entry_size +
                 nColumns * pFormat->tab_col_entry_size;
    const size_t nLengthSize = bJet3 ? 1 : 2;
    for (unsigned long i = 0; i < nColumns && nAt + nLengthSize < stream.size(); i++)
        nAt += nLengthSize + (bJet3 ? stream[nAt] : GetU16(stream.data() + nAt));
    return nAt < stream.size();
}

// mdb_read_table reports a definition page that is not one, a page beyond
// the end of the file or a usage map row it cannot find on standard error,
// and mdb_read_columns follows a definition into further pages without
// looking: they are checked here first. A definition goes on into further
// pages only as far as its columns need, as libmdb reads it: a damaged link
// beyond them, or a free map (which a reader does not use) whose row is
// lost, leaves the table readable.
bool IsDefinitionReadable(MdbHandle* pMdb, unsigned long nPages, unsigned long nPage) {
    const unsigned char* pPage = ReadPage(pMdb, nPages, nPage, true);
    if (!pPage || pPage[0] != kDefinitionPage) return false;
    std::vector<unsigned char> stream(pPage, pPage + pMdb->fmt->pg_size);
    unsigned long nNext = GetU32(pPage + kNextPageOffset);
    // A chain longer than the file is a loop.
    for (unsigned long nLinks = 0; !AreColumnsInside(pMdb, stream); nLinks++) {
        const unsigned char* pNext = nNext && nLinks < nPages ? ReadPage(pMdb, nPages, nNext, true) : nullptr;
        if (!pNext || pNext[0] != kDefinitionPage) return false;
        stream.insert(stream.end(), pNext + kNextPageOffset + 4, pNext + pMdb->fmt->pg_size);
        nNext = GetU32(pNext + kNextPageOffset);
    }
    return IsMapRowPresent(pMdb, nPages, GetU32(stream.data() + pMdb->fmt->tab_usage_map_offset)) &&
           ReadPage(pMdb, nPages, GetU32(stream.data() + pMdb->fmt->tab_free_map_offset) >> 8, true);
}

// libmdb follows a table's usage map without checking that it was found,
// and cracks rows into arrays of MDB_MAX_COLS fields: a definition whose map
// row is missing or of an unknown type, or with more columns, is refused here.
// The table comes with its columns read.
MdbTableDef* ReadTableChecked(MdbCatalogEntry* pEntry, unsigned long nPages) {
    if (!IsDefinitionReadable(pEntry->mdb, nPages, pEntry->table_pg)) return nullptr;
    MdbTableDef* pTable = mdb_read_table(pEntry);
    if (pTable && pTable->num_cols <= MDB_MAX_COLS && pTable->usage_map && pTable->map_sz > 1 &&
        (pTable->usage_map[0] == 0 || pTable->usage_map[0] == 1) && mdb_read_columns(pTable))
        return pTable;
    if (pTable) mdb_free_tabledef(pTable);
    return nullptr;
}

// The index of a table's column, or -1.
int ColumnIndex(MdbTableDef* pTable, const char* pszName) {
    for (unsigned int i = 0; i < pTable->num_cols; i++)
        if (g_ascii_strcasecmp(((MdbColumn*)g_ptr_array_index(pTable->columns, i))->name, pszName) == 0) return (int)i;
    return -1;
}

// A whole number of a fixed column; 0 when it is NULL.
long FieldNumber(const MdbHandle* pMdb, const MdbField& field) {
    if (field.is_null) return 0;
    const unsigned char* p = pMdb->pg_buf + field.start;
    return field.siz == 2 ? (int16_t)GetU16(p) : field.siz == 4 ? (int32_t)GetU32(p) : 0;
}

int CloseCursor(sqlite3_vtab_cursor* pBase) {
    CJetCursor* pCursor = static_cast<CJetCursor*>(pBase);
    if (pCursor->m_pTable) mdb_free_tabledef(pCursor->m_pTable);
    if (pCursor->m_pMdb) mdb_close(pCursor->m_pMdb);
    delete pCursor;
    return SQLITE_OK;
}

int OpenCursor(sqlite3_vtab* pBase, sqlite3_vtab_cursor** ppCursor) {
    CJetVtab* pVtab = static_cast<CJetVtab*>(pBase);
    CJetCursor* pCursor = new CJetCursor();
    pCursor->pVtab = pBase;
    *ppCursor = pCursor;
    pCursor->m_pMdb = mdb_clone_handle(pVtab->m_pReader->GetHandle());
    MdbCatalogEntry* pEntry = nullptr;
    for (unsigned int i = 0; pCursor->m_pMdb && i < pCursor->m_pMdb->num_catalog; i++) {
        MdbCatalogEntry* p = (MdbCatalogEntry*)g_ptr_array_index(pCursor->m_pMdb->catalog, i);
        if (p->object_type == MDB_TABLE && p->table_pg == pVtab->m_pInfo->m_nDefinitionPage) pEntry = p;
    }
    unsigned long nPages = pVtab->m_pReader->GetPageCount();
    if (pEntry) pCursor->m_pTable = ReadTableChecked(pEntry, nPages);
    if (pCursor->m_pTable && pCursor->m_pTable->num_cols == pVtab->m_pInfo->m_columns.size()) {
        pCursor->m_pScan = std::make_unique<CJetScan>(pCursor->m_pTable, nPages);
        return SQLITE_OK;
    }
    *ppCursor = nullptr;
    CloseCursor(pCursor);
    return SetError(pBase, DamagedMessage(pVtab, "the table definition cannot be read"));
}

int Advance(CJetCursor* pCursor, CJetScan::EStep nStep) {
    if (nStep == CJetScan::stepRow) nStep = pCursor->m_pScan->Next(pCursor->m_fields);
    pCursor->m_bEof = nStep != CJetScan::stepRow;
    if (nStep != CJetScan::stepDamaged) return SQLITE_OK;
    return SetError(pCursor->pVtab, DamagedMessage(VtabOf(pCursor), pCursor->m_pScan->m_strDamage.c_str()));
}

int Filter(sqlite3_vtab_cursor* pBase, int, const char*, int, sqlite3_value**) {
    CJetCursor* pCursor = static_cast<CJetCursor*>(pBase);
    return Advance(pCursor, pCursor->m_pScan->Start());
}

int Next(sqlite3_vtab_cursor* pBase) { return Advance(static_cast<CJetCursor*>(pBase), CJetScan::stepRow); }

int Eof(sqlite3_vtab_cursor* pBase) { return static_cast<CJetCursor*>(pBase)->m_bEof; }

int RowId(sqlite3_vtab_cursor* pBase, sqlite3_int64* pnRow) {
    *pnRow = static_cast<CJetCursor*>(pBase)->m_pScan->GetRow();
    return SQLITE_OK;
}

// A value libmdb formats (dates, GUIDs), as text.
void ResultFormatted(sqlite3_context* pContext, char* psz) {
    sqlite3_result_text(pContext, psz ? psz : "", -1, SQLITE_TRANSIENT);
    g_free(psz);
}

// The stored bytes of a memo: in the row itself after its 12-byte header, in
// one row of a long-value page, or in a chain of such rows that each begin
// with the page and row of the next. libmdb's reader reports a memo it
// cannot follow on standard error; here it is damage. The long-value pages
// go through the handle's second buffer, so the data page stays.
bool ReadMemo(MdbHandle* pMdb, unsigned long nPages, const unsigned char* pHeader, size_t nSize, std::string& bytes) {
    const unsigned long nWord = GetU32(pHeader);
    const size_t nLength = nWord & ~kMemoFlags;
    const unsigned long nKind = nWord & kMemoFlags;
    bytes.clear();
    if (nKind == kMemoInline) {
        if (nLength > nSize - MDB_MEMO_OVERHEAD) return false;
        bytes.assign((const char*)pHeader + MDB_MEMO_OVERHEAD, nLength);
        return true;
    }
    if (nKind != kMemoOneRow && nKind != kMemoChain) return false;
    const size_t nLink = nKind == kMemoChain ? 4 : 0;
    unsigned long nPageRow = GetU32(pHeader + 4);
    for (unsigned long nLinks = 0; nPageRow != 0 && bytes.size() < nLength; nLinks++) {
        const unsigned char* pPage = nLinks < nPages ? ReadPage(pMdb, nPages, nPageRow >> 8, true) : nullptr;
        size_t nStart = 0, nRowSize = 0;
        if (!pPage || !FindRowOnPage(pPage, pMdb->fmt, nPageRow & 0xff, nStart, nRowSize) || nRowSize < nLink)
            return false;
        bytes.append((const char*)pPage + nStart + nLink, nRowSize - nLink);
        nPageRow = nLink ? GetU32(pPage + nStart) : 0;
    }
    if (bytes.size() > nLength) bytes.resize(nLength);
    return true;
}

// A Jet date: days since 1899-12-30 with the time of day as the fraction,
// which counts forward from midnight before that day too (-1.25 is
// 1899-12-29 06:00). Written as "YYYY-MM-DD HH:MM:SS", to the nearest
// second; false for a value outside Jet's years 100 to 9999.
const size_t kDateTextSize = 20;
const double kFirstJetDay = -657434, kLastJetDay = 2958465;     // 100-01-01 and 9999-12-31
const long kJetEpochFromCivil = -693899;    // 1899-12-30 in days from 0000-03-01

bool FormatJetDate(double dValue, char (&szText)[kDateTextSize]) {
    if (!(dValue > kFirstJetDay - 1 && dValue < kLastJetDay + 1)) return false;
    long nDay = (long)std::trunc(dValue);
    long nSeconds = std::lround(std::fabs(dValue - (double)nDay) * 86400);
    if (nSeconds == 86400) {
        nSeconds = 0;
        nDay++;
    }
    // The civil date of a day count from 0000-03-01 (a 400-year era holds 146097 days).
    const long nCivil = nDay - kJetEpochFromCivil;
    const long nEra = (nCivil >= 0 ? nCivil : nCivil - 146096) / 146097;
    const long nDayOfEra = nCivil - nEra * 146097;
    const long nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const long nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    const long nMonthIndex = (5 * nDayOfYear + 2) / 153;                    // from March
    const long nDayOfMonth = nDayOfYear - (153 * nMonthIndex + 2) / 5 + 1;
    const long nMonth = nMonthIndex < 10 ? nMonthIndex + 3 : nMonthIndex - 9;
    const long nYear = nYearOfEra + nEra * 400 + (nMonth <= 2);
    if (nYear < 100 || nYear > 9999) return false;
    snprintf(szText, sizeof szText, "%04d-%02d-%02d %02d:%02d:%02d", (int)nYear, (int)nMonth, (int)nDayOfMonth,
             (int)(nSeconds / 3600), (int)(nSeconds / 60 % 60), (int)(nSeconds % 60));
    return true;
}

void ResultNumericText(sqlite3_context* pContext, char* psz) {
    char* pEnd = nullptr;
    long long n = psz ? strtoll(psz, &pEnd, 10) : 0;
    if (psz && *psz && *pEnd == 0) sqlite3_result_int64(pContext, n);
    else if (psz && *psz) sqlite3_result_double(pContext, strtod(psz, nullptr));
    else sqlite3_result_null(pContext);
    g_free(psz);
}

// A text of the file as UTF-8, which SQLite keeps as it is and the statement
// hands to the client: a text of ASCII goes from the page to the client
// unconverted.
void ResultText(CJetCursor* pCursor, sqlite3_context* pContext, const unsigned char* p, size_t nSize) {
    const char* pText = nullptr;
    size_t nBytes = VtabOf(pCursor)->m_pReader->DecodeText(p, nSize, pCursor->m_text, pText);
    sqlite3_result_text(pContext, pText, (int)nBytes, SQLITE_TRANSIENT);
}

int Column(sqlite3_vtab_cursor* pBase, sqlite3_context* pContext, int nColumn) {
    CJetCursor* pCursor = static_cast<CJetCursor*>(pBase);
    MdbHandle* pMdb = pCursor->m_pMdb;
    MdbColumn* pColumn = (MdbColumn*)g_ptr_array_index(pCursor->m_pTable->columns, nColumn);
    const MdbField& field = pCursor->m_fields[nColumn];
    if (pColumn->col_type == MDB_BOOL) {
        sqlite3_result_int(pContext, field.is_null ? 0 : 1);   // the value is the null bit
        return SQLITE_OK;
    }
    if (field.is_null) {
        sqlite3_result_null(pContext);
        return SQLITE_OK;
    }
    // A memo or an OLE object starts with a 12-byte header that says where its bytes are.
    int nLeast = mdb_is_fixed_col(pColumn) ? mdb_col_fixed_size(pColumn)
                 : pColumn->col_type == MDB_MEMO || pColumn->col_type == MDB_OLE ? MDB_MEMO_OVERHEAD : 0;
    if (field.start < 0 || field.siz < nLeast || field.start + field.siz > (int)pMdb->fmt->pg_size)
        return SetError(pBase->pVtab, DamagedMessage(VtabOf(pBase), "a value lies outside its page"));
    const unsigned char* p = pMdb->pg_buf + field.start;
    switch (pColumn->col_type) {
    case MDB_BYTE: sqlite3_result_int(pContext, p[0]); break;
    case MDB_INT: sqlite3_result_int(pContext, (int16_t)mdb_get_int16((void*)p, 0)); break;
    case MDB_LONGINT: sqlite3_result_int64(pContext, (int32_t)mdb_get_int32((void*)p, 0)); break;
    case MDB_FLOAT: sqlite3_result_double(pContext, mdb_get_single((void*)p, 0)); break;
    case MDB_DOUBLE: sqlite3_result_double(pContext, mdb_get_double((void*)p, 0)); break;
    case MDB_MONEY: {
        int64_t n;
        memcpy(&n, p, 8);
        sqlite3_result_double(pContext, (double)n / 10000.0);
        break;
    }
    case MDB_TEXT: ResultText(pCursor, pContext, p, field.siz); break;
    case MDB_MEMO:
        if (!ReadMemo(pMdb, VtabOf(pBase)->m_pReader->GetPageCount(), p, field.siz, pCursor->m_memo))
            return SetError(pBase->pVtab, DamagedMessage(VtabOf(pBase), "a memo cannot be read"));
        ResultText(pCursor, pContext, (const unsigned char*)pCursor->m_memo.data(), pCursor->m_memo.size());
        break;
    case MDB_BINARY: sqlite3_result_blob(pContext, p, field.siz, SQLITE_TRANSIENT); break;
    case MDB_OLE:
        // Stored as a memo is, with the same checks: libmdb's own reader of
        // long binary values follows damaged pointers.
        if (!ReadMemo(pMdb, VtabOf(pBase)->m_pReader->GetPageCount(), p, field.siz, pCursor->m_memo))
            return SetError(pBase->pVtab, DamagedMessage(VtabOf(pBase), "an OLE object cannot be read"));
        sqlite3_result_blob(pContext, pCursor->m_memo.data(), (int)pCursor->m_memo.size(), SQLITE_TRANSIENT);
        break;
    case MDB_NUMERIC:
        ResultNumericText(pContext, mdb_numeric_to_string(pMdb, field.start, pColumn->col_scale, pColumn->col_prec));
        break;
    case MDB_DATETIME: {
        char szDate[kDateTextSize];
        if (FormatJetDate(mdb_get_double((void*)p, 0), szDate)) sqlite3_result_text(pContext, szDate, -1, SQLITE_TRANSIENT);
        else sqlite3_result_null(pContext);
        break;
    }
    case MDB_REPID:
        ResultFormatted(pContext, mdb_col_to_string(pMdb, pMdb->pg_buf, field.start, pColumn->col_type, field.siz));
        break;
    default:
        // A type Jet 3 and Jet 4 do not have: libmdb has no text for it either.
        sqlite3_result_null(pContext);
        break;
    }
    return SQLITE_OK;
}

sqlite3_module g_jetModule = {
    0,                  // iVersion
    ConnectTable,       // xCreate
    ConnectTable,       // xConnect
    BestIndex, DisconnectTable, DisconnectTable, OpenCursor, CloseCursor, Filter, Next, Eof, Column, RowId,
};

}  // namespace

CJetReader::~CJetReader() {
    if (m_pMdb) mdb_close(m_pMdb);
}

// The header is judged before libmdb opens the file, which reports a
// version it does not know on standard error.
bool CJetReader::IsHeaderReadable(const unsigned char* pHeader, size_t nSize, std::string& strError) const {
    bool bJet = nSize >= kHeaderSize && pHeader[0] == 0 && pHeader[1] == 1 &&
                (memcmp(pHeader + 4, kJetMagic, strlen(kJetMagic)) == 0 ||
                 memcmp(pHeader + 4, kAceMagic, strlen(kAceMagic)) == 0);
    unsigned long nVersion = bJet ? GetU32(pHeader + kVersionOffset) : 0;
    if (!bJet || nVersion > kLatestVersion) {
        strError = "'" + m_strPath + "' is not an Access database file (Jet 3 or Jet 4), or it cannot be read.";
        return false;
    }
    if (nVersion != MDB_VER_JET3 && nVersion != MDB_VER_JET4) {
        strError = "'" + m_strPath + "' is an Access file of a later version; only Jet 3 and Jet 4 files are read.";
        return false;
    }
    return true;
}

bool CJetReader::Open(const std::string& strPath, std::string& strError) {
    m_strPath = strPath;
    unsigned char header[kHeaderSize] = {};
    size_t nHeader = 0;
    if (FILE* pFile = fopen(strPath.c_str(), "rb")) {
        nHeader = fread(header, 1, sizeof header, pFile);
        fclose(pFile);
    }
    if (!IsHeaderReadable(header, nHeader, strError)) return false;
    struct stat st;
    m_pMdb = stat(strPath.c_str(), &st) == 0 ? mdb_open(strPath.c_str(), MDB_NOFLAGS) : nullptr;
    if (!m_pMdb) {
        strError = "'" + strPath + "' is not an Access database file (Jet 3 or Jet 4), or it cannot be read.";
        return false;
    }
    return ReadCatalog((size_t)st.st_size, strError);
}

bool CJetReader::OpenBuffer(void* pData, size_t nSize, std::string& strError) {
    m_strPath = "(memory)";
    if (!IsHeaderReadable(static_cast<const unsigned char*>(pData), nSize, strError)) return false;
    m_pMdb = mdb_open_buffer(pData, nSize, MDB_NOFLAGS);
    if (!m_pMdb) {
        strError = "not an Access database";
        return false;
    }
    return ReadCatalog(nSize, strError);
}

bool CJetReader::IsJet3() const { return m_pMdb && m_pMdb->f->jet_version == MDB_VER_JET3; }

bool CJetReader::ReadCatalog(size_t nFileSize, std::string& strError) {
    m_nPages = nFileSize / m_pMdb->fmt->pg_size;     // a page cut short cannot be read
    if (IsJet3()) ReadJet3CodePage();
    mdb_set_date_fmt(m_pMdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_repid_fmt(m_pMdb, MDB_BRACES_4_2_2_8);
    if (!ReadCatalogTables()) {
        strError = "The database file '" + m_strPath + "' is damaged: its list of tables cannot be read.";
        return false;
    }
    for (unsigned int i = 0; i < m_pMdb->num_catalog; i++) {
        MdbCatalogEntry* pEntry = (MdbCatalogEntry*)g_ptr_array_index(m_pMdb->catalog, i);
        if (pEntry->object_type != MDB_TABLE || !mdb_is_user_table(pEntry)) continue;
        // A table whose definition is lost leaves the others readable.
        MdbTableDef* pTable = ReadTableChecked(pEntry, m_nPages);
        if (!pTable) {
            m_unreadableTables.push_back(pEntry->object_name);
            continue;
        }
        CJetTableInfo info;
        info.m_strName = pEntry->object_name;
        info.m_nDefinitionPage = pEntry->table_pg;
        info.m_nRows = pTable->num_rows;
        for (unsigned int c = 0; c < pTable->num_cols; c++) {
            MdbColumn* pColumn = (MdbColumn*)g_ptr_array_index(pTable->columns, c);
            // libmdb's col_scale holds the precision byte and col_prec the scale
            // (Monitor.mdb's Numeric(18,0) columns read as scale 18).
            info.m_columns.push_back(
                {pColumn->name, pColumn->col_type, pColumn->col_size, pColumn->col_scale, pColumn->col_prec});
        }
        mdb_free_tabledef(pTable);
        m_tables.push_back(info);
    }
    return true;
}

std::string CJetReader::DamageOf(const std::string& strTable) const {
    for (const std::string& strName : m_unreadableTables)
        if (sqlite3_stricmp(strName.c_str(), strTable.c_str()) == 0)
            return "The database file '" + m_strPath + "' is damaged: the definition of table '" + strName +
                   "' cannot be read.";
    return std::string();
}

std::string CJetReader::DeclaredType(const CJetColumnInfo& column) const {
    switch (column.m_nType) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT: return "REAL";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    case MDB_BINARY: return "VARBINARY(" + std::to_string(column.m_nSize) + ")";
    case MDB_TEXT: return "VARCHAR(" + std::to_string(IsJet3() ? column.m_nSize : column.m_nSize / 2) + ")";
    case MDB_OLE: return "LONGBINARY";
    case MDB_MEMO: return "LONGCHAR";
    case MDB_REPID: return "GUID";
    case MDB_NUMERIC:
        return "NUMERIC(" + std::to_string(column.m_nPrecision) + "," + std::to_string(column.m_nScale) + ")";
    default: return "VARCHAR(255)";
    }
}

// The catalog (MSysObjects, always on page 2) is read here, with the checks
// of a table's scan, rather than by mdb_read_catalog: libmdb passes over
// what it cannot read (a damaged catalog would read as a file without the
// tables it lost), and reports it on standard error. Its tables become
// libmdb's catalog entries, as mdb_read_catalog would make them.
bool CJetReader::ReadCatalogTables() {
    MdbCatalogEntry catalog{};
    catalog.mdb = m_pMdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = kCatalogPage;
    strcpy(catalog.object_name, "MSysObjects");
    MdbTableDef* pTable = ReadTableChecked(&catalog, m_nPages);
    if (!pTable) return false;
    const int nId = ColumnIndex(pTable, "Id"), nName = ColumnIndex(pTable, "Name");
    const int nType = ColumnIndex(pTable, "Type"), nFlags = ColumnIndex(pTable, "Flags");
    std::vector<MdbField> fields(MDB_MAX_COLS);
    std::vector<MdbCatalogEntry> entries;
    CJetScan scan(pTable, m_nPages, true);
    CJetScan::EStep nStep = std::min({nId, nName, nType, nFlags}) < 0 ? CJetScan::stepDamaged : scan.Start();
    for (; nStep == CJetScan::stepRow; nStep = scan.Next(fields.data())) {
        if (FieldNumber(m_pMdb, fields[nType]) != MDB_TABLE || fields[nName].is_null) continue;
        MdbCatalogEntry entry{};
        entry.mdb = m_pMdb;
        entry.object_type = MDB_TABLE;
        entry.table_pg = FieldNumber(m_pMdb, fields[nId]) & kCatalogPageMask;
        entry.flags = (int)FieldNumber(m_pMdb, fields[nFlags]);
        std::string buffer;
        const char* pText = nullptr;
        size_t nBytes = DecodeText(m_pMdb->pg_buf + fields[nName].start, fields[nName].siz, buffer, pText);
        snprintf(entry.object_name, sizeof entry.object_name, "%.*s", (int)nBytes, pText);
        entries.push_back(entry);
    }
    mdb_free_tabledef(pTable);
    if (nStep != CJetScan::stepEnd) return false;
    if (!m_pMdb->catalog) m_pMdb->catalog = g_ptr_array_new();
    for (const MdbCatalogEntry& entry : entries) {
        g_ptr_array_add(m_pMdb->catalog, g_memdup2(&entry, sizeof entry));
        m_pMdb->num_catalog++;
    }
    return true;
}

// Jet texts are UCS-2 (Jet 4, plain or compressed) or bytes of the file's
// code page (Jet 3); either becomes UTF-8 here, held in buffer unless the
// page holds it as it is (ASCII, in either version). Returns its bytes.
size_t CJetReader::DecodeText(const unsigned char* p, size_t nSize, std::string& buffer, const char*& pText) const {
    buffer.clear();
    const bool bJet3 = IsJet3();
    const bool bCompressed = !bJet3 && nSize >= 2 && p[0] == kCompressedMark[0] && p[1] == kCompressedMark[1];
    const unsigned char* pBody = bCompressed ? p + 2 : p;
    const size_t nBody = bCompressed ? nSize - 2 : nSize;
    if ((bJet3 ? m_bJet3Ascii : bCompressed) && CCodePage::IsAscii(pBody, nBody) && !memchr(pBody, 0, nBody)) {
        pText = reinterpret_cast<const char*>(pBody);   // SQLite copies it
        return nBody;
    }
    if (bJet3) {
        for (size_t i = 0; i < nSize; i++) CCodePage::AppendCodePoint(m_jet3Text[p[i]], buffer);
    } else if (bCompressed) {
        // One byte a character (U+0001 to U+00FF), a 0 byte switches to two bytes and back.
        bool bOneByte = true;
        for (size_t i = 0; i < nBody;) {
            if (pBody[i] == 0) {
                bOneByte = !bOneByte;
                i++;
            } else if (bOneByte) {
                CCodePage::AppendCodePoint(pBody[i++], buffer);
            } else {
                size_t nEnd = i;
                while (nEnd + 1 < nBody && pBody[nEnd] != 0) nEnd += 2;
                CCodePage::AppendUtf16Le(pBody + i, (nEnd - i) / 2, buffer);
                if (nEnd + 1 >= nBody && nEnd < nBody && pBody[nEnd] != 0) break;   // an odd byte at the end
                i = nEnd;
            }
        }
    } else {
        CCodePage::AppendUtf16Le(p, nSize / 2, buffer);
    }
    pText = buffer.data();
    return buffer.size();
}

// The file's code page for Jet 3 texts, as its header records it, else Windows-1252.
void CJetReader::ReadJet3CodePage() {
    int nCodePage = m_pMdb->f->code_page ? m_pMdb->f->code_page : kDefaultJet3CodePage;
    if (!CCodePage::DecodeSingleBytes(nCodePage, m_jet3Text)) CCodePage::DecodeSingleBytes(kDefaultJet3CodePage, m_jet3Text);
    m_bJet3Ascii = true;
    for (int nByte = 1; nByte < 256; nByte++) {
        if (!m_jet3Text[nByte]) m_jet3Text[nByte] = u'?';
        if (nByte < 0x80 && m_jet3Text[nByte] != nByte) m_bJet3Ascii = false;
    }
}

bool CJetReader::AttachTables(sqlite3* db, std::string& strError) {
    if (sqlite3_create_module(db, "jet", &g_jetModule, this) != SQLITE_OK) {
        strError = sqlite3_errmsg(db);
        return false;
    }
    for (size_t i = 0; i < m_tables.size(); i++) {
        std::string strSql = "CREATE VIRTUAL TABLE " + QuoteIdentifier(m_tables[i].m_strName) +
                             " USING jet(" + std::to_string(i) + ")";
        if (sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            strError = "The table '" + m_tables[i].m_strName + "' cannot be read: " + sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

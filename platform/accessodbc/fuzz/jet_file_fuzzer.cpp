// Feeds arbitrary bytes to the driver's file reading as a database file: the
// catalog, the table definitions and every value of every row, read through
// SQLite as the driver's statements read them. Any crash, leak or undefined
// behaviour the sanitizers see is a finding.
#include <sqlite3.h>
#include <string>
#include <vector>

#include "jet_reader.h"

namespace {

void ReadEveryValue(sqlite3* db, const std::string& strTable) {
    std::string strSql = "SELECT * FROM \"";
    for (char ch : strTable) strSql += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    strSql += "\"";
    sqlite3_stmt* pStmt = nullptr;
    if (sqlite3_prepare_v2(db, strSql.c_str(), -1, &pStmt, nullptr) != SQLITE_OK) return;
    for (int nRows = 0; nRows < 100000 && sqlite3_step(pStmt) == SQLITE_ROW; nRows++)
        for (int c = 0; c < sqlite3_column_count(pStmt); c++) {
            sqlite3_column_text(pStmt, c);
            sqlite3_column_bytes(pStmt, c);
        }
    sqlite3_finalize(pStmt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize < 2048) return 0;     // shorter than one page: libmdb refuses it before reading
    std::vector<uint8_t> buffer(pData, pData + nSize);
    std::string strError;
    CJetReader reader;
    if (!reader.OpenBuffer(buffer.data(), buffer.size(), strError)) return 0;
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    if (reader.AttachTables(db, strError))
        for (const CJetTableInfo& table : reader.GetTables()) ReadEveryValue(db, table.m_strName);
    sqlite3_close(db);
    return 0;
}

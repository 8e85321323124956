// Reads the tables of a Jet 3 or Jet 4 file with libmdb and lets SQLite run
// queries over them: every table becomes a virtual table whose rows are read
// from the file while the query runs.
#pragma once
#include <glib.h>     // before mdbtools.h, which includes it inside extern "C"
#include <mdbtools.h>
#include <string>
#include <vector>

struct sqlite3;

struct CJetColumnInfo {
    std::string m_strName;      // UTF-8
    int m_nType = 0;            // libmdb column type (MDB_TEXT ...)
    int m_nSize = 0;            // bytes in the file
    int m_nPrecision = 0;
    int m_nScale = 0;
};

struct CJetTableInfo {
    std::string m_strName;      // UTF-8
    unsigned long m_nDefinitionPage = 0;
    unsigned int m_nRows = 0;
    std::vector<CJetColumnInfo> m_columns;
};

class CJetReader {
public:
    CJetReader() = default;
    ~CJetReader();
    CJetReader(const CJetReader&) = delete;
    CJetReader& operator=(const CJetReader&) = delete;

    // Read-only. On failure strError says why in words a user can act on.
    bool Open(const std::string& strPath, std::string& strError);
    bool OpenBuffer(void* pData, size_t nSize, std::string& strError);

    // Declares every table of the file as a virtual table of db.
    bool AttachTables(sqlite3* db, std::string& strError);

    const std::vector<CJetTableInfo>& GetTables() const { return m_tables; }
    const std::string& GetPath() const { return m_strPath; }
    bool IsJet3() const;
    MdbHandle* GetHandle() const { return m_pMdb; }
    unsigned long GetPageCount() const { return m_nPages; }    // whole pages the file holds

    // For a table of the file whose definition cannot be read (it has no
    // virtual table), the message that says so; otherwise empty.
    std::string DamageOf(const std::string& strTable) const;

    // The SQL type of a column as the virtual table declares it, e.g. "VARCHAR(255)".
    std::string DeclaredType(const CJetColumnInfo& column) const;

    // A text value of nSize bytes as UTF-8: pText points into the page or into buffer.
    size_t DecodeText(const unsigned char* p, size_t nSize, std::string& buffer, const char*& pText) const;

private:
    bool IsHeaderReadable(const unsigned char* pHeader, size_t nSize, std::string& strError) const;
    void ReadJet3CodePage();
    bool ReadCatalogTables();
    bool ReadCatalog(size_t nFileSize, std::string& strError);

    MdbHandle* m_pMdb = nullptr;
    unsigned long m_nPages = 0;
    char16_t m_jet3Text[256] = {};      // a Jet 3 text's bytes as UTF-16
    bool m_bJet3Ascii = false;          // the code page keeps ASCII bytes as they are
    std::string m_strPath;
    std::vector<CJetTableInfo> m_tables;
    std::vector<std::string> m_unreadableTables;    // UTF-8 names
};

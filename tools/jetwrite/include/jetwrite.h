// Writes Jet 4 (Access 2000 to 2003) and Jet 3 (Access 97) .mdb database
// files: table definitions and their rows, laid out so that libmdb and the
// mdbtools commands read them exactly. Values are given as text (UTF-8) and
// converted to the column's type; Jet 3 texts are Windows-1252.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum JetVersion { jetVersion3, jetVersion4 };

// Column types, with the type codes of the table definition page.
enum JetType {
    jetBoolean = 0x01,
    jetByte = 0x02,
    jetInteger = 0x03,
    jetLong = 0x04,
    jetCurrency = 0x05,
    jetSingle = 0x06,
    jetDouble = 0x07,
    jetDateTime = 0x08,
    jetBinary = 0x09,   // up to 255 bytes
    jetText = 0x0A,
    jetOle = 0x0B,      // written inline in the row, as a memo
    jetMemo = 0x0C,     // written inline in the row, so it must fit the row's page
};

struct CJetColumn {
    std::string m_strName;
    JetType m_nType = jetText;
    int m_nLength = 255;    // characters; text columns only
};

// A value as text; no value means NULL. Booleans are 1/0, true/false, yes/no;
// dates are "YYYY-MM-DD" (years 100 to 9999) with an optional " HH:MM:SS";
// currency has at most four decimals ("-12.3456"); binary and OLE values
// are hexadecimal digits, two a byte ("00ff10").
typedef std::optional<std::string> CJetValue;
typedef std::vector<CJetValue> CJetRow;

class CJetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CJetTable {
public:
    CJetTable(const std::string& strName, const std::vector<CJetColumn>& columns, JetVersion nVersion = jetVersion4,
              bool bSystem = false);

    // Throws CJetError when the row does not fit the table (value count,
    // a value the column type cannot hold, a text too long, a row too big).
    void AddRow(const CJetRow& row);

    const std::string& GetName() const { return m_strName; }
    const std::vector<CJetColumn>& GetColumns() const { return m_columns; }
    size_t GetRowCount() const { return m_rows.size(); }

private:
    friend class CJetDatabase;
    std::vector<uint8_t> EncodeRow(const CJetRow& row) const;
    void WriteDefinition(uint8_t* pPage, uint32_t nMapRow) const;

    std::string m_strName;
    std::vector<CJetColumn> m_columns;
    std::vector<int> m_fixedOffsets;    // per column; -1 for a variable-length column
    std::vector<int> m_varIndexes;      // per column; -1 for a fixed-length column
    int m_nFixedSize = 0;
    int m_nVarCount = 0;
    JetVersion m_nVersion;
    bool m_bSystem = false;
    std::vector<std::vector<uint8_t>> m_rows;
};

class CJetDatabase {
public:
    explicit CJetDatabase(JetVersion nVersion = jetVersion4) : m_nVersion(nVersion) {}

    CJetTable& AddTable(const std::string& strName, const std::vector<CJetColumn>& columns);

    std::vector<uint8_t> Build() const;
    void Write(const std::string& strPath) const;   // throws CJetError

private:
    JetVersion m_nVersion;
    std::vector<CJetTable> m_tables;
};

// Schema text: a line "table <name>", then one line per column:
// "<name> <type> [<length>]" with the types text, memo, single, double, long,
// integer, byte, boolean, datetime, currency, binary, ole. Blank lines and
// lines from '#' are skipped.
struct CJetSchema {
    std::string m_strTable;
    std::vector<CJetColumn> m_columns;
};
CJetSchema ReadJetSchema(std::istream& in);

// CSV (RFC 4180, UTF-8): an unquoted empty field is NULL, a quoted one ("")
// is an empty text. Fields keep their blanks.
class CCsvReader {
public:
    explicit CCsvReader(std::istream& in) : m_in(in) {}
    bool ReadRow(CJetRow& row);     // false at the end; throws CJetError
    int GetLine() const { return m_nLine; }

private:
    std::istream& m_in;
    int m_nLine = 0;
};

// Fills a table from CSV whose header row names the table's columns in order.
void LoadCsvRows(CJetTable& table, std::istream& csv);

// A list file cut short (as while it is still being written) or with a data
// page that belongs to another table gives every row of the table or fails
// with the driver's "damaged" diagnostic: never fewer rows that end as if
// the table were complete. Damage only in pages the table does not need
// leaves it whole. Nothing of it reaches standard error.
#include "odbc_session.h"

#include <functional>

#include "jet_file_pages.h"
#include "standard_error_capture.h"

namespace {

const int kRows = 2000;
const uint8_t kUsageMapPage = 0x05;
// Lists page nPage in the usage map that lists page nListed.
void ListPageBeside(CBytes& bytes, uint32_t nListed, uint32_t nPage) {
    const size_t nBitsPerPage = (PageSize(bytes) - 4) * 8;
    for (uint32_t m = 0; m < PageCount(bytes); m++) {
        size_t nMap = m * PageSize(bytes) + 4;
        if (PageType(bytes, m) != kUsageMapPage || !(bytes[nMap + nListed / 8] & (1 << (nListed % 8)))) continue;
        ASSERT_LT(nPage, nBitsPerPage);
        bytes[nMap + nPage / 8] |= uint8_t(1 << (nPage % 8));
        return;
    }
    FAIL() << "no usage map lists page " << nListed;
}

const int kOtherRows = 300;

void AddOtherTable(CJetDatabase& database) {
    CJetTable& other = database.AddTable("other", {{"Sequence", jetSingle}, {"Band", jetText, 20}});
    for (int i = 0; i < kOtherRows; i++) other.AddRow({std::to_string(100000 + i), std::string("other")});
}

// The list and a second table, whose pages come first (bOtherFirst: the
// list's data pages end the file, as the pages last written) or last.
CBytes ListFile(JetVersion nVersion, bool bOtherFirst = true) {
    CJetSchema schema = ResultSchema();
    CJetDatabase database(nVersion);
    if (bOtherFirst) AddOtherTable(database);
    CJetTable& table = database.AddTable("result", schema.m_columns);
    AddNumberedRows(table, schema, kRows);
    if (!bOtherFirst) AddOtherTable(database);
    return database.Build();
}

// Appends a data page of table nDefinition that holds no row, listed in its
// usage map beside page nListed, as a page emptied by deleting its rows is
// kept.
void AppendEmptiedPage(CBytes& bytes, uint32_t nDefinition, uint32_t nListed) {
    const uint32_t nPage = (uint32_t)PageCount(bytes);
    bytes.resize(bytes.size() + PageSize(bytes), 0);
    bytes[nPage * PageSize(bytes)] = kDataPage;
    bytes[nPage * PageSize(bytes) + 1] = 0x01;
    PutU32(bytes, nPage * PageSize(bytes) + 4, nDefinition);
    ListPageBeside(bytes, nListed, nPage);
}

// Writes the file good with the damage done to it, as pszName of the test's version; returns its path.
std::string WriteDamaged(const CBytes& good, const std::function<void(CBytes&)>& damage, const char* pszName,
                         JetVersion nVersion) {
    CBytes bytes = good;
    damage(bytes);
    std::string strPath = FixturePath(pszName, nVersion);
    std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return strPath;
}

struct CDamageCase {
    const char* pszWhat;
    std::function<void(CBytes&)> damage;
    bool bDamaged;      // false: the damage loses nothing, every row comes back
};

// What a client reading the row query gets: the rows before the end, how
// the last SQLFetch ended and its diagnostic.
struct CReadResult {
    long nRows = 0;
    SQLRETURN nEnd = SQL_SUCCESS;
    std::string strDiagnostic;
};

CReadResult ReadRows(COdbcSession& session) {
    CReadResult result;
    result.nEnd = session.Execute(kRowQuery);
    while (SQL_SUCCEEDED(result.nEnd) && SQL_SUCCEEDED(result.nEnd = SQLFetch(session.m_stmt))) result.nRows++;
    result.strDiagnostic = session.StatementDiagnostic();
    return result;
}

// Connects to the list at strPath and reads it: every row comes back.
void ExpectEveryRow(COdbcSession& session, const std::string& strPath, const char* pszWhat) {
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
        << pszWhat << ": " << session.ConnectionDiagnostic();
    CReadResult rows = ReadRows(session);
    EXPECT_EQ(rows.nEnd, SQL_NO_DATA) << pszWhat << ": " << rows.strDiagnostic;
    EXPECT_EQ(rows.nRows, kRows) << pszWhat;
}

class DamagedList : public ::testing::TestWithParam<JetVersion> {};
INSTANTIATE_TEST_SUITE_P(, DamagedList, kJetVersions, JetVersionName);

TEST_P(DamagedList, GivesEveryRowOrTheDamagedDiagnostic) {
    const CBytes good = ListFile(GetParam());
    const size_t kPageSize = PageSize(good);
    const uint32_t nOther = UserDefinitions(good)[0], nResult = UserDefinitions(good)[1];
    const std::vector<uint32_t> resultPages = DataPagesOf(good, nResult), otherPages = DataPagesOf(good, nOther);
    ASSERT_GT(resultPages.size(), 10u);
    const size_t nMiddle = resultPages[resultPages.size() / 2];

    CDamageCase cases[] = {
        {"cut at a page boundary", [&](CBytes& b) { b.resize(nMiddle * kPageSize); }, true},
        {"cut inside a page", [&](CBytes& b) { b.resize(nMiddle * kPageSize + 1000); }, true},
        {"cut inside its last data page", [&](CBytes& b) { b.resize(resultPages.back() * kPageSize + 1000); }, true},
        {"cut by its last byte, in its last data page", [&](CBytes& b) { b.pop_back(); }, true},
        {"a listed page beyond the end, holding none of its rows",
         [&](CBytes& b) { ListPageBeside(b, resultPages[0], (uint32_t)PageCount(b) + 5); }, false},
        {"a data page taken by another table",
         [&](CBytes& b) { PutU32(b, nMiddle * kPageSize + 4, nOther); }, true},
        {"a page of the other table listed too",
         [&](CBytes& b) { ListPageBeside(b, resultPages[0], otherPages[0]); }, false},
        {"a listed page that is no data page", [&](CBytes& b) { ListPageBeside(b, resultPages[0], 1); }, false},
    };
    CStandardErrorCapture capture(FixturePath("damaged.stderr"));
    for (const CDamageCase& c : cases) {
        std::string strPath = WriteDamaged(good, c.damage, "damaged.mdb", GetParam());
        COdbcSession session;
        ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
            << c.pszWhat << ": " << session.ConnectionDiagnostic();
        CReadResult rows = ReadRows(session);
        ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(kCountQuery)) || c.bDamaged) << c.pszWhat;
        std::vector<CTextRow> count = session.FetchAllText();
        if (c.bDamaged) {
            EXPECT_EQ(rows.nEnd, SQL_ERROR) << c.pszWhat << ": " << rows.nRows << " rows";
            EXPECT_EQ(rows.strDiagnostic.substr(0, 5), "HY000") << c.pszWhat;
            EXPECT_NE(rows.strDiagnostic.find("is damaged"), std::string::npos) << c.pszWhat << ": " << rows.strDiagnostic;
            EXPECT_GT(rows.nRows, 0) << c.pszWhat << ": the rows before the damage";
            EXPECT_TRUE(count.empty()) << c.pszWhat << ": the count query counts a damaged table";
        } else {
            EXPECT_EQ(rows.nEnd, SQL_NO_DATA) << c.pszWhat << ": " << rows.strDiagnostic;
            EXPECT_EQ(rows.nRows, kRows) << c.pszWhat;
            EXPECT_EQ(count, (std::vector<CTextRow>{{std::to_string(kRows)}})) << c.pszWhat;
        }
    }
    EXPECT_EQ(capture.Stop(), "");
}

// A list cut short while it is open (as the program that writes it starts
// anew): the rows in the pages that are left, then the damage, and not a
// line of libmdb's on standard error for each page that is gone.
TEST_P(DamagedList, CutWhileOpenEndsWithTheDiagnosticAlone) {
    const CBytes good = ListFile(GetParam());
    const std::vector<uint32_t> resultPages = DataPagesOf(good, UserDefinitions(good)[1]);
    const std::string strPath = WriteDamaged(good, [](CBytes&) {}, "cutwhileopen.mdb", GetParam());
    CStandardErrorCapture capture(FixturePath("cutwhileopen.stderr"));
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
        << session.ConnectionDiagnostic();
    ASSERT_EQ(truncate(strPath.c_str(), (off_t)(resultPages[resultPages.size() / 2] * PageSize(good))), 0);
    CReadResult rows = ReadRows(session);
    EXPECT_EQ(rows.nEnd, SQL_ERROR) << rows.nRows << " rows";
    EXPECT_GT(rows.nRows, 0);
    EXPECT_LT(rows.nRows, kRows);
    EXPECT_NE(rows.strDiagnostic.find("is damaged: a page cannot be read in table 'result'."), std::string::npos)
        << rows.strDiagnostic;
    EXPECT_EQ(capture.Stop(), "");
}

std::string MdbExport(const std::string& strPath) {
    std::string strOut;
    if (FILE* pPipe = popen(("mdb-export '" + strPath + "' result 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pPipe)) > 0;) strOut.append(buffer, n);
        pclose(pPipe);
    }
    return strOut;
}

// Damage to the catalog's definition (page 2) in the fields its rows do not
// depend on, whose layout every file of the version shares: its row count,
// its link to a next page (its columns fit the page), its free map's row.
// mdb-export reads such a list whole; so does the driver, and it says nothing.
TEST_P(DamagedList, CatalogDefinitionDamagedBesideItsRowsReadsWhole) {
    const CBytes good = ListFile(GetParam());
    const size_t nCatalog = kCatalogDefinition * PageSize(good);
    const bool bJet3 = GetParam() == jetVersion3;
    const struct { const char* pszWhat; size_t nAt, nBytes; } cases[] = {
        {"its row count", bJet3 ? 12u : 16u, 4},
        {"its link to a next page", 4, 4},
        {"its free map's row", bJet3 ? 39u : 59u, 1},
    };
    const std::string strGoodExport = MdbExport(WriteDamaged(good, [](CBytes&) {}, "catalog-good.mdb", GetParam()));
    CStandardErrorCapture capture(FixturePath("catalog.stderr"));
    for (const auto& c : cases) {
        std::string strPath = WriteDamaged(good, [&](CBytes& b) {
            for (size_t i = 0; i < c.nBytes; i++) b[nCatalog + c.nAt + i] ^= 0xa5;
        }, "catalog.mdb", GetParam());
        EXPECT_EQ(MdbExport(strPath), strGoodExport) << c.pszWhat << ": mdb-export reads it whole";
        COdbcSession session;
        ASSERT_NO_FATAL_FAILURE(ExpectEveryRow(session, strPath, c.pszWhat));
        ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT count(*) FROM other"))) << c.pszWhat;
        EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{std::to_string(kOtherRows)}})) << c.pszWhat;
    }
    EXPECT_EQ(capture.Stop(), "");
}

// Damage only in pages the list does not need (the other table's, or a page
// its map lists that holds none of its rows) loses none of its rows; the
// other table's queries say what it lost.
TEST_P(DamagedList, OutsideItsPagesLosesNoRow) {
    const CBytes good = ListFile(GetParam(), false);
    const size_t kPageSize = PageSize(good);
    const uint32_t nResult = UserDefinitions(good)[0], nOther = UserDefinitions(good)[1];
    const std::vector<uint32_t> resultPages = DataPagesOf(good, nResult), otherPages = DataPagesOf(good, nOther);
    ASSERT_EQ(otherPages.back(), PageCount(good) - 1) << "the other table's page ends the file";
    auto lose = [&](CBytes& b, uint32_t nPage) { std::fill_n(b.begin() + nPage * kPageSize, kPageSize, 0); };

    const struct {
        const char* pszWhat;
        std::function<void(CBytes&)> damage;
        const char* pszOtherDamage;     // what the other table's query says; null: it reads whole
    } cases[] = {
        {"cut by its last byte, in the other table's page", [&](CBytes& b) { b.pop_back(); },
         "is damaged: a page cannot be read in table 'other'."},
        {"an emptied page of the list at the end, cut by its last byte",
         [&](CBytes& b) {
             AppendEmptiedPage(b, nResult, resultPages[0]);
             b.pop_back();
         },
         nullptr},
        {"the other table's definition lost", [&](CBytes& b) { lose(b, nOther); },
         "is damaged: the definition of table 'other' cannot be read."},
        {"the other table's data page lost", [&](CBytes& b) { lose(b, otherPages[0]); },
         "of its 300 rows are found in table 'other'."},
        {"page 1 overwritten", [&](CBytes& b) { std::fill_n(b.begin() + kPageSize, kPageSize, 0xa5); }, nullptr},
    };
    CStandardErrorCapture capture(FixturePath("outside.stderr"));
    for (const auto& c : cases) {
        std::string strPath = WriteDamaged(good, c.damage, "outside.mdb", GetParam());
        COdbcSession session;
        ASSERT_NO_FATAL_FAILURE(ExpectEveryRow(session, strPath, c.pszWhat));
        ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(kCountQuery))) << c.pszWhat << ": " << session.StatementDiagnostic();
        EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{std::to_string(kRows)}})) << c.pszWhat;

        SQLRETURN rc = session.Execute("SELECT count(*) FROM other");
        std::string strDiagnostic = session.StatementDiagnostic();
        if (!c.pszOtherDamage) {
            EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{std::to_string(kOtherRows)}})) << c.pszWhat;
            continue;
        }
        EXPECT_EQ(rc, SQL_ERROR) << c.pszWhat;
        EXPECT_EQ(strDiagnostic.substr(0, 5), "HY000") << c.pszWhat << ": " << strDiagnostic;
        EXPECT_NE(strDiagnostic.find(c.pszOtherDamage), std::string::npos) << c.pszWhat << ": " << strDiagnostic;
    }
    EXPECT_EQ(capture.Stop(), "");
}

}  // namespace

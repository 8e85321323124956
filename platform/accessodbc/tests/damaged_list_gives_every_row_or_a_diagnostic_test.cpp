// A list file cut short (as while it is still being written) or with a data
// page that belongs to another table gives every row of the table or fails
// with the driver's "damaged" diagnostic: never fewer rows that end as if
// the table were complete. Nothing of it reaches standard error.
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

// The list, after a second table whose pages come first: the list's data
// pages end the file, as the pages last written.
CBytes ListFile(JetVersion nVersion) {
    CJetSchema schema = ResultSchema();
    CJetDatabase database(nVersion);
    CJetTable& other = database.AddTable("other", {{"Sequence", jetSingle}, {"Band", jetText, 20}});
    for (int i = 0; i < 300; i++) other.AddRow({std::to_string(100000 + i), std::string("other")});
    CJetTable& table = database.AddTable("result", schema.m_columns);
    for (int i = 0; i < kRows; i++)
        table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(i)}, {"Band", "2M"},
                                        {"Location", "Z\xc3\xbcrich " + std::to_string(i)}}));
    return database.Build();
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
        {"a listed page beyond the end",
         [&](CBytes& b) { ListPageBeside(b, resultPages[0], (uint32_t)PageCount(b) + 5); }, true},
        {"a data page taken by another table",
         [&](CBytes& b) { PutU32(b, nMiddle * kPageSize + 4, nOther); }, true},
        {"a page of the other table listed too",
         [&](CBytes& b) { ListPageBeside(b, resultPages[0], otherPages[0]); }, false},
        {"a listed page that is no data page", [&](CBytes& b) { ListPageBeside(b, resultPages[0], 1); }, false},
    };
    CStandardErrorCapture capture(FixturePath("damaged.stderr"));
    for (const CDamageCase& c : cases) {
        CBytes bytes = good;
        c.damage(bytes);
        std::string strPath = FixturePath("damaged.mdb", GetParam());
        std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());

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

}  // namespace

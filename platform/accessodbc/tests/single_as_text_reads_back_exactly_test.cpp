// A Single read as text is the shortest text that reads back as the same
// Single: a user (or a program parsing the text) gets the value it holds.
#include "odbc_session.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The text serves twice: it is the value written to the database and the text expected back from
// the driver.
struct CSingleCase {
    float fValue;
    const char* pszText;
};

// The ends of the Single range and values whose digits are easily overdone: the smallest denormal
// is about 1.4e-45, yet "1e-45" is enough, as no other Single lies nearer.
const CSingleCase kSingles[] = {
    {16777215.0f, "16777215"}, {0.1f, "0.1"},           {1e-7f, "1e-07"},
    {-0.0f, "-0"},             {FLT_MAX, "3.4028235e+38"}, {-FLT_MAX, "-3.4028235e+38"},
    {FLT_MIN, "1.1754944e-38"}, {FLT_TRUE_MIN, "1e-45"}, {146.94f, "146.94"},
};

// Compares bits because == takes -0 and 0 as equal, and a lost sign would go unnoticed.
bool SameBits(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }

class SingleAsText : public ::testing::TestWithParam<JetVersion> {};
INSTANTIATE_TEST_SUITE_P(, SingleAsText, kJetVersions, JetVersionName);

TEST_P(SingleAsText, IsTheShortestTextThatReadsBackAsTheSameValue) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("result", {{"Id", jetLong}, {"Value", jetSingle}});
    // The index is stored as Id and the query orders by it, so row i of the result belongs to
    // kSingles[i].
    for (size_t i = 0; i < std::size(kSingles); i++) table.AddRow({std::to_string(i), kSingles[i].pszText});
    std::string strPath = FixturePath("singles.mdb", GetParam());
    database.Write(strPath);

    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))))
        << session.ConnectionDiagnostic();
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Value FROM result ORDER BY Id")))
        << session.StatementDiagnostic();
    std::vector<CTextRow> rows = session.FetchAllText();
    // Stops the test on a wrong count, which keeps the index into kSingles within range below.
    ASSERT_EQ(rows.size(), std::size(kSingles));
    for (size_t i = 0; i < rows.size(); i++) {
        ASSERT_TRUE(rows[i][0].has_value());
        const std::string& strText = *rows[i][0];
        EXPECT_EQ(strText, kSingles[i].pszText);
        EXPECT_TRUE(SameBits(strtof(strText.c_str(), nullptr), kSingles[i].fValue)) << strText;
    }
}

}  // namespace

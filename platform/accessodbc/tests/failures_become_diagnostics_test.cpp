// Every failure reaches the client as a diagnostic: an SQLSTATE and a text
// that says what is wrong.
#include "odbc_session.h"

#include <fstream>
#include <sqlite3.h>

#include "jet_file_pages.h"
#include "standard_error_capture.h"

namespace {

// One failing call and the diagnostic it must leave. With pszSql null the result of connecting is
// judged; otherwise connecting has to succeed and the statement has to fail. pszState is compared
// with the first five characters of the diagnostic, while strText need only occur somewhere in it,
// so a case can leave out the path that the full text carries.
struct CFailureCase {
    const char* pszWhat;
    std::string strConnect;
    const char* pszSql;         // null: the connection itself fails
    const char* pszState;
    std::string strText;
};

// What the cases damage that differs between the versions.
struct CLayout {
    // Counted in bytes from the start of the definition's page, so it is added to page number
    // times page size.
    size_t m_nUsageMapOffset;       // of a table definition: its usage map row
    // In bytes; the count stands at the very start of the row.
    size_t m_nColumnCountSize;      // of a row: its column count
};

// Every version but Jet 3 gets the Jet 4 layout, so a further entry in kJetVersions with another
// layout needs its own branch here.
CLayout LayoutOf(JetVersion nVersion) { return nVersion == jetVersion3 ? CLayout{35, 1} : CLayout{55, 2}; }

// The undamaged base that the cases copy and then break: one table with a single row, which is why
// a count of it gives 1.
std::vector<uint8_t> GoodFile(JetVersion nVersion) {
    CJetSchema schema = ResultSchema();
    CJetDatabase database(nVersion);
    database.AddTable("result", schema.m_columns).AddRow(ResultRow(schema, {{"Band", "2M"}}));
    return database.Build();
}

// Two rows on the user table's first data page; the last row is the first
// one stored from the page's end.
std::vector<uint8_t> TwoRowFile(JetVersion nVersion) {
    // The order of the two AddRow calls matters: the row damaged through FirstRowOfTable is the
    // "2M" one, and "6M" stays intact behind it.
    CJetSchema schema = ResultSchema();
    CJetDatabase database(nVersion);
    CJetTable& table = database.AddTable("result", schema.m_columns);
    table.AddRow(ResultRow(schema, {{"Band", "2M"}}));
    table.AddRow(ResultRow(schema, {{"Band", "6M"}}));
    return database.Build();
}

// The first row stored on the user table's first data page.
size_t FirstRowOfTable(const CBytes& bytes) { return FirstRowOf(bytes, DataPagesOf(bytes, UserDefinitions(bytes)[0])[0]); }

class DriverFailures : public ::testing::TestWithParam<JetVersion> {
protected:
    // The path depends on the test's version, so the Jet 3 and Jet 4 runs keep separate files. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is returned. An existing file of that name is replaced.
    std::string WriteBytes(const std::string& strName, const std::vector<uint8_t>& bytes) {
        std::string strPath = FixturePath(strName, GetParam());
        std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return strPath;
    }
};

INSTANTIATE_TEST_SUITE_P(, DriverFailures, kJetVersions, JetVersionName);

// Builds one file for each kind of damage, then runs each case in a session of its own and
// compares return code, state and text. Damage to the catalog has to show while connecting; damage
// to a single table shows only when a statement reads that table.
TEST_P(DriverFailures, AreDiagnosticsAUserCanActOn) {
    const CLayout layout = LayoutOf(GetParam());
    std::vector<uint8_t> good = GoodFile(GetParam());
    const size_t nPageSize = PageSize(good);
    std::string strGood = WriteBytes("good.mdb", good);
    std::string strText = WriteBytes("notes.mdb", std::vector<uint8_t>(5000, 'x'));
    std::vector<uint8_t> noCatalog = good;
    // Clears page 2, the catalog's definition, and nothing else: with 4096-byte pages these are
    // bytes 8192 to 12287.
    std::fill(noCatalog.begin() + 2 * nPageSize, noCatalog.begin() + 3 * nPageSize, 0);
    std::string strNoCatalog = WriteBytes("nocatalog.mdb", noCatalog);
    // Keeps page 0 alone, so the version can still be read but no catalog follows it.
    std::string strTruncated = WriteBytes("truncated.mdb", std::vector<uint8_t>(good.begin(), good.begin() + nPageSize));
    std::vector<uint8_t> later = good;
    later[0x14] = 3;    // a file of a later Access version
    std::string strLater = WriteBytes("later.mdb", later);
    std::vector<uint8_t> unknownVersion = good;
    // Unlike the 3 above, this is no known version, so the expected text is that of a file which
    // is not a database at all.
    unknownVersion[0x14] = 42;
    std::string strUnknownVersion = WriteBytes("unknownversion.mdb", unknownVersion);
    std::vector<uint8_t> lostMemo = InlineMemoFile(GetParam(), "a memo");
    // The header is looked up by the first byte of the stored text: the letter itself in Jet 3,
    // and 0xff in Jet 4, whose compressed text starts with FF FE. Zero means not found, and the
    // writes below would then land in the file's first bytes.
    size_t nMemo = InlineMemoHeader(lostMemo, GetParam() == jetVersion3 ? 'a' : 0xff);
    ASSERT_NE(nMemo, 0u);
    lostMemo[nMemo + 3] = 0x40;     // on a long-value page, one beyond the end of the file
    // A file of N pages holds pages 0 to N-1, so N+1 lies beyond its end: 20 pages give 21. Only
    // one byte is written, so the file has to stay below 255 pages for the number to survive the
    // cast.
    lostMemo[nMemo + 5] = (uint8_t)(lostMemo.size() / nPageSize + 1);
    std::string strLostMemo = WriteBytes("lostmemo.mdb", lostMemo);
    std::vector<uint8_t> lostCatalogRows = good;
    // Here the catalog's definition stays whole and its rows are lost, the reverse of noCatalog;
    // both must give the same text.
    const size_t nCatalogRows = DataPagesOf(good, kCatalogDefinition)[0];
    std::fill(lostCatalogRows.begin() + nCatalogRows * nPageSize, lostCatalogRows.begin() + (nCatalogRows + 1) * nPageSize, 0);
    std::string strLostCatalogRows = WriteBytes("lostcatalogrows.mdb", lostCatalogRows);
    std::vector<uint8_t> lostMap = good;
    lostMap[UserDefinitions(good)[0] * nPageSize + layout.m_nUsageMapOffset] = 50;  // a row page 3 does not hold
    std::string strLostMap = WriteBytes("lostmap.mdb", lostMap);
    std::vector<uint8_t> badRow = TwoRowFile(GetParam());
    // The count sits in the row's first bytes. Filled with 0xff it reads 255 in Jet 3 and 65535 in
    // Jet 4, where a mask of one bit per column would take 8192 bytes, more than a whole page.
    size_t nFirstRow = FirstRowOfTable(badRow);
    // As many columns as the count can say: no null mask of theirs fits the row.
    std::fill_n(badRow.begin() + nFirstRow, layout.m_nColumnCountSize, 0xff);
    std::string strBadRow = WriteBytes("badrow.mdb", badRow);
    std::string strDriver = std::string("DRIVER={") + kDriverName + "};";

    // The cases hold paths, so the files above have to be written first. A fault in the connection
    // string's syntax or code page is expected as HY000, while a file that cannot be opened or
    // used is 08001.
    CFailureCase cases[] = {
        {"missing file", COdbcSession::ModuleConnectString("/nowhere/~result.mdb"), nullptr, "08001",
         "Could not find file '/nowhere/~result.mdb'."},
        {"folder", COdbcSession::ModuleConnectString(testing::TempDir()), nullptr, "08001",
         "is a folder, not a database file."},
        {"no DBQ", strDriver, nullptr, "08001", "No database file is named"},
        {"unclosed brace", strDriver + "DBQ={" + strGood, nullptr, "HY000", "'{' without its '}'"},
        {"not an Access file", COdbcSession::ModuleConnectString(strText), nullptr, "08001",
         "is not an Access database file"},
        {"damaged catalog", COdbcSession::ModuleConnectString(strNoCatalog), nullptr, "08001",
         "is damaged: its list of tables cannot be read"},
        {"catalog rows lost", COdbcSession::ModuleConnectString(strLostCatalogRows), nullptr, "08001",
         "is damaged: its list of tables cannot be read"},
        {"truncated file", COdbcSession::ModuleConnectString(strTruncated), nullptr, "08001", "is damaged"},
        {"lost usage map", COdbcSession::ModuleConnectString(strLostMap), kCountQuery, "HY000",
         "is damaged: the definition of table 'result' cannot be read."},
        {"later version", COdbcSession::ModuleConnectString(strLater), nullptr, "08001",
         "only Jet 3 and Jet 4 files are read"},
        {"unknown version", COdbcSession::ModuleConnectString(strUnknownVersion), nullptr, "08001",
         "is not an Access database file"},
        {"memo beyond the end", COdbcSession::ModuleConnectString(strLostMemo), "SELECT Body FROM notes", "HY000",
         "is damaged: a memo cannot be read in table 'notes'."},
        {"damaged row", COdbcSession::ModuleConnectString(strBadRow), kCountQuery, "HY000",
         "is damaged: a row cannot be read in table 'result'."},
        {"unknown table", COdbcSession::ModuleConnectString(strGood), "SELECT count(*) from results", "42S02",
         "The table 'results' does not exist in the database."},
        {"unknown column", COdbcSession::ModuleConnectString(strGood),
         "SELECT count(*) from result where [bands] not in ('x')", "42S22",
         "The column 'bands' does not exist in the table."},
        {"SQL error", COdbcSession::ModuleConnectString(strGood), "SELECT count(* from result", "42000",
         "Syntax error in the SQL statement"},
        {"two statements", COdbcSession::ModuleConnectString(strGood), "SELECT 1; SELECT 2", "42000",
         "after the end of the SQL statement"},
        {"code page", strDriver + "DBQ=" + strGood + ";AnsiCodePage=77777", nullptr, "HY000",
         "The code page 77777 (AnsiCodePage) is not supported"},
    };
    // The answer is the diagnostic: nothing reaches the user's terminal.
    CStandardErrorCapture capture(FixturePath("failures.stderr", GetParam()));
    // A new session for each case keeps a diagnostic of the case before from being taken for this
    // one's.
    for (const CFailureCase& c : cases) {
        COdbcSession session;
        SQLRETURN rc = session.Connect(c.strConnect);
        std::string strDiagnostic = session.ConnectionDiagnostic();
        // From here on the statement's return code and diagnostic replace those of the connection,
        // so the checks below serve both kinds of case.
        if (c.pszSql) {
            ASSERT_TRUE(SQL_SUCCEEDED(rc)) << c.pszWhat << ": " << strDiagnostic;
            rc = session.Execute(c.pszSql);
            strDiagnostic = session.StatementDiagnostic();
        }
        EXPECT_EQ(rc, SQL_ERROR) << c.pszWhat;
        EXPECT_EQ(strDiagnostic.substr(0, 5), c.pszState) << c.pszWhat << ": " << strDiagnostic;
        EXPECT_NE(strDiagnostic.find(c.strText), std::string::npos) << c.pszWhat << ": " << strDiagnostic;
    }
    // The capture spans the whole loop, so output from any of the cases fails the test here.
    EXPECT_EQ(capture.Stop(), "");
}

// A failure SQLite reports while it prepares or runs a statement keeps its
// class in the state and SQLite's own result code as the native error.
TEST_P(DriverFailures, KeepSqlitesClassAndCode) {
    std::string strGood = WriteBytes("classes.mdb", GoodFile(GetParam()));
    // Three cases share SQLITE_ERROR and yet need three different states, so the state cannot be
    // derived from the result code alone. The sum adds 1 to the largest 64-bit integer and
    // overflows; the blob of 2000000000 bytes exceeds SQLite's default limit of 1000000000.
    const struct { const char* pszSql; const char* pszState; int nNative; const char* pszText; } cases[] = {
        {"SELECT count(* from result", "42000", SQLITE_ERROR, "Syntax error in the SQL statement: "},
        {"SELECT sum(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 1)", "22003", SQLITE_ERROR,
         "The statement failed while it ran: integer overflow."},
        {"SELECT zeroblob(2000000000) FROM result", "HY000", SQLITE_TOOBIG,
         "The statement failed while it ran: string or blob too big."},
        {"SELECT json('{') FROM result", "HY000", SQLITE_ERROR, "The statement failed while it ran: malformed JSON."},
    };
    // One session serves all the cases, so record 1 must belong to the latest statement and not to
    // an earlier failure.
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strGood))));
    for (const auto& c : cases) {
        EXPECT_EQ(session.Execute(c.pszSql), SQL_ERROR) << c.pszSql;
        SQLCHAR szState[6] = "", szText[512] = "";
        // Neither expected code is -1, so a native error that the driver leaves unwritten fails
        // the comparison.
        SQLINTEGER nNative = -1, nFieldNative = -1;
        SQLSMALLINT nLength = 0;
        ASSERT_EQ(SQLGetDiagRec(SQL_HANDLE_STMT, session.m_stmt, 1, szState, &nNative, szText, sizeof szText, &nLength),
                  SQL_SUCCESS) << c.pszSql;
        // The same code is read by the second route a client has. The return value is not checked,
        // as a failed call leaves -1 for the comparison below.
        SQLGetDiagField(SQL_HANDLE_STMT, session.m_stmt, 1, SQL_DIAG_NATIVE, &nFieldNative, 0, nullptr);
        EXPECT_STREQ((char*)szState, c.pszState) << c.pszSql << ": " << szText;
        EXPECT_EQ(nNative, c.nNative) << c.pszSql;
        EXPECT_EQ(nFieldNative, c.nNative) << c.pszSql;
        EXPECT_NE(std::string((char*)szText).find(c.pszText), std::string::npos) << c.pszSql << ": " << szText;
    }
}

// A debug build traces each diagnostic to the file the environment names;
// a release build traces nothing.
TEST_P(DriverFailures, AreTracedInDebugBuildsAlone) {
    std::string strGood = WriteBytes("traced.mdb", GoodFile(GetParam()));
    const std::string strTrace = FixturePath("driver.trace", GetParam());
    // The trace is appended to, so a file left by an earlier run would add its lines, and in a
    // release build its mere presence would fail the test.
    unlink(strTrace.c_str());
    setenv("ACCESS_DRIVER_TRACE", strTrace.c_str(), 1);
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strGood))));
    EXPECT_EQ(session.Execute("SELECT count(*) from results"), SQL_ERROR);
    // The environment belongs to the whole process; left set, it would make later tests trace into
    // this file too.
    unsetenv("ACCESS_DRIVER_TRACE");
    std::ifstream trace(strTrace);
    std::string strText((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
#ifdef NDEBUG
    // No trace file may even be created; a stream on a missing file is simply not open.
    EXPECT_FALSE(trace.is_open()) << strText;
#else
    const std::string strLast = "42S02 (1): The table 'results' does not exist in the database.\n";
    // Guards the subtraction below, which would wrap around for a shorter text and make substr
    // throw.
    ASSERT_GE(strText.size(), strLast.size()) << strText;
    EXPECT_EQ(strText.substr(strText.size() - strLast.size()), strLast) << "the statement's failure traced last";
#endif
}

// A row stored before columns were added holds fewer columns than the table:
// it is read, its missing values NULL, and not taken for damage.
TEST_P(DriverFailures, LeaveRowsWithFewerColumnsReadable) {
    std::vector<uint8_t> bytes = TwoRowFile(GetParam());
    // Sets the low byte of the column count, which is the whole count in Jet 3. Band lies beyond
    // the first three columns, so this row has no value for it.
    bytes[FirstRowOfTable(bytes)] = 3;
    std::string strPath = WriteBytes("fewercolumns.mdb", bytes);
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Band FROM result"))) << session.StatementDiagnostic();
    // The shortened row comes back as NULL and the untouched one keeps its value, in stored order.
    EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{std::nullopt}, {"6M"}}));
}

// After a failed statement the connection still serves the next one, as a
// later load of the list needs.
TEST_P(DriverFailures, LeaveTheConnectionUsable) {
    std::string strGood = WriteBytes("good2.mdb", GoodFile(GetParam()));
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strGood))));
    // Fails on the column while the table itself is sound, so the count below can succeed on the
    // same connection without connecting again.
    EXPECT_EQ(session.Execute("SELECT NoSuchColumn FROM result"), SQL_ERROR);
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(kCountQuery))) << session.StatementDiagnostic();
    EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{"1"}}));
}

}  // namespace

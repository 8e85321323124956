// The list module's count query and row query against a table result with
// the 44 columns, through unixODBC with its cursor library left unloaded, as
// the module's database layer leaves it.
#include "odbc_session.h"

#include <cmath>
#include <sys/stat.h>

namespace {

// Runs the module's queries over one shared Access file per Jet version. The files are written
// once, before the first test, and each test opens the one its parameter names and only reads it,
// so the tests can run in any order. The rows are chosen so that band exclusion, case folding,
// NULL against empty text and code page conversion each show in a known row. Tests needing other
// tables write files of their own.
class ResultTable : public ::testing::TestWithParam<JetVersion> {
protected:
    // Writes both versions' files at once: this hook is static and runs once for the suite, so it
    // has no GetParam() to choose by.
    static void SetUpTestSuite() {
        for (JetVersion nVersion : {jetVersion3, jetVersion4}) WriteList(nVersion);
    }
    static void WriteList(JetVersion nVersion) {
        CJetSchema schema = ResultSchema();
        CJetDatabase database(nVersion);
        CJetTable& table = database.AddTable("result", schema.m_columns);
        // Texts go in as UTF-8 and are expected back in Windows-1252. Columns not named here, such
        // as Country and Distance, read back as NULL, while Sponsor is given as an empty text; the
        // row query test tells the two apart.
        table.AddRow(ResultRow(schema, {{"Sequence", "1"}, {"Band", "2M"}, {"Location", "Gr\xc3\xbcnzell  "},
                                        {"Output_Frequency", "146.940"}, {"Input_Frequency", "-"},
                                        {"Call_Sign", "Q1ABC"}, {"CTCSS_Tones", "100"}, {"Sponsor", ""},
                                        {"Lat", "47.375"}, {"Color", "-3"}}));
        table.AddRow(ResultRow(schema, {{"Sequence", "2"}, {"Band", "Radio Points of Interest"}}));
        table.AddRow(ResultRow(schema, {{"Sequence", "3"}, {"Band", "Call Sign Information"}}));
        // Jet compares texts without regard to case: this row is excluded too.
        table.AddRow(ResultRow(schema, {{"Sequence", "4"}, {"Band", "call sign information"}}));
        table.AddRow(ResultRow(schema, {{"Sequence", "5"}, {"Band", "70CM"}, {"DCS", "Y"},
                                        {"Repeater_Notes", "DCS(023) linked"}}));
        // Sequences 10 to 2009, more rows than one page can hold, so a reader has to go on from
        // page to page. With 1 and 5 they make the 2002 rows outside the excluded bands.
        for (int i = 0; i < 2000; i++)
            table.AddRow(ResultRow(schema, {{"Sequence", std::to_string(10 + i)}, {"Band", "6M"}}));
        database.Write(FixturePath("result.mdb", nVersion));
    }
    std::string Path() const { return FixturePath("result.mdb", GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(, ResultTable, kJetVersions, JetVersionName);

TEST_P(ResultTable, CountQueryCountsRowsOutsideTheExcludedBands) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))))
        << session.ConnectionDiagnostic();
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(kCountQuery))) << session.StatementDiagnostic();
    SQLSMALLINT nType = 0;
    SQLDescribeCol(session.m_stmt, 1, nullptr, 0, nullptr, &nType, nullptr, nullptr, nullptr);
    EXPECT_EQ(nType, SQL_INTEGER);
    ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS);
    // Starts at a value no count can have, so a call that leaves it unwritten can't pass for a
    // result.
    SQLINTEGER nCount = -1;
    EXPECT_EQ(SQLGetData(session.m_stmt, 1, SQL_C_SLONG, &nCount, 0, nullptr), SQL_SUCCESS);
    // 2005 rows are stored; 2, 3 and 4 are excluded, which leaves 1, 5 and the 2000 of the loop.
    EXPECT_EQ(nCount, 2002);
    EXPECT_EQ(SQLFetch(session.m_stmt), SQL_NO_DATA);
}

// CRecordset binds text columns as SQL_C_CHAR of 256 bytes and singles as
// SQL_C_FLOAT, and reads a row at a time with SQLFetch.
TEST_P(ResultTable, RowQueryDeliversTheCountedRowsIntoBoundColumns) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))))
        << session.ConnectionDiagnostic();
    // The statement is allocated by hand because its cursor attributes have to be set before the
    // query is executed.
    SQLAllocHandle(SQL_HANDLE_STMT, session.m_dbc, &session.m_stmt);
    SQLSetStmtAttr(session.m_stmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY, 0);
    SQLSetStmtAttr(session.m_stmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_STATIC, 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(session.m_stmt, (SQLCHAR*)kRowQuery, SQL_NTS)))
        << session.StatementDiagnostic();

    CJetSchema schema = ResultSchema();
    SQLSMALLINT nColumns = 0;
    SQLNumResultCols(session.m_stmt, &nColumns);
    ASSERT_EQ(nColumns, 44);
    // The driver keeps the addresses given to SQLBindCol and writes through them at each fetch, so
    // these vectors get their full size here and must not be resized while bound.
    std::vector<std::array<char, 256>> texts(44);
    std::vector<float> singles(44);
    std::vector<SQLLEN> indicators(44);
    for (SQLUSMALLINT c = 1; c <= 44; c++) {
        SQLCHAR szName[64];
        SQLSMALLINT nType = 0, nDecimals = -1, nNameLength = 0;
        SQLULEN nSize = 0;
        SQLDescribeCol(session.m_stmt, c, szName, sizeof szName, &nNameLength, &nType, &nSize, &nDecimals, nullptr);
        // ODBC counts columns from 1, the schema and the buffers from 0. The result's columns must
        // come in schema order, since the checks below index by position.
        const CJetColumn& column = schema.m_columns[c - 1];
        EXPECT_EQ(std::string((char*)szName), column.m_strName);
        if (column.m_nType == jetText) {
            EXPECT_EQ(nType, SQL_VARCHAR) << column.m_strName;
            // 255 characters and the terminating zero just fill the 256-byte buffers, so no text
            // of this size is cut.
            EXPECT_EQ(nSize, 255u) << column.m_strName;
            EXPECT_EQ(nDecimals, 0);
            SQLBindCol(session.m_stmt, c, SQL_C_CHAR, texts[c - 1].data(), 256, &indicators[c - 1]);
        } else {
            EXPECT_EQ(nType, SQL_REAL) << column.m_strName;
            SQLBindCol(session.m_stmt, c, SQL_C_FLOAT, &singles[c - 1], 0, &indicators[c - 1]);
        }
    }
    // Looks a text up by column name in the row fetched last; the next fetch overwrites it. NULL
    // is read from the indicator, because the buffer may still hold an earlier row's text. A
    // misspelled name gives "<no column>" and fails the comparison.
    auto text = [&](const char* pszColumn) {
        for (size_t i = 0; i < 44; i++)
            if (schema.m_columns[i].m_strName == pszColumn)
                return indicators[i] == SQL_NULL_DATA ? std::string("<null>") : std::string(texts[i].data());
        return std::string("<no column>");
    };
    ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS) << session.StatementDiagnostic();
    EXPECT_EQ(singles[0], 1.0f);
    EXPECT_EQ(text("Band"), "2M");
    EXPECT_EQ(text("Location"), "Gr\xfcnzell  ");        // Windows-1252, trailing blanks kept
    EXPECT_EQ(text("Input_Frequency"), "-");
    EXPECT_EQ(text("CTCSS_Tones"), "100");
    EXPECT_EQ(text("Sponsor"), "");                        // empty, not NULL
    EXPECT_EQ(text("Country"), "<null>");
    // Positions in the schema: 0 is Sequence, 40 is Lat and 43 is Color.
    EXPECT_FLOAT_EQ(singles[40], 47.375f);
    EXPECT_FLOAT_EQ(singles[43], -3.0f);
    EXPECT_EQ(indicators[12], SQL_NULL_DATA);              // Distance

    // The row after Sequence 1 is 5, because 2, 3 and 4 are in excluded bands, 4 only when case is
    // ignored.
    ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS);
    EXPECT_EQ(singles[0], 5.0f);
    EXPECT_EQ(text("DCS"), "Y");
    EXPECT_EQ(text("Repeater_Notes"), "DCS(023) linked");
    // Two rows are already fetched, so the loop has to add the 2000 of band 6M. It also ends on an
    // error, which then shows as a count that is too low.
    int nRows = 2;
    while (SQL_SUCCEEDED(SQLFetch(session.m_stmt))) nRows++;
    EXPECT_EQ(nRows, 2002);
}

// MFC of the ODBC 2 era calls the ODBC 2 functions; the driver manager maps
// them onto the driver's ODBC 3 entry points.
TEST_P(ResultTable, AnswersAnOdbc2Client) {
    // unixODBC looks for its configuration in this directory. It is set before the first handle is
    // allocated, as this test makes its own environment.
    setenv("ODBCSYSINI", ODBC_SYSINI_DIR, 1);
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // An environment from SQLAllocEnv marks the client as ODBC 2, which is why the error below is
    // expected under its ODBC 2 state.
    ASSERT_EQ(SQLAllocEnv(&env), SQL_SUCCESS);
    ASSERT_EQ(SQLAllocConnect(env, &dbc), SQL_SUCCESS);
    std::string strConnect = COdbcSession::ModuleConnectString(Path());
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)strConnect.c_str(), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT)));
    ASSERT_EQ(SQLAllocStmt(dbc, &stmt), SQL_SUCCESS);
    SQLSetStmtOption(stmt, SQL_CONCURRENCY, SQL_CONCUR_READ_ONLY);
    SQLSetStmtOption(stmt, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC);
    SQLSetStmtOption(stmt, SQL_ROWSET_SIZE, 1);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)kRowQuery, SQL_NTS)));
    SQLLEN nLength = 0;
    SQLColAttributes(stmt, 2, SQL_COLUMN_LENGTH, nullptr, 0, nullptr, &nLength);
    EXPECT_EQ(nLength, 255);
    char szBand[256];
    SQLLEN nBand = 0;
    SQLBindCol(stmt, 2, SQL_C_CHAR, szBand, sizeof szBand, &nBand);
    SQLULEN nFetched = 0;
    SQLUSMALLINT status[1];
    // SQLExtendedFetch returns the row count and row states through its arguments, where the ODBC
    // 3 tests set statement attributes.
    ASSERT_EQ(SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &nFetched, status), SQL_SUCCESS);
    EXPECT_EQ(nFetched, 1u);
    EXPECT_STREQ(szBand, "2M");
    // SQL_CLOSE ends the cursor but keeps the statement, which can't be executed again while its
    // cursor is open. SQL_DROP below frees the statement itself.
    SQLFreeStmt(stmt, SQL_CLOSE);
    EXPECT_EQ(SQLExecDirect(stmt, (SQLCHAR*)"SELECT NoSuchColumn FROM result", SQL_NTS), SQL_ERROR);
    SQLCHAR szState[6] = {}, szText[512] = {};
    SQLINTEGER nNative = 0;
    SQLSMALLINT nText = 0;
    ASSERT_EQ(SQLError(env, dbc, stmt, szState, &nNative, szText, sizeof szText, &nText), SQL_SUCCESS);
    EXPECT_STREQ((char*)szState, "S0022");     // the ODBC 2 name of 42S22
    EXPECT_EQ(SQLTransact(env, dbc, SQL_COMMIT), SQL_SUCCESS);
    // Handles are released from the inside out: the statement, the connection once it is
    // disconnected, then the environment.
    SQLFreeStmt(stmt, SQL_DROP);
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
}

TEST_P(ResultTable, FetchesRowsetsIntoColumnArrays) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))));
    SQLAllocHandle(SQL_HANDLE_STMT, session.m_dbc, &session.m_stmt);
    SQLULEN nFetched = 0;
    SQLUSMALLINT status[3] = {};
    // One SQLFetch now fills three rows. The driver manager or driver keeps the pointers to
    // nFetched and status, so both must outlive the fetch.
    SQLSetStmtAttr(session.m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0);
    SQLSetStmtAttr(session.m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &nFetched, 0);
    SQLSetStmtAttr(session.m_stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(session.m_stmt, (SQLCHAR*)kRowQuery, SQL_NTS)));
    float sequences[3] = {};
    char bands[3][16] = {};
    SQLLEN sequenceLengths[3] = {}, bandLengths[3] = {};
    SQLBindCol(session.m_stmt, 1, SQL_C_FLOAT, sequences, 0, sequenceLengths);
    // With column-wise binding the buffer length is also the step between rows: the text of row 2
    // goes to bands[2], 32 bytes from the start.
    SQLBindCol(session.m_stmt, 2, SQL_C_CHAR, bands, sizeof bands[0], bandLengths);
    ASSERT_EQ(SQLFetch(session.m_stmt), SQL_SUCCESS);
    EXPECT_EQ(nFetched, 3u);
    EXPECT_EQ(sequences[0], 1.0f);
    EXPECT_EQ(sequences[1], 5.0f);
    EXPECT_EQ(sequences[2], 10.0f);
    EXPECT_STREQ(bands[0], "2M");
    EXPECT_STREQ(bands[1], "70CM");
    EXPECT_STREQ(bands[2], "6M");
    EXPECT_EQ(bandLengths[1], 4);
    EXPECT_EQ(status[2], SQL_ROW_SUCCESS);
}

// A bound text arrives whole while it fits its buffer with its terminating
// zero, and otherwise cut, with its whole length and a warning; a Single
// arrives as a float; a NULL in its indicator alone. SQL_ATTR_MAX_LENGTH cuts
// a text, silently, before the buffer does.
TEST_P(ResultTable, BoundValuesFitTheirBuffersOrArriveCut) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("calls", {{"Id", jetLong}, {"Call", jetText}, {"Power", jetSingle}});
    table.AddRow({"1", std::string("Q1ABCDE"), std::string("2.5")});
    table.AddRow({"2", std::string("Q1ABCDEF"), std::nullopt});
    table.AddRow({"3", std::string("Gr\xc3\xbcnzell"), std::string("-0.25")});
    table.AddRow({"4", std::string(""), std::string("7")});
    table.AddRow({"5", std::nullopt, std::string("1e30")});
    database.Write(FixturePath("calls.mdb", GetParam()));
    const struct {
        SQLULEN nMaxLength;
        SQLRETURN nReturn;
        const char* pszCall;        // nullptr for NULL
        // The length the indicator reports. A text cut by the buffer reports its whole length, 8
        // for "Q1ABCDEF" though 7 characters arrive; one cut by SQL_ATTR_MAX_LENGTH reports what
        // is left, 3. Not checked for NULL.
        SQLLEN nCallLength;
        float fPower;               // NaN for NULL
    } kRows[] = {
        {0, SQL_SUCCESS, "Q1ABCDE", 7, 2.5f},
        {0, SQL_SUCCESS_WITH_INFO, "Q1ABCDE", 8, NAN},
        {0, SQL_SUCCESS_WITH_INFO, "Gr\xfcnzel", 8, -0.25f},     // in the client's code page
        {0, SQL_SUCCESS, "", 0, 7.0f},
        {0, SQL_SUCCESS, nullptr, 0, 1e30f},
        {3, SQL_SUCCESS, "Q1A", 3, 2.5f},
    };
    for (const auto& row : kRows) {
        COdbcSession session;
        ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(FixturePath("calls.mdb", GetParam())))));
        SQLAllocHandle(SQL_HANDLE_STMT, session.m_dbc, &session.m_stmt);
        SQLSetStmtAttr(session.m_stmt, SQL_ATTR_MAX_LENGTH, (SQLPOINTER)row.nMaxLength, 0);
        // Cases 0 to 4 read the rows with Id 1 to 5, and case 5 wraps round to Id 1, read again
        // with a longest length of 3. The 5 is the number of rows stored above and has to change
        // with it.
        const int nId = (int)(&row - kRows) % 5 + 1;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(session.m_stmt,
            (SQLCHAR*)("SELECT Call, Power FROM calls WHERE Id = " + std::to_string(nId)).c_str(), SQL_NTS)));
        char szCall[8];
        // Filled with a character so that the empty text of Id 4 matches only if the driver writes
        // the terminating zero.
        memset(szCall, 'x', sizeof szCall);
        float fPower = 0;
        SQLLEN nCall = 0, nPower = 0;
        SQLBindCol(session.m_stmt, 1, SQL_C_CHAR, szCall, sizeof szCall, &nCall);
        SQLBindCol(session.m_stmt, 2, SQL_C_FLOAT, &fPower, 0, &nPower);
        SCOPED_TRACE("row " + std::to_string(nId) + ", longest " + std::to_string(row.nMaxLength));
        EXPECT_EQ(SQLFetch(session.m_stmt), row.nReturn);
        if (row.nReturn == SQL_SUCCESS_WITH_INFO) EXPECT_EQ(session.StatementDiagnostic().substr(0, 5), "01004");
        if (row.pszCall) {
            EXPECT_STREQ(szCall, row.pszCall);
            EXPECT_EQ(nCall, row.nCallLength);
        } else {
            EXPECT_EQ(nCall, SQL_NULL_DATA);
        }
        // NaN stands for NULL and is unequal even to itself, so it takes isnan to find it.
        if (std::isnan(row.fPower)) {
            EXPECT_EQ(nPower, SQL_NULL_DATA);
        } else {
            EXPECT_EQ(fPower, row.fPower);
            EXPECT_EQ(nPower, (SQLLEN)sizeof(float));
        }
    }
}

class MemoColumn : public ::testing::TestWithParam<JetVersion> {};
INSTANTIATE_TEST_SUITE_P(, MemoColumn, kJetVersions, JetVersionName);

TEST_P(MemoColumn, ReadsAsVaryingTextWithEmptyAndNullApart) {
    CJetDatabase database(GetParam());
    CJetTable& table = database.AddTable("notes", {{"Id", jetLong}, {"Body", jetMemo}});
    // 309 characters, more than the 255 a text column holds.
    std::string strLong = std::string(300, 'm') + " Gr\xc3\xbcnzell";
    table.AddRow({"1", strLong});
    table.AddRow({"2", std::string("")});
    table.AddRow({"3", std::nullopt});
    database.Write(FixturePath("memo.mdb", GetParam()));
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(FixturePath("memo.mdb", GetParam())))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Body FROM notes ORDER BY Id")));
    SQLSMALLINT nType = 0;
    SQLULEN nSize = 0;
    SQLDescribeCol(session.m_stmt, 1, nullptr, 0, nullptr, &nType, &nSize, nullptr, nullptr);
    EXPECT_EQ(nType, SQL_VARCHAR);
    EXPECT_EQ(nSize, 65535u);
    EXPECT_EQ(session.FetchAllText(),
              (std::vector<CTextRow>{{std::string(300, 'm') + " Gr\xfcnzell"}, {""}, {std::nullopt}}));
}

// A memo kept on a long-value page, as Access keeps one that does not fit its
// row: the file is written with the memo in its row, then the memo moves to a
// page of its own at the end of the file; mdb-export reads the same text.
TEST_P(MemoColumn, ReadsATextOnALongValuePage) {
    const size_t nPageSize = GetParam() == jetVersion3 ? 2048 : 4096;
    const size_t nRowCountAt = GetParam() == jetVersion3 ? 8 : 12;
    const std::string strText = "on its own page, Gr\xc3\xbcnzell";
    std::vector<uint8_t> bytes = InlineMemoFile(GetParam(), strText);
    // Finds the memo's 12-byte header in the file by the byte its stored text begins with, in Jet
    // 3 the text's own first letter. Zero means it was not found.
    const size_t nHeader = InlineMemoHeader(bytes, GetParam() == jetVersion3 ? 'o' : 0xff);
    ASSERT_NE(nHeader, 0u);
    // Only the low byte of the length is read, which is enough for a text this short.
    const size_t nStored = bytes[nHeader];
    // Pages are numbered from 0, so the page count before the append is the number of the new
    // page.
    const uint32_t nLongValuePage = (uint32_t)(bytes.size() / nPageSize);
    std::vector<uint8_t> page(nPageSize, 0);
    page[0] = 0x01;
    page[1] = 0x01;
    // Stands where an ordinary data page keeps the page number of its table's definition.
    memcpy(&page[4], "LVAL", 4);
    page[nRowCountAt] = 1;
    // The row is put at the very end of the page. With 25 stored bytes on a 2048-byte page it
    // would begin at 2023, written low byte first as E7 07.
    const size_t nRow = nPageSize - nStored;
    page[nRowCountAt + 2] = nRow & 0xff;
    page[nRowCountAt + 3] = nRow >> 8;
    std::copy(bytes.begin() + nHeader + 12, bytes.begin() + nHeader + 12 + nStored, page.begin() + nRow);
    bytes[nHeader + 3] = 0x40;                         // one row of a long-value page
    // The page number takes the upper three bytes and the row the lowest: page 20, row 0 would be
    // 0x1400, stored as 00 14 00 00.
    const uint32_t nPageRow = nLongValuePage << 8;     // row 0
    for (int i = 0; i < 4; i++) bytes[nHeader + 4 + i] = (uint8_t)(nPageRow >> (8 * i));
    bytes.insert(bytes.end(), page.begin(), page.end());
    std::string strPath = FixturePath("longvalue.mdb", GetParam());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the driver opens it.
    std::ofstream(strPath, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());

    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(strPath))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("SELECT Body FROM notes"))) << session.StatementDiagnostic();
    EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{"on its own page, Gr\xfcnzell"}}));
    // -H leaves out the header line, so the first line read is the row. Its text is compared as
    // UTF-8, while the driver delivers Windows-1252.
    FILE* pExport = popen(("mdb-export -H '" + strPath + "' notes").c_str(), "r");
    char szLine[256] = "";
    ASSERT_TRUE(pExport && fgets(szLine, sizeof szLine, pExport));
    pclose(pExport);
    EXPECT_EQ(std::string(szLine), "1,\"" + strText + "\"\n");
}

// A single query names the table twice, so two scans of it are open together and must keep
// separate positions. There is no condition on the band, so Sequence 2 is returned here.
TEST_P(ResultTable, TwoStatementsReadTheTableAtTheSameTime) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(
        "SELECT a.Sequence, b.Sequence FROM result a, result b WHERE a.Sequence < 3 AND b.Sequence = a.Sequence")))
        << session.StatementDiagnostic();
    auto rows = session.FetchAllText();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (CTextRow{"1", "1"}));
    EXPECT_EQ(rows[1], (CTextRow{"2", "2"}));
}

// Also covers both ways of quoting a name, brackets and backquotes.
TEST_P(ResultTable, NamesOfTablesAndColumnsIgnoreCase) {
    COdbcSession session;
    ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))));
    ASSERT_TRUE(SQL_SUCCEEDED(session.Execute("select [CALL_SIGN], `location` from [Result] where sequence = 1")))
        << session.StatementDiagnostic();
    EXPECT_EQ(session.FetchAllText(), (std::vector<CTextRow>{{"Q1ABC", "Gr\xfcnzell  "}}));
}

// The session lives in an inner block so that it is closed before the second stat, and a write
// made on closing would show as well. ATTACH is among the refused statements because it could
// create a file elsewhere, which the last check looks for.
TEST_P(ResultTable, ReadingLeavesTheFileUntouched) {
    struct stat before {}, after {};
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    {
        COdbcSession session;
        ASSERT_TRUE(SQL_SUCCEEDED(session.Connect(COdbcSession::ModuleConnectString(Path()))));
        ASSERT_TRUE(SQL_SUCCEEDED(session.Execute(kRowQuery)));
        session.FetchAllText();
        for (const char* pszWrite : {"DELETE FROM result", "UPDATE result SET Band = 'x'",
                                     "INSERT INTO result (Band) VALUES ('x')", "DROP TABLE result",
                                     "ATTACH DATABASE '/tmp/accessodbc-attach.db' AS other",
                                     "CREATE TABLE t(a)"}) {
            EXPECT_EQ(session.Execute(pszWrite), SQL_ERROR) << pszWrite;
            EXPECT_NE(session.StatementDiagnostic().find("read-only"), std::string::npos)
                << pszWrite << ": " << session.StatementDiagnostic();
        }
    }
    ASSERT_EQ(stat(Path().c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_size, before.st_size);
    struct stat attached {};
    EXPECT_NE(stat("/tmp/accessodbc-attach.db", &attached), 0);
}

}  // namespace

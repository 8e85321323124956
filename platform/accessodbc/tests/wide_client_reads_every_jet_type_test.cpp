// A general ODBC client through unixODBC, with the wide entry points and C
// types that such clients use by default: a table named outside ASCII found
// by its name, texts and numbers as SQL_C_WCHAR, currency exact to its four
// decimals, OLE objects and binary values with their bytes, dates over the
// whole of Jet's range, long values in parts, and messages in UTF-16.
#include "odbc_session.h"

#include <cstring>

namespace {

// Each test writes a fresh database with WriteTypesFile, connects to it in SetUp and reads it back
// through one statement. The kRows table serves both as what is written and as what must be read,
// so a change to it moves both sides. Wide turns UTF-8 literals into UTF-16, for arguments as for
// expected values. WideValue and ValueInParts read from the row fetched last, so a statement must
// have run and SQLFetch succeeded before them. Two more rows, Id 6 and 7, follow those of kRows
// and hold the long values.
typedef std::u16string CWide;

// Takes well-formed UTF-8 ended by a zero: the lead byte alone decides how many bytes are taken,
// and continuation bytes are not checked.
CWide Wide(const char* pszUtf8) {
    CWide out;
    std::string str = pszUtf8;
    for (size_t i = 0; i < str.size();) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // for ASCII in the next line.
        unsigned char ch = str[i];
        int nMore = ch < 0x80 ? 0 : ch < 0xe0 ? 1 : ch < 0xf0 ? 2 : 3;
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three further
        // bytes. For "\xc3\xbc", 0xc3 & 0x1f is 3, and 3 << 6 | 0x3c gives 0xfc.
        char32_t cp = nMore == 0 ? ch : ch & (0x3f >> nMore);
        for (int k = 1; k <= nMore; k++) cp = cp << 6 | (str[i + k] & 0x3f);
        i += nMore + 1;
        // A character beyond 16 bits becomes a surrogate pair. U+1F4FB less 0x10000 is 0xf4fb: its
        // upper bits 0x3d give 0xd83d, its lower ten bits 0x0fb give 0xdcfb.
        if (cp < 0x10000) out.push_back((char16_t)cp);
        else out += {(char16_t)(0xd800 + ((cp - 0x10000) >> 10)), (char16_t)(0xdc00 + ((cp - 0x10000) & 0x3ff))};
    }
    return out;
}

// Points into the string's own buffer, so the string must outlive the call and not change during
// it. The buffer ends in a zero, which is what lets callers pass SQL_NTS.
SQLWCHAR* Units(CWide& str) { return reinterpret_cast<SQLWCHAR*>(str.data()); }

const char* const kTable = "Ums\xc3\xa4tze";

// Texts are UTF-8. In pszPicture and pszKey a null pointer and "" differ: the first stands for
// NULL, the second for a value of no bytes.
struct CTypeRow {
    const char* pszId;
    const char* pszCustomer;
    const char* pszAmount;          // as written, and as the client reads it as text
    const char* pszAmountText;
    const char* pszBooked;          // as written, and as read: a date's text is the same
    const char* pszPicture;         // hexadecimal digits; null: NULL
    const char* pszKey;
};

// Ids ascend in array order, which the tests rely on when they pair the rows of an ORDER BY Id
// with this table. The dates include both ends of the range and a time before Jet's day zero,
// 1899-12-30. There the fraction still counts forward from midnight: 1899-12-29 06:00 is stored as
// -1.25, and plain addition would wrongly read it as 18:00 on the 28th.
const CTypeRow kRows[] = {
    {"1", "M\xc3\xbcller & S\xc3\xb6hne", "1234.5", "1234.5", "1899-12-29 06:00:00", "00ff7f0080", "0a0b"},
    {"2", "Zo\xc3\xab", "-0.0001", "-0.0001", "0100-01-01 00:00:00", nullptr, nullptr},
    {"3", "\xc3\x86rn\xc3\xb8s", "123456789.1234", "123456789.1234", "9999-12-31 23:59:59", "", "00"},
    {"4", "Millbrook", "7", "7", "1900-01-01 12:30:00", "01", "ffffffff"},
    {"5", "Beaulac", "0", "0", "1899-12-30 00:00:00", nullptr, nullptr},
};

// A long text that every version can hold; Jet 4 holds a character beyond
// the 16-bit range too, put where parts of 7 characters would cut it.
std::string LongNote(JetVersion nVersion) {
    // Each repeat is 8 bytes of UTF-8 but 7 units of UTF-16, so the text is 560 units long before
    // the insertion.
    std::string str;
    for (int i = 0; i < 80; i++) str += "Stra\xc3\x9f" "e ";
    // Byte 15 lies behind the second "Straße", between two characters. In UTF-16 that is unit 13,
    // so the radio's pair takes units 13 and 14, and a second part of 7 units (7 to 13) would end
    // between its halves.
    if (nVersion == jetVersion4) str.insert(15, "\xf0\x9f\x93\xbb\xce\xa9");    // a radio and an omega
    return str;
}

// 600 bytes, zeros among them.
std::string LongPictureHex() {
    std::string str;
    char sz[3];
    for (int i = 0; i < 600; i++) {
        // As 7 is odd, 256 steps in a row give every byte value once; zeros fall at 0, 256 and
        // 512, the first byte among them.
        snprintf(sz, sizeof sz, "%02x", (i * 7) & 0xff);
        str += sz;
    }
    return str;
}

// Needs an even number of hexadecimal digits; "" gives no bytes.
std::string BytesOf(const std::string& strHex) {
    std::string bytes;
    for (size_t i = 0; i < strHex.size(); i += 2) bytes.push_back((char)std::stoi(strHex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string WriteTypesFile(JetVersion nVersion) {
    CJetDatabase database(nVersion);
    // The values of each AddRow below follow this column order, and DescribesColumnsInUtf16
    // expects these types and the size 50 of Kunde.
    CJetTable& table = database.AddTable(kTable, {{"Id", jetLong}, {"Kunde", jetText, 50}, {"Betrag", jetCurrency},
                                                  {"Gebucht", jetDateTime}, {"Bild", jetOle}, {"Kennung", jetBinary},
                                                  {"Notiz", jetMemo}});
    // Keeps a null pointer from being read as a string: it becomes NULL, while "" stays a value
    // that is present but empty.
    auto value = [](const char* psz) { return psz ? CJetValue(psz) : std::nullopt; };
    for (const CTypeRow& row : kRows)
        table.AddRow({row.pszId, row.pszCustomer, row.pszAmount, row.pszBooked, value(row.pszPicture),
                      value(row.pszKey), std::nullopt});
    // Its other columns are NULL, which ReadsEveryValueAsWideText uses to check a missing
    // customer.
    table.AddRow({"6", std::nullopt, std::nullopt, std::nullopt, LongPictureHex(), std::nullopt, std::nullopt});
    table.AddRow({"7", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, LongNote(nVersion)});
    std::string strPath = FixturePath("types.mdb", nVersion);
    database.Write(strPath);
    return strPath;
}

class WideClient : public ::testing::TestWithParam<JetVersion> {
protected:
    void SetUp() override {
        // As a general client names the file: no DSN (unixODBC's wide connect keeps an empty one's copy).
        CWide connect = Wide((std::string("DRIVER={") + kDriverName + "};DBQ=" + WriteTypesFile(GetParam())).c_str());
        SQLWCHAR szOut[1024];
        SQLSMALLINT nOut = 0;
        // Only SQL_SUCCESS passes: a connection string cut to szOut would come back as
        // SQL_SUCCESS_WITH_INFO. A failure here makes googletest skip the test's body.
        ASSERT_EQ(SQLDriverConnectW(m_session.m_dbc, nullptr, Units(connect), SQL_NTS, szOut, 1024, &nOut,
                                    SQL_DRIVER_NOPROMPT), SQL_SUCCESS)
            << m_session.ConnectionDiagnostic();
        // The connection was made on the raw handle, not through the session's Connect, so the
        // statement that the helpers use is allocated here.
        ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, m_session.m_dbc, &m_session.m_stmt), SQL_SUCCESS);
    }

    // Closes the cursor of the statement before, since a statement with an open cursor refuses to
    // execute again. The result is handed back unchecked because one test expects SQL_ERROR.
    SQLRETURN ExecuteWide(const std::string& strSql) {
        SQLFreeStmt(m_session.m_stmt, SQL_CLOSE);
        CWide sql = Wide(strSql.c_str());
        return SQLExecDirectW(m_session.m_stmt, Units(sql), SQL_NTS);
    }

    // A value as SQL_C_WCHAR in one part; no value for NULL.
    std::optional<CWide> WideValue(SQLUSMALLINT nColumn) {
        SQLWCHAR sz[512];
        SQLLEN nIndicator = 0;
        // SQL_SUCCESS also means that the value was not cut: one longer than 511 units would fail
        // here.
        EXPECT_EQ(SQLGetData(m_session.m_stmt, nColumn, SQL_C_WCHAR, sz, sizeof sz, &nIndicator), SQL_SUCCESS)
            << m_session.StatementDiagnostic();
        // Must come before the indicator is used as a length, for SQL_NULL_DATA is negative.
        if (nIndicator == SQL_NULL_DATA) return std::nullopt;
        // The indicator counts bytes: "Zoë" gives 6, thus 3 units.
        return CWide(reinterpret_cast<char16_t*>(sz), nIndicator / sizeof(SQLWCHAR));
    }

    // A value in parts of nPart bytes: the parts joined, each checked as it comes.
    std::string ValueInParts(SQLUSMALLINT nColumn, SQLSMALLINT nCType, SQLLEN nPart) {
        std::string strWhole;
        std::vector<char> part(nPart);
        // The -1 marks that no part has come yet.
        SQLLEN nIndicator = 0, nFirstIndicator = -1;
        SQLRETURN rc;
        const size_t nTerminator = nCType == SQL_C_WCHAR ? 2 : 0;
        // Each further SQLGetData on the same column goes on where the last one stopped, so the
        // order of the parts is the order of the calls.
        while ((rc = SQLGetData(m_session.m_stmt, nColumn, nCType, part.data(), nPart, &nIndicator)) != SQL_NO_DATA) {
            EXPECT_TRUE(SQL_SUCCEEDED(rc)) << m_session.StatementDiagnostic();
            if (!SQL_SUCCEEDED(rc)) break;
            // Kept from the first call only, since later indicators tell what remains, not the
            // whole length.
            if (nFirstIndicator < 0) nFirstIndicator = nIndicator;
            // A wide part ends at its terminating zero, a character short of the buffer at most.
            size_t nBytes = rc == SQL_SUCCESS ? (size_t)nIndicator
                            : nCType == SQL_C_WCHAR ? 2 * CWide((const char16_t*)part.data()).size() : (size_t)nPart;
            if (nCType == SQL_C_WCHAR && rc != SQL_SUCCESS) {
                // A part may fall short by one unit, to keep a pair together. With 16 bytes, 7
                // units give 14 + 2 + 2 and 6 units give 12 + 2 + 2, which just reaches 16; 5
                // units would fail.
                EXPECT_GE(nBytes + nTerminator + 2, (size_t)nPart);
                char16_t chLast;
                memcpy(&chLast, part.data() + nBytes - 2, 2);
                EXPECT_FALSE(chLast >= 0xd800 && chLast < 0xdc00) << "a part ends inside a character";
            }
            strWhole.append(part.data(), nBytes);
            // SQL_SUCCESS marks the last part; a part with more behind it comes with
            // SQL_SUCCESS_WITH_INFO and the state 01004.
            if (rc == SQL_SUCCESS) break;
            EXPECT_EQ(m_session.StatementDiagnostic().substr(0, 5), "01004");
        }
        EXPECT_EQ(nFirstIndicator, (SQLLEN)strWhole.size()) << "the first part's length is the whole value's";
        // A value read to its end must not start again from the beginning.
        EXPECT_EQ(SQLGetData(m_session.m_stmt, nColumn, nCType, part.data(), nPart, &nIndicator), SQL_NO_DATA);
        return strWhole;
    }

    COdbcSession m_session;
};
INSTANTIATE_TEST_SUITE_P(, WideClient, kJetVersions, JetVersionName);

TEST_P(WideClient, FindsTheTableByItsNameOutsideAscii) {
    ASSERT_EQ(SQLTablesW(m_session.m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS)
        << m_session.StatementDiagnostic();
    ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
    // In the result of SQLTables, column 3 is the table's name and column 4 its type.
    EXPECT_EQ(WideValue(3), Wide(kTable));
    EXPECT_EQ(WideValue(4), Wide("TABLE"));
    EXPECT_EQ(SQLFetch(m_session.m_stmt), SQL_NO_DATA);

    // The capitals check that the pattern matches "Umsätze" whatever its case. Without a list of
    // types the table is found; asked for views alone, the same pattern finds nothing.
    CWide pattern = Wide("UMS%"), views = Wide("'VIEW'");
    for (CWide* pTypes : {(CWide*)nullptr, &views}) {
        SQLFreeStmt(m_session.m_stmt, SQL_CLOSE);
        ASSERT_EQ(SQLTablesW(m_session.m_stmt, nullptr, 0, nullptr, 0, Units(pattern), SQL_NTS,
                             pTypes ? Units(*pTypes) : nullptr, SQL_NTS), SQL_SUCCESS);
        EXPECT_EQ(SQLFetch(m_session.m_stmt), pTypes ? SQL_NO_DATA : SQL_SUCCESS) << "types asked for: " << !!pTypes;
    }

    ASSERT_EQ(ExecuteWide(std::string("SELECT count(*) FROM [") + kTable + "]"), SQL_SUCCESS)
        << m_session.StatementDiagnostic();
    // The five rows of kRows and the two long ones.
    EXPECT_EQ(m_session.FetchAllText(), (std::vector<CTextRow>{{"7"}}));
}

TEST_P(WideClient, DescribesColumnsInUtf16) {
    ASSERT_EQ(ExecuteWide(std::string("SELECT Kunde AS \"K\xc3\xa4ufer\", Betrag, Gebucht, Bild, Kennung FROM [") +
                          kTable + "]"), SQL_SUCCESS);
    // A timestamp's size is the length of its text: "1900-01-01 12:30:00" has 19 characters.
    const struct { const char* pszName; SQLSMALLINT nType; SQLULEN nSize; SQLSMALLINT nDecimals; } columns[] = {
        {"K\xc3\xa4ufer", SQL_VARCHAR, 50, 0}, {"Betrag", SQL_NUMERIC, 19, 4},
        {"Gebucht", SQL_TYPE_TIMESTAMP, 19, 0}, {"Bild", SQL_LONGVARBINARY, 1073741823, 0},
        {"Kennung", SQL_VARBINARY, 255, 0},
    };
    for (SQLUSMALLINT c = 1; c <= std::size(columns); c++) {
        SQLWCHAR szName[64];
        SQLSMALLINT nLength = 0, nType = 0, nDecimals = 0, nNullable = 0;
        SQLULEN nSize = 0;
        ASSERT_EQ(SQLDescribeColW(m_session.m_stmt, c, szName, 64, &nLength, &nType, &nSize, &nDecimals, &nNullable),
                  SQL_SUCCESS);
        const auto& expected = columns[c - 1];
        // SQLDescribeColW counts characters, so the length is used as it is; the label's length
        // further down is in bytes, 12 for "Käufer", and is halved.
        EXPECT_EQ(CWide((char16_t*)szName, nLength), Wide(expected.pszName)) << c;
        EXPECT_EQ(nType, expected.nType) << expected.pszName;
        EXPECT_EQ(nSize, expected.nSize) << expected.pszName;
        EXPECT_EQ(nDecimals, expected.nDecimals) << expected.pszName;
    }
    SQLWCHAR szLabel[64];
    SQLSMALLINT nBytes = 0;
    ASSERT_EQ(SQLColAttributeW(m_session.m_stmt, 1, SQL_DESC_LABEL, szLabel, sizeof szLabel, &nBytes, nullptr),
              SQL_SUCCESS);
    EXPECT_EQ(CWide((char16_t*)szLabel, nBytes / 2), Wide(columns[0].pszName)) << "SQLColAttributeW counts bytes";
}

TEST_P(WideClient, ReadsEveryValueAsWideText) {
    ASSERT_EQ(ExecuteWide(std::string("SELECT Id, Kunde, Betrag, Gebucht FROM [") + kTable + "] ORDER BY Id"),
              SQL_SUCCESS) << m_session.StatementDiagnostic();
    for (const CTypeRow& row : kRows) {
        ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS) << row.pszId;
        EXPECT_EQ(WideValue(1), Wide(row.pszId));
        EXPECT_EQ(WideValue(2), Wide(row.pszCustomer));
        EXPECT_EQ(WideValue(3), Wide(row.pszAmountText)) << row.pszAmount;
        EXPECT_EQ(WideValue(4), Wide(row.pszBooked));
    }
    // Row 6, the first after kRows.
    ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
    EXPECT_EQ(WideValue(2), std::nullopt);
}

TEST_P(WideClient, ReadsDatesOverJetsWholeRange) {
    // The column is selected three times because each copy is read once, as another C type; a
    // value already read whole would give SQL_NO_DATA.
    ASSERT_EQ(ExecuteWide(std::string("SELECT Gebucht, Gebucht, Gebucht FROM [") + kTable +
                          "] WHERE Gebucht IS NOT NULL ORDER BY Id"), SQL_SUCCESS);
    for (const CTypeRow& row : kRows) {
        ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
        SQL_TIMESTAMP_STRUCT ts{};
        SQL_DATE_STRUCT date{};
        SQL_TIME_STRUCT time{};
        SQLLEN nIndicator = 0;
        ASSERT_EQ(SQLGetData(m_session.m_stmt, 1, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &nIndicator), SQL_SUCCESS);
        ASSERT_EQ(SQLGetData(m_session.m_stmt, 2, SQL_C_TYPE_DATE, &date, sizeof date, &nIndicator), SQL_SUCCESS);
        ASSERT_EQ(SQLGetData(m_session.m_stmt, 3, SQL_C_TYPE_TIME, &time, sizeof time, &nIndicator), SQL_SUCCESS);
        char sz[32];
        snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d", ts.year, ts.month, ts.day, ts.hour, ts.minute,
                 ts.second);
        EXPECT_STREQ(sz, row.pszBooked);
        EXPECT_EQ(ts.fraction, 0u) << row.pszBooked;
        // The separate date and time must agree with the timestamp, also for the date before day
        // zero.
        EXPECT_EQ((std::vector<int>{date.year, date.month, date.day, time.hour, time.minute, time.second}),
                  (std::vector<int>{ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second}));
    }
}

TEST_P(WideClient, GivesBinaryValuesTheirBytesInParts) {
    ASSERT_EQ(ExecuteWide(std::string("SELECT Bild, Kennung FROM [") + kTable + "] ORDER BY Id"), SQL_SUCCESS);
    for (const CTypeRow& row : kRows) {
        ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
        for (SQLUSMALLINT c : {1, 2}) {
            const char* pszHex = c == 1 ? row.pszPicture : row.pszKey;
            char buffer[16];
            SQLLEN nIndicator = 0;
            // The longest of these short values has 5 bytes, so 16 take each in one part.
            ASSERT_EQ(SQLGetData(m_session.m_stmt, c, SQL_C_BINARY, buffer, sizeof buffer, &nIndicator), SQL_SUCCESS);
            if (!pszHex) {
                EXPECT_EQ(nIndicator, SQL_NULL_DATA) << row.pszId << " column " << c;
                continue;
            }
            // Built with the indicator's length, so zero bytes count as data and an empty value
            // must report 0, not NULL.
            EXPECT_EQ(std::string(buffer, nIndicator), BytesOf(pszHex)) << row.pszId << " column " << c;
        }
    }
    ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
    // 600 bytes in parts of 64 come as nine full parts and one of 24.
    EXPECT_EQ(ValueInParts(1, SQL_C_BINARY, 64), BytesOf(LongPictureHex()));
}

TEST_P(WideClient, GivesALongTextInWholeCharacters) {
    ASSERT_EQ(ExecuteWide(std::string("SELECT Notiz FROM [") + kTable + "] WHERE Id = 7"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(m_session.m_stmt), SQL_SUCCESS);
    const CWide expected = Wide(LongNote(GetParam()).c_str());
    // Sixteen bytes hold 7 units and the terminating zero, the part size that LongNote is laid out
    // for.
    const std::string strBytes = ValueInParts(1, SQL_C_WCHAR, 16);
    EXPECT_EQ(CWide((const char16_t*)strBytes.data(), strBytes.size() / 2), expected);
}

TEST_P(WideClient, SaysWhatFailedInUtf16WithoutATrailingZero) {
    ASSERT_EQ(ExecuteWide("SELECT * FROM [Gr\xc3\xb6\xc3\x9f" "e]"), SQL_ERROR);
    SQLWCHAR szState[6], szMessage[256];
    SQLINTEGER nNative = 0;
    SQLSMALLINT nLength = 0;
    ASSERT_EQ(SQLGetDiagRecW(SQL_HANDLE_STMT, m_session.m_stmt, 1, szState, &nNative, szMessage, 256, &nLength),
              SQL_SUCCESS);
    EXPECT_EQ(CWide((char16_t*)szState), Wide("42S02"));
    const CWide message((char16_t*)szMessage, nLength);
    EXPECT_EQ(message, Wide("[Access Driver] The table 'Gr\xc3\xb6\xc3\x9f" "e' does not exist in the database."));
    // Built from the pointer alone, the string ends at the first zero; equal sizes show that
    // nLength leaves the terminator out.
    EXPECT_EQ(CWide((char16_t*)szMessage).size(), (size_t)nLength) << "the length counts no zero";

    // Cut to the buffer, whole characters and a terminating zero, with the whole length.
    SQLWCHAR szShort[8];
    // The buffer's size is given in characters: 8 leave room for 7 and the zero.
    ASSERT_EQ(SQLGetDiagRecW(SQL_HANDLE_STMT, m_session.m_stmt, 1, szState, &nNative, szShort, 8, &nLength),
              SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(CWide((char16_t*)szShort), message.substr(0, 7));
    EXPECT_EQ((size_t)nLength, message.size());
}

}  // namespace

// CDBReaderSet on a real list through the Access driver: each of its 44
// members holds the column it is named after, texts as written (trailing
// blanks too), singles as stored, NULL texts empty.
#include "DBReaderSet.h"

#include "jetwrite.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A schema file that can't be opened is reported with its path, but EXPECT_TRUE doesn't stop the
// run: reading still goes on, from a failed stream.
CJetSchema ResultSchema()
{
    std::ifstream file(RESULT_SCHEMA_PATH);
    EXPECT_TRUE(file.good()) << RESULT_SCHEMA_PATH;
    return ReadJetSchema(file);
}

// A text that names its column, with a trailing blank; a single that gives
// its position.
std::string TextOf(const CJetColumn& column) { return column.m_strName + " value "; }
// Halves have an exact float form, so a value survives the trip through text and driver and can be
// compared with plain equality: position 12 is stored from "12.500000" and must come back as 12.5.
float SingleOf(size_t nPosition) { return (float)nPosition + 0.5f; }

// One of the two member pointers is set and the other is NULL; the test chooses the text or the
// single comparison by looking at pText.
struct Member
{
    const char* pszColumn;
    CString CDBReaderSet::* pText;
    float CDBReaderSet::* pSingle;
};

// The column name and the member come from the same token, so an entry can't pair one column's
// name with another column's member.
#define TEXT(name) { #name, &CDBReaderSet::m_##name, NULL }
#define SINGLE(name) { #name, NULL, &CDBReaderSet::m_##name }
// The order is part of the check: entry i is compared with schema column i, and its single is
// expected to hold i + 0.5.
const Member kMembers[] = {
    SINGLE(Sequence), TEXT(Band), TEXT(Country), TEXT(State), TEXT(Region), TEXT(Location),
    TEXT(Output_Frequency), TEXT(Input_Frequency), TEXT(Call_Sign), TEXT(Repeater_Notes),
    TEXT(CTCSS_Tones), TEXT(Sponsor), SINGLE(Distance), SINGLE(Bearing), SINGLE(RouteBearing),
    TEXT(OpenRpt), TEXT(Closed), TEXT(Bilingual), TEXT(LiTZ), TEXT(Tone), TEXT(DCS), TEXT(DTMF),
    TEXT(Remote_Base), TEXT(Autopatch), TEXT(Closed_Patch), TEXT(Emergency_Power),
    TEXT(Emergency_Sun), TEXT(Emergency_Wind), TEXT(Linked), TEXT(Portable), TEXT(RACES),
    TEXT(ARES), TEXT(Wide_Area), TEXT(Law), TEXT(Weather), SINGLE(CloseSeg), SINGLE(R),
    SINGLE(NOF), SINGLE(NIF), SINGLE(NPL), SINGLE(Lat), SINGLE(Lon), TEXT(Source), SINGLE(Color),
};
#undef TEXT
#undef SINGLE

class ResultTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH];
        GetTempPathA(sizeof szTemp, szTemp);
        // With 0 as the unique number, Windows picks an unused name and creates an empty file
        // under it, so the path already exists when the database is written.
        GetTempFileNameA(szTemp, "rst", 0, m_szPath);
        const CJetSchema schema = ResultSchema();
        CJetDatabase database;
        CJetTable& table = database.AddTable(schema.m_strTable, schema.m_columns);
        CJetRow named, nulls;
        // Both rows get one value for each column in schema order, the second row NULL throughout.
        for (size_t i = 0; i < schema.m_columns.size(); ++i) {
            const CJetColumn& column = schema.m_columns[i];
            named.push_back(column.m_nType == jetText ? TextOf(column) : std::to_string(SingleOf(i)));
            nulls.push_back(CJetValue());
        }
        // The test reads the filled row first and reaches the NULL row with MoveNext, so the rows
        // go in that way round.
        table.AddRow(named);
        table.AddRow(nulls);
        database.Write(m_szPath);
        m_database.Open(NULL, FALSE, FALSE,
                        CString("ODBC;DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=") + m_szPath);
    }
    void TearDown() override
    {
        // The connection is closed first because Windows may refuse to delete a file that the
        // driver still holds open.
        m_database.Close();
        DeleteFileA(m_szPath);
    }

    char m_szPath[MAX_PATH];
    CDatabase m_database;
};

TEST_F(ResultTable, EachMemberHoldsItsColumn) {
    const CJetSchema schema = ResultSchema();
    // This has to stop the test on a mismatch, since the loop below indexes kMembers by the
    // schema's column count.
    ASSERT_EQ(schema.m_columns.size(), sizeof kMembers / sizeof kMembers[0]);
    CDBReaderSet set(&m_database);
    // These three are checked before Open, so they show what the constructor and the class supply
    // without a query.
    EXPECT_EQ(set.m_nFields, 44u);
    EXPECT_STREQ(set.GetRuntimeClass()->m_lpszClassName, "CDBReaderSet");
    EXPECT_EQ(set.GetDefaultSQL(), "[Result]");
    ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT * FROM result", CRecordset::readOnly));
    ASSERT_FALSE(set.IsEOF());
    for (size_t i = 0; i < schema.m_columns.size(); ++i) {
        const Member& member = kMembers[i];
        SCOPED_TRACE(member.pszColumn);
        ASSERT_EQ(schema.m_columns[i].m_strName, member.pszColumn) << "the members follow the table's order";
        if (member.pText != NULL)
            EXPECT_EQ(std::string(set.*member.pText), TextOf(schema.m_columns[i]));
        else
            EXPECT_EQ(set.*member.pSingle, SingleOf(i));
    }

    set.MoveNext();
    ASSERT_FALSE(set.IsEOF());
    // Just the texts are checked in the NULL row; the singles have no expectation here.
    for (const Member& member : kMembers) {
        if (member.pText != NULL)
            EXPECT_EQ(set.*member.pText, "") << member.pszColumn << ": a NULL text is empty";
    }
    set.Close();
}

} // namespace

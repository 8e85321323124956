// A recordset derived from CRecordset exchanges its members with the
// columns of each row, in column order, as the list's recordset does.
#include "sqlite_fixture.h"

#include <algorithm>

class CFixtureSet : public CRecordset
{
public:
	CFixtureSet(CDatabase* pDatabase, LPCSTR pszDefaultConnect = "ODBC;")
		: CRecordset(pDatabase), m_fSequence(0), m_fLat(0),
		  m_strDefaultConnect(pszDefaultConnect)
	{
		m_nFields = 4;
		m_nDefaultType = snapshot;
	}

	float m_fSequence;
	CString m_strBand;
	CString m_strLocation;
	float m_fLat;

	CString GetDefaultConnect() override { return m_strDefaultConnect; }
	CString GetDefaultSQL() override { return "[result]"; }
	void DoFieldExchange(CFieldExchange* pFX) override
	{
		pFX->SetFieldType(CFieldExchange::outputColumn);
		RFX_Single(pFX, "[Sequence]", m_fSequence);
		RFX_Text(pFX, "[Band]", m_strBand, 255, SQL_VARCHAR, 0);
		RFX_Text(pFX, "[Location]", m_strLocation, 255, SQL_VARCHAR, 0);
		RFX_Single(pFX, "[Lat]", m_fLat);
	}

private:
	CString m_strDefaultConnect;
};

// Reads the rest of the set from its current row and checks each row
// against the fixture, in Sequence order.
static void ExpectRowsFrom(CFixtureSet& set, int nFirstRow)
{
	int nRow = nFirstRow;
	for (; !set.IsEOF(); set.MoveNext(), nRow++)
	{
		ASSERT_LT(nRow, g_nFixtureRows);
		const CFixtureRow& row = g_fixtureRows[nRow];
		SCOPED_TRACE(nRow);
		EXPECT_EQ(row.fSequence, set.m_fSequence);
		EXPECT_EQ(CString(row.pszBand), set.m_strBand);
		if (nRow == g_nLongLocationRow)
			EXPECT_EQ(LongLocation().Left(255), set.m_strLocation);  // the field's maximum
		else
			EXPECT_EQ(CString(row.pszLocation ? row.pszLocation : ""), set.m_strLocation);
		EXPECT_EQ(row.bLatNull ? AFX_RFX_SINGLE_PSEUDO_NULL : row.fLat, set.m_fLat);
	}
	EXPECT_EQ(g_nFixtureRows, nRow);
}

typedef CSqliteFixture RecordsetExchangeTest;

TEST_F(RecordsetExchangeTest, SnapshotReadsEveryRowInOrderAndReturnsToTheFirst)
{
	CFixtureSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT * FROM result ORDER BY Sequence",
		CRecordset::readOnly));
	EXPECT_FALSE(set.IsBOF());
	set.MoveFirst();
	ExpectRowsFrom(set, 0);
	EXPECT_TRUE(set.IsEOF());

	set.MoveFirst();
	EXPECT_FALSE(set.IsEOF());
	ExpectRowsFrom(set, 0);

	CDBException* e = CatchDBException([&] { set.MoveNext(); });
	ASSERT_TRUE(e != NULL) << "MoveNext past the end";
	EXPECT_EQ(AFX_SQL_ERROR_NO_DATA_FOUND, e->m_nRetCode);
	e->Delete();
}

TEST_F(RecordsetExchangeTest, ForwardOnlyReadsEveryRowOnceAndRefusesToGoBack)
{
	CFixtureSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::forwardOnly, "SELECT * FROM result ORDER BY Sequence",
		CRecordset::readOnly));
	ExpectRowsFrom(set, 0);

	CDBException* e = CatchDBException([&] { set.MoveFirst(); });
	ASSERT_TRUE(e != NULL) << "MoveFirst on a forward-only recordset";
	EXPECT_EQ(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY, e->m_nRetCode);
	EXPECT_FALSE(e->m_strError.IsEmpty());
	e->Delete();
}

TEST_F(RecordsetExchangeTest, DefaultsGiveTheOpenTypeTheQueryAndTheConnection)
{
	// No database: the recordset connects with GetDefaultConnect and selects
	// its exchanged columns from the table GetDefaultSQL names.
	CFixtureSet set(NULL, m_strConnect);
	ASSERT_TRUE(set.Open());
	EXPECT_EQ(CString("SELECT [Sequence],[Band],[Location],[Lat] FROM [result]"), set.m_strSQL);
	ASSERT_TRUE(set.m_pDatabase != NULL);
	EXPECT_TRUE(set.m_pDatabase->IsOpen());
	ExpectRowsFrom(set, 0);  // SQLite returns the rows in the order they were stored
	set.MoveFirst();         // the default type is the snapshot
	EXPECT_FALSE(set.IsEOF());
}

TEST_F(RecordsetExchangeTest, EmptyResultIsAtBothEndsAndMoveFirstStaysThere)
{
	CFixtureSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT * FROM result WHERE 0"));
	EXPECT_TRUE(set.IsBOF());
	EXPECT_TRUE(set.IsEOF());
	set.MoveFirst();
	EXPECT_TRUE(set.IsEOF());
}

TEST_F(RecordsetExchangeTest, FieldsThatDoNotMatchTheResultAreRefused)
{
	struct CCase
	{
		LPCSTR pszSQL;
		UINT nFields;
	};
	const CCase cases[] =
	{
		{ "SELECT Sequence, Band FROM result", 4 },  // fewer columns than fields
		{ "SELECT * FROM result", 3 },               // m_nFields miscounts the RFX calls
	};
	for (const CCase& c : cases)
	{
		CFixtureSet set(&m_database);
		set.m_nFields = c.nFields;
		CDBException* e = CatchDBException([&] { set.Open(CRecordset::snapshot, c.pszSQL); });
		ASSERT_TRUE(e != NULL) << c.pszSQL;
		EXPECT_EQ(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, e->m_nRetCode);
		EXPECT_FALSE(set.IsOpen());
		e->Delete();
	}
}

TEST_F(RecordsetExchangeTest, BadQueryThrowsTheDriverTextAndLeavesTheSetClosed)
{
	CFixtureSet set(&m_database);
	CDBException* e = CatchDBException([&] {
		set.Open(CRecordset::snapshot, "SELECT * FROM result WHERE [Bandx] = 1");
	});
	ASSERT_TRUE(e != NULL);
	EXPECT_EQ(SQL_ERROR, e->m_nRetCode);
	EXPECT_GE(e->m_strError.Find("no such column: Bandx"), 0) << (LPCSTR)e->m_strError;
	e->Delete();
	EXPECT_FALSE(set.IsOpen());

	// The same object and connection open the next query.
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT * FROM result ORDER BY Sequence"));
	ExpectRowsFrom(set, 0);
}

// n written in at least nWidth digits, with leading zeros, as SQLite's
// printf writes it.
static CString ZeroPadded(int nWidth, int n)
{
	CString strDigits;
	strDigits.Format("%d", n);
	if (strDigits.GetLength() >= nWidth)
		return strDigits;
	return CString('0', nWidth - strDigits.GetLength()) + strDigits;
}

// Many rows whose texts vary in length from row to row (some past the
// field's 255 characters, some NULL or empty after a longer one), read twice:
// every move shows its own row's values, whatever the rows before it held,
// and a copy of a field keeps the row it was taken on.
TEST_F(RecordsetExchangeTest, SnapshotMovedOverManyRowsShowsEachRowsOwnValues)
{
	const int nRows = 20000;
	m_database.ExecuteSQL("CREATE TABLE digit (d INTEGER)");
	for (int d = 0; d < 10; d++)
	{
		CString strInsert;
		strInsert.Format("INSERT INTO digit VALUES (%d)", d);
		m_database.ExecuteSQL(strInsert);
	}
	CString strSQL;
	strSQL.Format("SELECT i, 'Band ' || i, CASE WHEN i %% 5 = 0 THEN NULL "
		"ELSE substr(printf('%%0400d', i), 1, i %% 400) END, CASE WHEN i %% 7 = 0 THEN NULL ELSE i / 4.0 END "
		"FROM (SELECT 1 + a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d AS i "
		"FROM digit a, digit b, digit c, digit e, digit f) WHERE i <= %d ORDER BY i", nRows);
	CFixtureSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, strSQL));
	for (int nPass = 0; nPass < 2; nPass++)
	{
		SCOPED_TRACE(nPass);
		set.MoveFirst();
		int i = 1;
		CString strBandBefore;
		for (; !set.IsEOF(); set.MoveNext(), i++)
		{
			const CString strLocation = i % 5 == 0 ? CString() : ZeroPadded(400, i).Left(std::min(i % 400, 255));
			ASSERT_EQ((float)i, set.m_fSequence);
			ASSERT_EQ("Band " + ZeroPadded(0, i), set.m_strBand);
			ASSERT_EQ(strLocation, set.m_strLocation) << i;
			ASSERT_EQ(i % 7 == 0 ? AFX_RFX_SINGLE_PSEUDO_NULL : i / 4.0f, set.m_fLat) << i;
			if (i > 1)
				ASSERT_EQ("Band " + ZeroPadded(0, i - 1), strBandBefore);
			strBandBefore = set.m_strBand;
		}
		EXPECT_EQ(nRows + 1, i);
	}
}

// Rows whose texts repeat the row before, or differ from it in one
// character of the same length, or go from NULL to empty: each move shows
// its row's text, a copy taken on one row keeps it, and a field that no copy
// shares keeps its buffer while the texts fit it.
TEST_F(RecordsetExchangeTest, RepeatedTextsShowEachRowAndKeepTheFieldsBuffer)
{
	const struct { const char* pszBand; const char* pszLocation; } rows[] = {
		{ "70CM", "Town" }, { "70CM", "Town" }, { "70CN", "Tpwn" }, { "2M", "Town" }, { "2M", NULL },
		{ "2M", "" }, { "", NULL }, { "", "Town" }, { "2M", "Town" }, { "2M", "Town" },
	};
	CString strSQL = "SELECT column1, column2, column3, column4 FROM (VALUES ";
	for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
	{
		CString strRow;
		strRow.Format("%s(%d, '%s', %s, 0)", i == 0 ? "" : ", ", (int)i, rows[i].pszBand,
			rows[i].pszLocation == NULL ? "NULL" : (LPCSTR)("'" + CString(rows[i].pszLocation) + "'"));
		strSQL += strRow;
	}
	strSQL += ")";

	CFixtureSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::forwardOnly, strSQL));
	const LPCTSTR pszBandBuffer = set.m_strBand;
	CString strCopy;
	size_t i = 0;
	for (; !set.IsEOF(); set.MoveNext(), i++)
	{
		ASSERT_LT(i, sizeof rows / sizeof rows[0]);
		SCOPED_TRACE(i);
		EXPECT_STREQ(rows[i].pszBand, set.m_strBand);
		EXPECT_EQ(strlen(rows[i].pszBand), (size_t)set.m_strBand.GetLength());
		EXPECT_STREQ(rows[i].pszLocation == NULL ? "" : rows[i].pszLocation, set.m_strLocation);
		if (i > 0 && i < 7)
		{
			EXPECT_EQ(pszBandBuffer, (LPCTSTR)set.m_strBand) << "the band's buffer was replaced";
		}
		if (i == 7)
			strCopy = set.m_strLocation;
	}
	EXPECT_EQ(sizeof rows / sizeof rows[0], i);
	EXPECT_STREQ("Town", strCopy);
}

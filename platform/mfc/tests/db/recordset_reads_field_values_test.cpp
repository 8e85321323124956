// GetFieldValue reads a column of the current row by index or by name, in
// the column's own type or converted to the type asked for.
#include "sqlite_fixture.h"

#include <functional>

typedef CSqliteFixture FieldValueTest;

// A row whose band is NULL is not counted either: in SQL, NULL NOT IN (...) is not true, so the
// WHERE drops it. g_nCountedRows has to agree with that.
static const char s_szCountQuery[] = "SELECT count(*) FROM [result] where [band] not in "
	"('Radio Points of Interest', 'Call Sign Information')";

TEST_F(FieldValueTest, CountQueryGivesTheRowCountAsALong)
{
	// An aggregate without GROUP BY yields exactly one row, so both open types must start on a row
	// with a single column.
	for (UINT nOpenType : { (UINT)CRecordset::forwardOnly, (UINT)CRecordset::snapshot })
	{
		CRecordset set(&m_database);
		ASSERT_TRUE(set.Open(nOpenType, s_szCountQuery, CRecordset::readOnly));
		ASSERT_FALSE(set.IsEOF());
		EXPECT_EQ(1, set.GetODBCFieldCount());
		CDBVariant var;
		set.GetFieldValue(0, var, SQL_C_SLONG);
		EXPECT_EQ((DWORD)DBVT_LONG, var.m_dwType);
		EXPECT_EQ(g_nCountedRows, var.m_lVal);
		set.Close();
		EXPECT_FALSE(set.IsOpen());
	}
}

TEST_F(FieldValueTest, ValuesComeInTheColumnTypeByIndexOrName)
{
	CRecordset set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::forwardOnly,
		"SELECT Sequence, Band, Location, Lat FROM result ORDER BY Sequence"));
	ASSERT_EQ(4, set.GetODBCFieldCount());

	// The query's ORDER BY is what lets nRow index g_fixtureRows: result and table have to run in
	// the same order.
	for (int nRow = 0; !set.IsEOF(); set.MoveNext(), nRow++)
	{
		const CFixtureRow& row = g_fixtureRows[nRow];
		SCOPED_TRACE(nRow);
		CDBVariant var;
		set.GetFieldValue("Band", var);
		ASSERT_EQ((DWORD)DBVT_STRING, var.m_dwType);
		EXPECT_EQ(CString(row.pszBand), *var.m_pstring);

		set.GetFieldValue((short)2, var);  // read whole, however long
		CString strLocation = nRow == g_nLongLocationRow ? LongLocation()
			: CString(row.pszLocation ? row.pszLocation : "");
		// NULL stays distinguishable in a variant, as DBVT_NULL, while the CString overload
		// further down gives empty text for the same column.
		if (row.pszLocation == NULL)
			EXPECT_EQ((DWORD)DBVT_NULL, var.m_dwType);
		else
			EXPECT_EQ(strLocation, *var.m_pstring);

		// The brackets are not part of the column's name, yet the lookup has to find Lat with
		// them.
		set.GetFieldValue("[Lat]", var);   // SQLite's REAL is a double
		if (row.bLatNull)
			EXPECT_EQ((DWORD)DBVT_NULL, var.m_dwType);
		else
		{
			EXPECT_EQ((DWORD)DBVT_DOUBLE, var.m_dwType);
			// Widening a float to double is exact, so narrowing it back gives the same float and
			// equality is a fair test.
			EXPECT_EQ(row.fLat, (float)var.m_dblVal);
		}

		CString strText;
		set.GetFieldValue("location", strText);  // names compare without case
		EXPECT_EQ(strLocation, strText);
	}
}

// A snapshot keeps every row it reached, however large, as it was.
TEST_F(FieldValueTest, SnapshotShowsLargeAndSmallRowsAgainAfterMoveFirst)
{
	// hex() writes two digits for each byte, so 150000 zero bytes become 300000 '0' characters.
	const int nLongLength = 300000;
	CRecordset set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT 1, 'first' UNION ALL "
		"SELECT 2, hex(zeroblob(150000)) UNION ALL SELECT 3, NULL"));
	// The first pass ends past the last row, so the second one has to come back from there and
	// find the same three rows.
	for (int nPass = 0; nPass < 2; nPass++)
	{
		SCOPED_TRACE(nPass);
		set.MoveFirst();
		CString strText;
		set.GetFieldValue(1, strText);
		EXPECT_EQ(CString("first"), strText);
		set.MoveNext();
		set.GetFieldValue(1, strText);
		EXPECT_EQ(CString('0', nLongLength), strText);
		set.MoveNext();
		// The NULL follows the large text directly, so a value left over from the row before would
		// show here.
		CDBVariant var;
		set.GetFieldValue(1, var);
		EXPECT_EQ((DWORD)DBVT_NULL, var.m_dwType);
		set.GetFieldValue(0, var);
		ASSERT_EQ((DWORD)DBVT_LONG, var.m_dwType);
		EXPECT_EQ(3, var.m_lVal);
		set.MoveNext();
		EXPECT_TRUE(set.IsEOF());
	}
}

TEST_F(FieldValueTest, AskedTypesConvertTheValue)
{
	CRecordset set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot,
		"SELECT Sequence, '42', Lat FROM result WHERE Sequence = 4"));
	CDBVariant var;

	set.GetFieldValue(0, var, SQL_C_CHAR);
	ASSERT_EQ((DWORD)DBVT_STRING, var.m_dwType);
	EXPECT_EQ(CString("4"), *var.m_pstring);

	set.GetFieldValue(1, var, SQL_C_SLONG);
	ASSERT_EQ((DWORD)DBVT_LONG, var.m_dwType);
	EXPECT_EQ(42, var.m_lVal);

	set.GetFieldValue(2, var, SQL_C_FLOAT);
	ASSERT_EQ((DWORD)DBVT_SINGLE, var.m_dwType);
	// -122.25 is a sum of powers of two, so it survives the conversion to float unchanged and can
	// be compared exactly.
	EXPECT_EQ(-122.25f, var.m_fltVal);

	// The copy is taken before Clear, which must empty only the source: var turns to DBVT_NULL and
	// copy keeps its number.
	CDBVariant copy(var);
	var.Clear();
	EXPECT_EQ((DWORD)DBVT_NULL, var.m_dwType);
	EXPECT_EQ(-122.25f, copy.m_fltVal);
}

TEST_F(FieldValueTest, MissingFieldsAndRowsThrow)
{
	CRecordset set(&m_database);
	// One row with one column makes index 1 the first invalid one.
	ASSERT_TRUE(set.Open(CRecordset::forwardOnly, "SELECT Band FROM result WHERE Sequence = 1"));
	CDBVariant var;
	struct CCase
	{
		const char* pszWhat;
		RETCODE nRetCode;
		std::function<void()> read;
	};
	// The order matters: the last case moves the shared set off its only row, after which the
	// first two would no longer test a missing field on a current row.
	const CCase cases[] =
	{
		{ "unknown name", AFX_SQL_ERROR_FIELD_NOT_FOUND, [&] { set.GetFieldValue("Nope", var); } },
		{ "index past the columns", AFX_SQL_ERROR_FIELD_NOT_FOUND, [&] { set.GetFieldValue(1, var); } },
		{ "past the last row", AFX_SQL_ERROR_NO_CURRENT_RECORD,
			[&] { set.MoveNext(); set.GetFieldValue(0, var); } },
	};
	for (const CCase& c : cases)
	{
		CDBException* e = CatchDBException(c.read);
		ASSERT_TRUE(e != NULL) << c.pszWhat;
		EXPECT_EQ(c.nRetCode, e->m_nRetCode) << c.pszWhat;
		EXPECT_FALSE(e->m_strError.IsEmpty());
		e->Delete();
	}
}

TEST_F(FieldValueTest, RowThatFailsToFetchFailsTheMoveOntoIt)
{
	// StepAPI: the driver computes each row when it is fetched, so the third
	// row's overflow arrives at the fetch of that row.
	CDatabase database;
	ASSERT_TRUE(database.OpenEx(m_strConnect + ";StepAPI=1", CDatabase::noOdbcDialog));
	for (UINT nOpenType : { (UINT)CRecordset::forwardOnly, (UINT)CRecordset::snapshot })
	{
		SCOPED_TRACE(nOpenType);
		CRecordset set(&database);
		// The argument of abs() is the smallest 64-bit integer, whose positive counterpart does
		// not fit, so SQLite raises an error instead of returning a value.
		ASSERT_TRUE(set.Open(nOpenType, "SELECT Band, CASE WHEN Sequence = 3 "
			"THEN abs(-9223372036854775807 - 1) ELSE 1 END FROM result"));
		CString strBand;
		// Open stands on the first row, so this move reaches the second, g_fixtureRows[1], and the
		// next one meets the failing row.
		set.MoveNext();
		set.GetFieldValue(0, strBand);
		EXPECT_EQ(CString(g_fixtureRows[1].pszBand), strBand);

		CDBException* e = CatchDBException([&] { set.MoveNext(); });
		ASSERT_TRUE(e != NULL);
		EXPECT_GE(e->m_strError.Find("integer overflow"), 0) << (LPCSTR)e->m_strError;
		e->Delete();

		// Still on the row before it.
		ASSERT_FALSE(set.IsEOF());
		// Reading again, not just checking IsEOF, shows that the failed fetch did not overwrite
		// the values of the second row.
		set.GetFieldValue(0, strBand);
		EXPECT_EQ(CString(g_fixtureRows[1].pszBand), strBand);
	}
}

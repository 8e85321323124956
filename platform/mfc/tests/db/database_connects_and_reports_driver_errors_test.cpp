// CDatabase connects from an "ODBC;" connection string, closes cleanly, and
// reports a failed connection or statement with the driver's own text.
#include "sqlite_fixture.h"

typedef CSqliteFixture DatabaseTest;

TEST_F(DatabaseTest, OpensWithEitherFormAndKeepsTheCompletedConnectString)
{
	m_database.Close();
	EXPECT_FALSE(m_database.IsOpen());

	// The form the list view uses: no DSN argument, shared, writable, cursor
	// library, and a connection string naming the driver and an empty DSN.
	ASSERT_TRUE(m_database.Open(NULL, FALSE, FALSE,
		"ODBC;DRIVER={SQLite3};DSN='';Database=" + m_strPath, TRUE));
	EXPECT_TRUE(m_database.IsOpen());
	EXPECT_EQ(0, m_database.GetConnect().Find("ODBC;"));
	EXPECT_GE(m_database.GetConnect().Find(m_strPath), 0) << (LPCSTR)m_database.GetConnect();

	// Opening again replaces the connection instead of leaking it.
	ASSERT_TRUE(m_database.OpenEx(m_strConnect,
		CDatabase::openReadOnly | CDatabase::useCursorLib | CDatabase::noOdbcDialog));
	EXPECT_TRUE(m_database.IsOpen());

	m_database.Close();
	m_database.Close();
	EXPECT_FALSE(m_database.IsOpen());
	EXPECT_TRUE(m_database.GetConnect().IsEmpty());
}

TEST_F(DatabaseTest, ClosingTheDatabaseClosesItsRecordsets)
{
	CRecordset set(&m_database);
	set.Open(CRecordset::forwardOnly, "SELECT * FROM result");
	ASSERT_TRUE(set.IsOpen());

	m_database.Close();
	EXPECT_FALSE(set.IsOpen());
	set.Close();  // after the connection went: nothing left to free

	ASSERT_TRUE(m_database.OpenEx(m_strConnect, CDatabase::noOdbcDialog));
	set.Open(CRecordset::snapshot, "SELECT * FROM result");
	EXPECT_FALSE(set.IsEOF());
}

TEST_F(DatabaseTest, DestroyingAnOpenDatabaseReleasesTheFile)
{
	{
		CDatabase database;
		ASSERT_TRUE(database.OpenEx(m_strConnect, CDatabase::noOdbcDialog));
		database.ExecuteSQL("BEGIN EXCLUSIVE");  // holds the file's lock until disconnected
	}
	// Had the destructor not disconnected, the lock would still be held and
	// this write would fail after the short busy timeout.
	CDatabase writer;
	ASSERT_TRUE(writer.OpenEx(m_strConnect + ";Timeout=200", CDatabase::noOdbcDialog));
	writer.ExecuteSQL("UPDATE result SET Band = Band");
}

struct CBadConnection
{
	LPCSTR pszConnect;  // %s: a folder that does not exist
	LPCSTR pszText;     // part of the driver's or driver manager's diagnostic
};

TEST(DatabaseErrors, FailedConnectionThrowsTheDiagnosticText)
{
	const CBadConnection cases[] =
	{
		{ "ODBC;DRIVER={SQLite3};Database=/nonexistent-dir/list.db", "connect failed" },
		{ "ODBC;DRIVER={No Such Driver};DBQ=/tmp/list.mdb", "No Such Driver" },
	};
	for (const CBadConnection& bad : cases)
	{
		CDatabase database;
		CDBException* e = CatchDBException([&] { database.Open(NULL, FALSE, FALSE, bad.pszConnect); });
		ASSERT_TRUE(e != NULL) << bad.pszConnect;
		EXPECT_EQ(SQL_ERROR, e->m_nRetCode);
		EXPECT_GE(e->m_strError.Find(bad.pszText), 0) << (LPCSTR)e->m_strError;
		EXPECT_EQ(0, e->m_strStateNativeOrigin.Find("State:")) << (LPCSTR)e->m_strStateNativeOrigin;
		EXPECT_GE(e->m_strStateNativeOrigin.Find(",Origin:["), 0);
		EXPECT_FALSE(database.IsOpen());
		e->Delete();
	}
}

TEST_F(DatabaseTest, FailedStatementThrowsTheDriverTextApartFromItsOrigin)
{
	CDBException* e = CatchDBException([&] { m_database.ExecuteSQL("SELECT * FROM nosuch"); });
	ASSERT_TRUE(e != NULL);
	EXPECT_EQ(SQL_ERROR, e->m_nRetCode);
	// The origin brackets go to m_strStateNativeOrigin, one line per record.
	EXPECT_EQ(CString("no such table: nosuch (1)\n"), e->m_strError);
	EXPECT_EQ(CString("State:HY000,Native:1,Origin:[SQLite]\n"), e->m_strStateNativeOrigin);

	char szMessage[256];
	EXPECT_TRUE(e->GetErrorMessage(szMessage, sizeof(szMessage)));
	EXPECT_STREQ(e->m_strError, szMessage);
	e->Delete();

	// The connection stays usable.
	m_database.ExecuteSQL("DELETE FROM result WHERE 0");
}

TEST_F(DatabaseTest, DiagnosticLongerThanAMessageBufferIsNotCutShort)
{
	// The driver manager hands on at most 512 characters of a driver's
	// message, its origin included: all of them arrive, not the 511 that a
	// buffer of SQL_MAX_MESSAGE_LENGTH holds.
	CString strTable('t', 700);
	CDBException* e = CatchDBException([&] { m_database.ExecuteSQL("SELECT * FROM " + strTable); });
	ASSERT_TRUE(e != NULL);
	EXPECT_EQ(0, e->m_strError.Find("no such table: " + strTable.Left(400)));
	const int nOrigin = lstrlen("[SQLite]");
	EXPECT_EQ(CString("State:HY000,Native:1,Origin:[SQLite]\n"), e->m_strStateNativeOrigin);
	EXPECT_GE(nOrigin + e->m_strError.Find('\n'), SQL_MAX_MESSAGE_LENGTH);
	e->Delete();
}

// A recordset program of the classic kind over the project's Access driver,
// on a list the test writes: GetFieldValue's default type comes from the
// column, a move that fails leaves fields and values on the row before, and
// a snapshot shows its rows as they were when it was opened, whatever
// happens to the file afterwards.
#include "sqlite_fixture.h"

#include "jetwrite.h"

#include <string>
#include <vector>

namespace {

struct CRepeater
{
	long nSequence;
	LPCSTR pszCall;
	LPCSTR pszTown;
	float fLat;
};

const CRepeater kRepeaters[] =
{
	{ 1, "QX1AAA", "Ashbury Vale", 51.25f },
	{ 2, "QX2BBB", "Netherwick", 52.5f },
	{ 3, "QX3CCC", "Lower Fenmoor", 53.75f },
	{ 4, "QX4DDD", "Castle Brindle", 54.125f },
};
const int kRepeaterCount = sizeof kRepeaters / sizeof kRepeaters[0];

const CRepeater kRewritten[] =
{
	{ 7, "QX7ZZZ", "Holloway Cross", 60.5f },
};

// The call sign exchanged as text; the sequence, a long column, as text too,
// as a program that shows every column does.
class CRepeaterSet : public CRecordset
{
public:
	explicit CRepeaterSet(CDatabase* pDatabase) : CRecordset(pDatabase), m_fLat(0)
	{
		m_nFields = 3;
	}

	CString m_strSequence;
	CString m_strCall;
	float m_fLat;

	void DoFieldExchange(CFieldExchange* pFX) override
	{
		pFX->SetFieldType(CFieldExchange::outputColumn);
		RFX_Text(pFX, "[Sequence]", m_strSequence, 10);
		RFX_Text(pFX, "[Call]", m_strCall, 20);
		RFX_Single(pFX, "[Lat]", m_fLat);
	}
};

class AccessListTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char szTemp[MAX_PATH];
		ASSERT_NE(0u, ::GetTempPathA(sizeof szTemp, szTemp));
		ASSERT_NE(0u, ::GetTempFileNameA(szTemp, "acl", 0, m_szPath));
		WriteList(kRepeaters, kRepeaterCount);
		ASSERT_TRUE(m_database.Open(NULL, FALSE, FALSE,
			CString("ODBC;DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=") + m_szPath, TRUE));
	}
	void TearDown() override
	{
		m_database.Close();
		::DeleteFileA(m_szPath);
	}

	void WriteList(const CRepeater* pRows, int nRows)
	{
		const std::vector<CJetColumn> columns = {
			{ "Sequence", jetLong }, { "Call", jetText, 20 }, { "Town", jetText, 50 }, { "Lat", jetSingle },
		};
		CJetDatabase database;
		CJetTable& table = database.AddTable("repeater", columns);
		for (int i = 0; i < nRows; i++)
		{
			char szLat[32];
			sprintf(szLat, "%.3f", pRows[i].fLat);
			table.AddRow({ std::to_string(pRows[i].nSequence), std::string(pRows[i].pszCall),
				std::string(pRows[i].pszTown), std::string(szLat) });
		}
		database.Write(m_szPath);
	}

	char m_szPath[MAX_PATH];
	CDatabase m_database;
};

// Walks the set from its current row to the end; each row's fields must be
// those of the rows of expected, in order.
void ExpectRows(CRepeaterSet& set, const std::vector<const CRepeater*>& expected)
{
	size_t nRow = 0;
	for (; !set.IsEOF(); set.MoveNext(), nRow++)
	{
		ASSERT_LT(nRow, expected.size());
		SCOPED_TRACE(nRow);
		CString strSequence;
		strSequence.Format("%ld", expected[nRow]->nSequence);
		EXPECT_EQ(strSequence, set.m_strSequence);
		EXPECT_EQ(CString(expected[nRow]->pszCall), set.m_strCall);
		EXPECT_EQ(expected[nRow]->fLat, set.m_fLat);
	}
	EXPECT_EQ(expected.size(), nRow);
}

std::vector<const CRepeater*> AllOf(const CRepeater* pRows, int nRows)
{
	std::vector<const CRepeater*> rows;
	for (int i = 0; i < nRows; i++)
		rows.push_back(&pRows[i]);
	return rows;
}

// A list long enough that a snapshot of it keeps most of its rows in a file,
// in blocks that grow on the way.
class CLongList
{
public:
	explicit CLongList(int nRows) : m_calls(nRows)
	{
		for (int i = 0; i < nRows; i++)
		{
			char szCall[16];
			sprintf(szCall, "QX%dLNG", i + 1);
			m_calls[i] = szCall;
			const CRepeater row = { i + 1, m_calls[i].c_str(), "Ashbury Vale", 50 + i / 8.0f };
			m_rows.push_back(row);
		}
	}
	const CRepeater* Rows() const { return m_rows.data(); }
	int Count() const { return (int)m_rows.size(); }

private:
	std::vector<std::string> m_calls;
	std::vector<CRepeater> m_rows;
};
const int kLongListRows = 30000;

// The temporary folder that the process's programs take (TMP) is another
// while it lives.
class CTemporaryFolderSetting
{
public:
	explicit CTemporaryFolderSetting(LPCSTR pszFolder)
	{
		const DWORD nOld = ::GetEnvironmentVariableA("TMP", m_szOld, sizeof m_szOld);
		m_bHadValue = nOld > 0 && nOld < sizeof m_szOld;
		::SetEnvironmentVariableA("TMP", pszFolder);
	}
	~CTemporaryFolderSetting()
	{
		::SetEnvironmentVariableA("TMP", m_bHadValue ? m_szOld : NULL);
	}

private:
	char m_szOld[MAX_PATH];
	bool m_bHadValue;
};

// A folder of the test's own, removed with what is left in it.
class CFolderOfOwn
{
public:
	explicit CFolderOfOwn(LPCSTR pszPath) : m_strPath(pszPath) { ::CreateDirectoryA(m_strPath, NULL); }
	~CFolderOfOwn()
	{
		for (const CString& strName : Files())
			::DeleteFileA(m_strPath + "\\" + strName);
		::RemoveDirectoryA(m_strPath);
	}
	const CString& Path() const { return m_strPath; }
	std::vector<CString> Files() const
	{
		std::vector<CString> names;
		WIN32_FIND_DATAA found;
		const HANDLE hFind = ::FindFirstFileA(m_strPath + "\\*", &found);
		if (hFind == INVALID_HANDLE_VALUE)
			return names;
		do
			if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
				names.push_back(found.cFileName);
		while (::FindNextFileA(hFind, &found));
		::FindClose(hFind);
		return names;
	}

private:
	CString m_strPath;
};

TEST_F(AccessListTest, DefaultFieldTypeIsTheColumnsWhateverTheFieldExchanges)
{
	CRepeaterSet set(&m_database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT Sequence, Call, Lat, Town FROM repeater ORDER BY Sequence",
		CRecordset::readOnly));
	ASSERT_FALSE(set.IsEOF());
	set.MoveNext();
	const CRepeater& row = kRepeaters[1];
	EXPECT_EQ(CString("2"), set.m_strSequence);

	CDBVariant var;
	set.GetFieldValue("Sequence", var);     // a long column exchanged as text
	ASSERT_EQ((DWORD)DBVT_LONG, var.m_dwType);
	EXPECT_EQ(row.nSequence, var.m_lVal);
	set.GetFieldValue("Call", var);
	ASSERT_EQ((DWORD)DBVT_STRING, var.m_dwType);
	EXPECT_EQ(CString(row.pszCall), *var.m_pstring);
	set.GetFieldValue("Lat", var);          // a single exchanged as a single
	ASSERT_EQ((DWORD)DBVT_SINGLE, var.m_dwType);
	EXPECT_EQ(row.fLat, var.m_fltVal);
	set.GetFieldValue("Town", var);         // no field
	ASSERT_EQ((DWORD)DBVT_STRING, var.m_dwType);
	EXPECT_EQ(CString(row.pszTown), *var.m_pstring);

	// A type asked for still converts the value.
	set.GetFieldValue("Sequence", var, SQL_C_CHAR);
	ASSERT_EQ((DWORD)DBVT_STRING, var.m_dwType);
	EXPECT_EQ(CString("2"), *var.m_pstring);
	set.GetFieldValue("Lat", var, SQL_C_DOUBLE);
	ASSERT_EQ((DWORD)DBVT_DOUBLE, var.m_dwType);
	EXPECT_EQ(row.fLat, (float)var.m_dblVal);
}

// The third row's last column is a text in a column the driver describes as
// a number from the first row, so that reading it fails after the row's
// fields have arrived.
TEST_F(AccessListTest, FailedMoveLeavesFieldsAndValuesOnTheRowBefore)
{
	for (UINT nOpenType : { (UINT)CRecordset::forwardOnly, (UINT)CRecordset::snapshot })
	{
		SCOPED_TRACE(nOpenType);
		CRepeaterSet set(&m_database);
		ASSERT_TRUE(set.Open(nOpenType, "SELECT Sequence, Call, Lat, "
			"CASE WHEN Sequence = 3 THEN 'unknown' ELSE Sequence * 10 END FROM repeater ORDER BY Sequence"));
		set.MoveNext();

		CDBException* e = CatchDBException([&] { set.MoveNext(); });
		ASSERT_TRUE(e != NULL) << "the third row cannot be read";
		EXPECT_GE(e->m_strError.Find("not a number"), 0) << (LPCSTR)e->m_strError;
		e->Delete();

		ASSERT_FALSE(set.IsEOF());
		EXPECT_EQ(CString(kRepeaters[1].pszCall), set.m_strCall);
		CString strCall;
		set.GetFieldValue(1, strCall);
		EXPECT_EQ(CString(kRepeaters[1].pszCall), strCall);
		CDBVariant var;
		set.GetFieldValue(3, var);
		ASSERT_EQ((DWORD)DBVT_LONG, var.m_dwType);
		EXPECT_EQ(20, var.m_lVal);

		// The row that failed is not part of the set: the next move reaches
		// the one after it, and a snapshot goes through the others again.
		ExpectRows(set, { &kRepeaters[1], &kRepeaters[3] });
		if (nOpenType == CRecordset::snapshot)
		{
			set.MoveFirst();
			ExpectRows(set, { &kRepeaters[0], &kRepeaters[1], &kRepeaters[3] });
		}
	}
}

// A short list's rows stay in memory; a long one's go to a file of the
// snapshot's own, there while the snapshot is open and gone once it closes.
TEST_F(AccessListTest, SnapshotShowsItsRowsAsTheyWereWhenOpened)
{
	const CLongList longList(kLongListRows);
	const struct { const CRepeater* pRows; int nRows; } lists[] = {
		{ kRepeaters, kRepeaterCount },
		{ longList.Rows(), longList.Count() },
	};
	const CString strSQL = "SELECT Sequence, Call, Lat FROM repeater ORDER BY Sequence";
	for (const auto& list : lists)
	{
		SCOPED_TRACE(list.nRows);
		WriteList(list.pRows, list.nRows);
		CFolderOfOwn folder(CString(m_szPath) + ".rows");
		CTemporaryFolderSetting temporary(folder.Path());
		CDatabase database;
		ASSERT_TRUE(database.Open(NULL, FALSE, FALSE, m_database.GetConnect(), TRUE));
		CRepeaterSet set(&database);
		ASSERT_TRUE(set.Open(CRecordset::snapshot, strSQL, CRecordset::readOnly));
		// Back to the first row from one in the middle, then on past the rows
		// seen so far.
		for (int i = 0; i < list.nRows / 2; i++)
			set.MoveNext();
		set.MoveFirst();
		EXPECT_FALSE(set.IsBOF());
		ExpectRows(set, AllOf(list.pRows, list.nRows));

		WriteList(kRewritten, 1);
		set.MoveFirst();
		ExpectRows(set, AllOf(list.pRows, list.nRows));
		EXPECT_EQ(list.nRows == kLongListRows ? 1u : 0u, folder.Files().size());
		set.Close();
		EXPECT_EQ(0u, folder.Files().size());

		// A new connection reads the file as it is now.
		CDatabase databaseNow;
		ASSERT_TRUE(databaseNow.Open(NULL, FALSE, FALSE, m_database.GetConnect(), TRUE));
		CRepeaterSet setNow(&databaseNow);
		ASSERT_TRUE(setNow.Open(CRecordset::snapshot, strSQL, CRecordset::readOnly));
		ExpectRows(setNow, AllOf(kRewritten, 1));
	}
}

// Rows that cannot be kept fail the move onto them, and the snapshot stays
// on the last row it could keep.
TEST_F(AccessListTest, SnapshotThatCannotKeepItsRowsFailsTheMove)
{
	const CLongList longList(kLongListRows);
	WriteList(longList.Rows(), longList.Count());
	CTemporaryFolderSetting temporary(CString(m_szPath) + ".missing");
	CDatabase database;
	ASSERT_TRUE(database.Open(NULL, FALSE, FALSE, m_database.GetConnect(), TRUE));
	CRepeaterSet set(&database);
	ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT Sequence, Call, Lat FROM repeater ORDER BY Sequence",
		CRecordset::readOnly));
	CString strCallBefore;
	CDBException* e = NULL;
	while (e == NULL && !set.IsEOF())
	{
		strCallBefore = set.m_strCall;
		e = CatchDBException([&] { set.MoveNext(); });
	}
	ASSERT_TRUE(e != NULL) << "every row was kept without a file";
	EXPECT_EQ(AFX_SQL_ERROR_ROW_CACHE_FAILED, e->m_nRetCode);
	EXPECT_GE(e->m_strError.Find("temporary file"), 0) << (LPCSTR)e->m_strError;
	e->Delete();
	ASSERT_FALSE(set.IsEOF());
	EXPECT_NE(CString(longList.Rows()[0].pszCall), strCallBefore);
	EXPECT_EQ(strCallBefore, set.m_strCall);
	CString strCall;
	set.GetFieldValue(1, strCall);
	EXPECT_EQ(strCallBefore, strCall);
}

} // namespace

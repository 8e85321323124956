/*
 * Gives each test a database of its own and removes it afterwards. SetUp creates a temporary file,
 * converts its name to a Unix path for the connect string, then fills table result from
 * g_fixtureRows. TearDown closes the connection before deleting the file by its Windows name.
 */
#include "sqlite_fixture.h"

const CFixtureRow g_fixtureRows[] =
{
	{ 1, "2 Meters", "M\xFChlbruck", FALSE, 47.375f },
	{ 2, "70 Centimeters", NULL, TRUE, 0 },
	{ 3, "Radio Points of Interest", "Nowhere", FALSE, 1.5f },
	{ 4, "6 Meters", "", FALSE, -122.25f },  // Location: LongLocation()
	{ 5, "2 Meters", "F\xE9nelac", FALSE, 45.5f },
};
const int g_nFixtureRows = sizeof(g_fixtureRows) / sizeof(g_fixtureRows[0]);
const int g_nCountedRows = 4;
// Zero-based: the row with Sequence 4, whose empty pszLocation SetUp replaces.
const int g_nLongLocationRow = 3;

CString LongLocation()
{
	CString strLong;
	for (int i = 0; i < 3000; i++)
		strLong += (char)('a' + i % 26);
	return strLong;
}

// The driver runs on the Unix side and needs the file's Unix path.
static CString UnixPath(LPCWSTR pszWindowsPath)
{
	typedef char* (CDECL *PFNUNIXNAME)(LPCWSTR);
	PFNUNIXNAME pfnUnixName = (PFNUNIXNAME)::GetProcAddress(
		::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
	// Only Wine exports this function; elsewhere the empty result stops SetUp.
	if (pfnUnixName == NULL)
		return CString();
	char* pszUnix = pfnUnixName(pszWindowsPath);
	// Copied first, because the buffer is freed next.
	CString strUnix = pszUnix;
	::HeapFree(::GetProcessHeap(), 0, pszUnix);
	return strUnix;
}

static CString SqlText(LPCSTR psz)
{
	// Unquoted, so the column becomes NULL; an empty string gives '' instead.
	if (psz == NULL)
		return "NULL";
	CString strQuoted = psz;
	strQuoted.Replace("'", "''");
	return "'" + strQuoted + "'";
}

void CSqliteFixture::SetUp()
{
	WCHAR szDir[MAX_PATH], szFile[MAX_PATH];
	ASSERT_NE(0u, ::GetTempPathW(MAX_PATH, szDir));
	// Passing 0 makes the call pick an unused name and create the file.
	ASSERT_NE(0u, ::GetTempFileNameW(szDir, L"odb", 0, szFile));
	m_strWindowsPath = szFile;
	m_strPath = UnixPath(szFile);
	ASSERT_FALSE(m_strPath.IsEmpty()) << "no Unix path for the fixture file";
	m_strConnect = "ODBC;DRIVER={SQLite3};Database=" + m_strPath;

	ASSERT_TRUE(m_database.OpenEx(m_strConnect, CDatabase::noOdbcDialog));
	m_database.ExecuteSQL("CREATE TABLE result (Sequence REAL, Band VARCHAR(255), "
		"Location VARCHAR(255), Lat REAL)");
	for (int i = 0; i < g_nFixtureRows; i++)
	{
		const CFixtureRow& row = g_fixtureRows[i];
		CString strLocation = i == g_nLongLocationRow ? SqlText(LongLocation())
			: SqlText(row.pszLocation);
		CString strLat;
		if (row.bLatNull)
			strLat = "NULL";
		else
			strLat.Format("%.3f", row.fLat);
		CString strInsert;
		// Row 2 gives VALUES (2, '70 Centimeters', NULL, NULL).
		strInsert.Format("INSERT INTO result VALUES (%g, %s, %s, %s)", row.fSequence,
			(LPCSTR)SqlText(row.pszBand), (LPCSTR)strLocation, (LPCSTR)strLat);
		m_database.ExecuteSQL(strInsert);
	}
}

void CSqliteFixture::TearDown()
{
	m_database.Close();
	// Empty if SetUp stopped before naming a file, since TearDown runs even then.
	if (!m_strWindowsPath.IsEmpty())
		::DeleteFileA(m_strWindowsPath);
}

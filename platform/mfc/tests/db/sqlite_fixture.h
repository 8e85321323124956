// A small SQLite database in a file of its own, created through ODBC, with
// the shape of the repeater list: text and REAL columns, NULLs, text that is
// not ASCII and text longer than a field takes.
#pragma once

#include <afxdb.h>
#include <gtest/gtest.h>

// Rows of table result; the Band of row 3 is one the count query leaves out.
struct CFixtureRow
{
	float fSequence;
	LPCSTR pszBand;
	LPCSTR pszLocation;    // NULL: the column is NULL
	BOOL bLatNull;
	float fLat;
};

extern const CFixtureRow g_fixtureRows[];
extern const int g_nFixtureRows;
extern const int g_nCountedRows;     // rows outside the excluded bands
extern const int g_nLongLocationRow; // index of the row whose Location is long
CString LongLocation();              // its Location: 3000 characters

class CSqliteFixture : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	CString m_strPath;      // the file, as the driver (on the Unix side) sees it
	CString m_strConnect;   // "ODBC;DRIVER={SQLite3};Database=<file>"
	CDatabase m_database;   // open on the file

private:
	CString m_strWindowsPath;
};

// Runs f and returns the CDBException* it throws, or NULL. The caller
// Deletes it.
template <class F>
CDBException* CatchDBException(F f)
{
	try
	{
		f();
	}
	catch (CDBException* e)
	{
		return e;
	}
	return NULL;
}

// Times the list's recordset read forward as the list window reads it: the
// row query opened as a read-only snapshot, MoveFirst, then MoveNext to the
// end, and Close. It prints the time of one read in ms, the best of 5, the
// time a row, and the reading thread's own processor time a row (the
// driver's reading thread apart, which mostly sets the pace). Run from
// another tree's bin folder, it reads through that tree's MFC layer.
//
//   recordset_bench <list file, a Windows path> <rows>
#include "DBReaderSet.h"
#include "RowConversion.h"
#include "Stopwatch.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kConnectFormat[] = "ODBC;DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=";
const int kRuns = 5;

// This thread's processor time so far, in ms.
double ThreadMilliseconds()
{
    FILETIME created, exited, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
    const ULONGLONG nTicks = ((ULONGLONG)kernel.dwHighDateTime << 32 | kernel.dwLowDateTime) +
                             ((ULONGLONG)user.dwHighDateTime << 32 | user.dwLowDateTime);
    return nTicks / 10000.0;
}

long ReadEveryRow(CDatabase& database)
{
    CDBReaderSet set(&database);
    set.Open(CRecordset::snapshot, RowQueryFromCountQuery(COUNT_QUERY), CRecordset::readOnly);
    long nRows = 0;
    if (!set.IsEOF())
        set.MoveFirst();
    for (; !set.IsEOF(); set.MoveNext())
        nRows++;
    set.Close();
    return nRows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: recordset_bench <list file> <rows>\n");
        return 2;
    }
    const long nExpected = atol(argv[2]);
    try {
        CDatabase database;
        database.Open(NULL, FALSE, TRUE, CString(kConnectFormat) + argv[1], FALSE);
        double dBest = 0, dBestThread = 0;
        for (int nRun = 0; nRun < kRuns; nRun++) {
            CStopwatch watch;
            const double dThreadStart = ThreadMilliseconds();
            const long nRows = ReadEveryRow(database);
            const double dMilliseconds = watch.Milliseconds();
            const double dThread = ThreadMilliseconds() - dThreadStart;
            if (nRows < nExpected) {
                fprintf(stderr, "read %ld rows of %ld\n", nRows, nExpected);
                return 1;
            }
            if (nRun == 0 || dMilliseconds < dBest)
                dBest = dMilliseconds;
            if (nRun == 0 || dThread < dBestThread)
                dBestThread = dThread;
        }
        printf("%.1f ms, %.3f us a row; this thread's own %.3f us a row\n", dBest, 1000 * dBest / nExpected,
               1000 * dBestThread / nExpected);
    } catch (CDBException* e) {
        fprintf(stderr, "%s", (LPCSTR)e->m_strError);
        e->Delete();
        return 1;
    }
    return 0;
}

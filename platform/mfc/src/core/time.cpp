// CTime, CTimeSpan and file status.
#include "afximpl.h"
#include <sys/stat.h>

// Converts between time_t seconds and calendar fields. The SYSTEMTIME and FILETIME constructors
// both end in the one taking separate fields, where mktime reads them as local time; going back,
// Format, GetAsSystemTime and the field getters share GetLocalTm. CFile::GetStatus takes its three
// stamps through the FILETIME constructor and treats 0 as a stamp that is not available.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + 24 * (time_t)lDays)))
{
}

CTime PASCAL CTime::GetCurrentTime()
{
    return CTime(::time(NULL));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm atm = {};
    atm.tm_sec = nSec;
    atm.tm_min = nMin;
    atm.tm_hour = nHour;
    atm.tm_mday = nDay;
    // struct tm counts months from 0 and years from 1900, so March 2024 goes in as 2 and 124.
    atm.tm_mon = nMonth - 1;
    atm.tm_year = nYear - 1900;
    atm.tm_isdst = nDST;
    // mktime carries fields that are out of range (31 April becomes 1 May) and gives -1 for a time
    // it cannot represent. A negative nDST lets it decide whether daylight time applies.
    m_time = mktime(&atm);
}

CTime::CTime(const SYSTEMTIME& sysTime, int nDST)
{
    *this = CTime(sysTime.wYear, sysTime.wMonth, sysTime.wDay, sysTime.wHour, sysTime.wMinute,
                  sysTime.wSecond, nDST);
}

CTime::CTime(const FILETIME& fileTime, int nDST)
{
    FILETIME localTime;
    SYSTEMTIME sysTime;
    // A FILETIME is in UTC, while the constructor used below expects local fields.
    if (!FileTimeToLocalFileTime(&fileTime, &localTime) || !FileTimeToSystemTime(&localTime, &sysTime)) {
        m_time = 0;
        return;
    }
    *this = CTime(sysTime, nDST);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    time_t t = m_time;
    struct tm* p = localtime(&t);
    // localtime returns storage that later calls overwrite, hence the copy into the caller's ptm,
    // which stays untouched on failure.
    if (p == NULL)
        return NULL;
    *ptm = *p;
    return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& timeDest) const
{
    struct tm ttm;
    if (GetLocalTm(&ttm) == NULL)
        return FALSE;
    timeDest.wYear = (WORD)(1900 + ttm.tm_year);
    timeDest.wMonth = (WORD)(1 + ttm.tm_mon);
    timeDest.wDayOfWeek = (WORD)ttm.tm_wday;
    timeDest.wDay = (WORD)ttm.tm_mday;
    timeDest.wHour = (WORD)ttm.tm_hour;
    timeDest.wMinute = (WORD)ttm.tm_min;
    timeDest.wSecond = (WORD)ttm.tm_sec;
    timeDest.wMilliseconds = 0;
    return TRUE;
}

// A time that cannot be converted gives 0, which for GetHour, GetMinute and GetSecond is also a
// valid value. GetDayOfWeek counts from 1 for Sunday.
#define CTIME_FIELD(name, expr) \
    int CTime::name() const { struct tm ttm; return GetLocalTm(&ttm) ? (expr) : 0; }
CTIME_FIELD(GetYear, ttm.tm_year + 1900)
CTIME_FIELD(GetMonth, ttm.tm_mon + 1)
CTIME_FIELD(GetDay, ttm.tm_mday)
CTIME_FIELD(GetHour, ttm.tm_hour)
CTIME_FIELD(GetMinute, ttm.tm_min)
CTIME_FIELD(GetSecond, ttm.tm_sec)
CTIME_FIELD(GetDayOfWeek, ttm.tm_wday + 1)
#undef CTIME_FIELD

CString CTime::Format(LPCTSTR pFormat) const
{
    struct tm ttm;
    char szBuffer[256];
    // strftime returns 0 when the text and its terminating zero do not fit, so the longest result
    // is 255 characters.
    if (GetLocalTm(&ttm) == NULL || strftime(szBuffer, sizeof szBuffer, pFormat, &ttm) == 0)
        return CString();
    return CString(szBuffer);
}

// CFile

IMPLEMENT_DYNAMIC(CFile, CObject)

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return FALSE;
    if (::GetFullPathNameA(lpszFileName, _MAX_PATH, rStatus.m_szFullName, NULL) == 0) {
        rStatus.m_szFullName[0] = '\0';
        return FALSE;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    rStatus.m_attribute = (BYTE)(data.dwFileAttributes & 0xFF);
    rStatus.m_size = (LONG)data.nFileSizeLow;
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    // A creation or access stamp of 0 borrows the last write time.
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
    return TRUE;
}

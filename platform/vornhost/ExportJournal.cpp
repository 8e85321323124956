#include "ExportJournal.h"
#include "ExportRun.h"
#include "ListWindowFacts.h"

#include <string>
#include <vector>

namespace {

const char kExportMutexName[] = EXPORT_MUTEX_NAME;
const char kWaitingText[] = EXPORT_WAITING_TEXT;

// The keys the list window reads and writes for the export (HKEY_CURRENT_USER).
const LPCWSTR kChangedKeys[] = { L"" TREKORA_INSTALL_KEY, L"" TREKORA_SETTINGS_KEY };

// In the journal: one subkey per changed key, by its index, with the key's
// path, whether it existed, and a copy of its values; "Complete" is written
// last, so a journal without it was cut short before anything was changed.
const WCHAR kJournalKey[] = L"" EXPORT_JOURNAL_KEY;
const WCHAR kPathValue[] = L"Key";
const WCHAR kExistedValue[] = L"Existed";
const WCHAR kValuesKey[] = L"Values";
const WCHAR kCompleteValue[] = L"Complete";

// A registry key handle closed however the scope ends; NULL when not open.
class CRegKey
{
public:
    CRegKey() : m_hKey(NULL) {}
    ~CRegKey()
    {
        if (m_hKey != NULL)
            ::RegCloseKey(m_hKey);
    }
    BOOL Open(HKEY hParent, LPCWSTR lpszPath)
    {
        return ::RegOpenKeyExW(hParent, lpszPath, 0, KEY_ALL_ACCESS, &m_hKey) == ERROR_SUCCESS;
    }
    BOOL Create(HKEY hParent, LPCWSTR lpszPath)
    {
        return ::RegCreateKeyExW(hParent, lpszPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hKey, NULL)
               == ERROR_SUCCESS;
    }
    operator HKEY() const { return m_hKey; }

private:
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    HKEY m_hKey;
};

// Every value of hFrom, its name, type and bytes as they are, set in hTo.
void CopyValues(HKEY hFrom, HKEY hTo)
{
    DWORD cchMaxName = 0, cbMaxData = 0;
    ::RegQueryInfoKeyW(hFrom, NULL, NULL, NULL, NULL, NULL, NULL, NULL, &cchMaxName, &cbMaxData, NULL, NULL);
    std::vector<WCHAR> name(cchMaxName + 1);
    std::vector<BYTE> data(cbMaxData + 1);
    for (DWORD i = 0;; ++i)
    {
        DWORD cchName = (DWORD)name.size(), cbData = (DWORD)data.size(), dwType = 0;
        if (::RegEnumValueW(hFrom, i, name.data(), &cchName, NULL, &dwType, data.data(), &cbData) != ERROR_SUCCESS)
            return;
        ::RegSetValueExW(hTo, name.data(), 0, dwType, data.data(), cbData);
    }
}

void DeleteValues(HKEY hKey)
{
    DWORD cchMaxName = 0;
    ::RegQueryInfoKeyW(hKey, NULL, NULL, NULL, NULL, NULL, NULL, NULL, &cchMaxName, NULL, NULL, NULL);
    std::vector<WCHAR> name(cchMaxName + 1);
    DWORD cchName = (DWORD)name.size();
    while (::RegEnumValueW(hKey, 0, name.data(), &cchName, NULL, NULL, NULL, NULL) == ERROR_SUCCESS
           && ::RegDeleteValueW(hKey, name.data()) == ERROR_SUCCESS)
        cchName = (DWORD)name.size();
}

std::wstring EntryName(int nEntry)
{
    return std::to_wstring(nEntry);
}

void WriteEntry(HKEY hJournal, int nEntry, LPCWSTR lpszPath)
{
    CRegKey entry, values, live;
    if (!entry.Create(hJournal, EntryName(nEntry).c_str()) || !values.Create(entry, kValuesKey))
        return;
    const DWORD dwExisted = live.Open(HKEY_CURRENT_USER, lpszPath) ? 1 : 0;
    ::RegSetValueExW(entry, kPathValue, 0, REG_SZ, (const BYTE*)lpszPath,
                     (DWORD)((wcslen(lpszPath) + 1) * sizeof(WCHAR)));
    ::RegSetValueExW(entry, kExistedValue, 0, REG_DWORD, (const BYTE*)&dwExisted, sizeof(dwExisted));
    if (dwExisted)
        CopyValues(live, values);
}

// The key of an entry as it was: its values, or no key when there was none.
void RestoreEntry(HKEY hJournal, int nEntry, LPCWSTR lpszPath)
{
    CRegKey entry, values;
    DWORD dwExisted = 0, cbExisted = sizeof(dwExisted);
    if (!entry.Open(hJournal, EntryName(nEntry).c_str()) || !values.Open(entry, kValuesKey)
        || ::RegQueryValueExW(entry, kExistedValue, NULL, NULL, (BYTE*)&dwExisted, &cbExisted) != ERROR_SUCCESS)
        return;
    if (!dwExisted)
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, lpszPath);
        return;
    }
    CRegKey live;
    if (!live.Create(HKEY_CURRENT_USER, lpszPath))
        return;
    DeleteValues(live);
    CopyValues(values, live);
}

void WriteJournal()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kJournalKey);
    CRegKey journal;
    if (!journal.Create(HKEY_CURRENT_USER, kJournalKey))
        return;
    for (int i = 0; i < (int)_countof(kChangedKeys); ++i)
        WriteEntry(journal, i, kChangedKeys[i]);
    const DWORD dwComplete = 1;
    ::RegSetValueExW(journal, kCompleteValue, 0, REG_DWORD, (const BYTE*)&dwComplete, sizeof(dwComplete));
}

// The keys put back from a complete journal, then the journal gone; it goes
// only once everything is back, so a run cut short here is repaired again.
void PutBackFromJournal()
{
    {
        CRegKey journal;
        if (!journal.Open(HKEY_CURRENT_USER, kJournalKey))
            return;
        DWORD dwComplete = 0, cbComplete = sizeof(dwComplete);
        if (::RegQueryValueExW(journal, kCompleteValue, NULL, NULL, (BYTE*)&dwComplete, &cbComplete) == ERROR_SUCCESS
            && dwComplete)
            for (int i = 0; i < (int)_countof(kChangedKeys); ++i)
                RestoreEntry(journal, i, kChangedKeys[i]);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kJournalKey);
}

// TRUE when the wait gave this thread the mutex: free, or left by an export
// that ended without letting it go.
BOOL Acquired(DWORD dwWait)
{
    return dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
}

} // namespace

void RepairAbandonedExport()
{
    HANDLE hMutex = ::CreateMutexA(NULL, FALSE, kExportMutexName);
    if (hMutex == NULL)
        return;
    if (Acquired(::WaitForSingleObject(hMutex, 0)))
    {
        PutBackFromJournal();
        ::ReleaseMutex(hMutex);
    }
    ::CloseHandle(hMutex);
}

CExportTurn::CExportTurn() : m_hMutex(::CreateMutexA(NULL, FALSE, kExportMutexName))
{
    ASSERT(m_hMutex != NULL);
    DWORD dwWait = ::WaitForSingleObject(m_hMutex, 0);
    if (dwWait == WAIT_TIMEOUT)
    {
        WriteStandardLine(STD_ERROR_HANDLE, kWaitingText);
        dwWait = ::WaitForSingleObject(m_hMutex, INFINITE);
    }
    ASSERT(Acquired(dwWait));
    PutBackFromJournal();
    WriteJournal();
}

CExportTurn::~CExportTurn()
{
    PutBackFromJournal();
    ::ReleaseMutex(m_hMutex);
    ::CloseHandle(m_hMutex);
}

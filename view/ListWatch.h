// What the list view's change watch compares: the two files that the Trekora
// program writes, each by its full modification time and size.
#pragma once

#include <afx.h>

// A file as the watch saw it: not there, or there with this time and size.
struct FileStamp
{
    bool bFound;
    FILETIME ftWrite;
    ULONGLONG nSize;
};

bool operator==(const FileStamp& a, const FileStamp& b);
inline bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

// The list database and the selection file beside it.
struct ListStamps
{
    FileStamp list;
    FileStamp select;
};

bool operator==(const ListStamps& a, const ListStamps& b);
inline bool operator!=(const ListStamps& a, const ListStamps& b) { return !(a == b); }

// The file's stamp now; a path too long for the ANSI calls is read in its
// extended-length form.
FileStamp ReadFileStamp(const CString& strPath);

// Whether the files differ from the seen ones: the database by its stamp,
// the selection file only once one has been seen and while it is there.
bool IsListChanged(const ListStamps& seen, const ListStamps& now);

// seen, taking in what now found: a selection file that is not there keeps
// the stamp it was last seen with.
ListStamps SeenStamps(const ListStamps& seen, const ListStamps& now);

#include <memory>

// The sections that a watch tick must not interrupt with the change prompt
// (a load, an open prompt, Create), counted since they can nest, and whether
// the view that counts them is still there: a modal loop inside a section
// can close the list window, and the view goes with it.
struct WatchHolds
{
    int nHolds = 0;
    bool bViewAlive = true;
};

// Holds the watch for its own lifetime, however the section ends. It shares
// the count with the view, so ending a section whose view has gone touches
// nothing of the view.
class CWatchHold
{
public:
    explicit CWatchHold(const std::shared_ptr<WatchHolds>& pHolds) : m_pHolds(pHolds) { ++m_pHolds->nHolds; }
    ~CWatchHold() { --m_pHolds->nHolds; }
    CWatchHold(const CWatchHold&) = delete;
    CWatchHold& operator=(const CWatchHold&) = delete;

    // Asked after every modal loop inside the section, before the view is
    // touched again.
    bool IsViewAlive() const { return m_pHolds->bViewAlive; }

private:
    std::shared_ptr<WatchHolds> m_pHolds;
};

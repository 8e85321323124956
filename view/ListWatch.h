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

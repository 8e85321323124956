// Finds the database file that a client names: a Unix path, or a Windows path
// of a client under Wine (drive letters through the prefix's dosdevices),
// also in its extended-length form ("\\?\C:\...").
// Path components are matched without regard to letter case, as on Windows.
#pragma once
#include <string>

// Returns the Unix path of an existing file, or an empty string, with the
// reason in strError.
std::string ResolveDatabasePath(const std::string& strPath, std::string& strError);

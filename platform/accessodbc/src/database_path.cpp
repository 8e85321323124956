/*
 * Turns the path a Windows client names into the Unix path of an existing regular file. The
 * extended-length prefix is removed first, then a starting folder is chosen from the form of the
 * path, and the components are looked up one by one below it, without regard to case where needed.
 * Each failure returns an empty string and a message in strError that quotes the path as the
 * client gave it, if it gave one.
 */
#include "database_path.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string WinePrefix() {
    // A variable that is set but empty counts as not set.
    if (const char* psz = getenv("WINEPREFIX"); psz && *psz) return psz;
    const char* pszHome = getenv("HOME");
    return std::string(pszHome ? pszHome : "") + "/.wine";
}

bool IsDriveLetterPath(const std::string& str) {
    return str.size() >= 2 && isalpha((unsigned char)str[0]) && str[1] == ':';
}

std::vector<std::string> SplitComponents(const std::string& strPath) {
    std::vector<std::string> components;
    std::string strPart;
    for (char ch : strPath) {
        // Both separators split, and empty parts are dropped, so doubled or trailing separators do
        // no harm.
        if (ch == '/' || ch == '\\') {
            if (!strPart.empty()) components.push_back(strPart);
            strPart.clear();
        } else {
            strPart += ch;
        }
    }
    if (!strPart.empty()) components.push_back(strPart);
    return components;
}

bool Exists(const std::string& strPath) {
    struct stat st;
    return stat(strPath.c_str(), &st) == 0;
}

// The entry of strDir that is strName, exactly or else without regard to case.
bool FindEntry(const std::string& strDir, const std::string& strName, std::string& strFound) {
    // The exact name is tried first: it saves reading the folder and wins over names that differ
    // only in case. An empty strDir stands for the root.
    if (Exists(strDir + "/" + strName)) { strFound = strName; return true; }
    DIR* pDir = opendir(strDir.empty() ? "/" : strDir.c_str());
    if (!pDir) return false;
    bool bFound = false;
    while (dirent* pEntry = readdir(pDir)) {
        if (strcasecmp(pEntry->d_name, strName.c_str()) == 0) {
            strFound = pEntry->d_name;
            bFound = true;
            break;
        }
    }
    closedir(pDir);
    return bFound;
}

std::string WithoutExtendedLengthPrefix(const std::string& strPath) {
    // The longer prefix must be tested first, since it begins with the shorter one. Its result
    // keeps two leading backslashes and is then refused as a network path.
    if (strPath.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + strPath.substr(8);
    if (strPath.compare(0, 4, "\\\\?\\") == 0) return strPath.substr(4);
    return strPath;
}

}  // namespace

std::string ResolveDatabasePath(const std::string& strPath, std::string& strError) {
    if (strPath.empty()) {
        strError = "No database file is named (DBQ is empty).";
        return std::string();
    }
    // A Windows client names a path too long for its ANSI calls in the
    // extended-length form: "\\?\C:\..." or "\\?\UNC\server\share\...".
    const std::string strPlain = WithoutExtendedLengthPrefix(strPath);
    std::string strRoot;
    std::string strRest = strPlain;
    if (IsDriveLetterPath(strPlain)) {
        // dosdevices holds links such as "c:" -> ../drive_c and "z:" -> /.
        strRoot = WinePrefix() + "/dosdevices/" + std::string(1, (char)tolower((unsigned char)strPlain[0])) + ":";
        if (!Exists(strRoot)) {
            strError = "Drive " + strPlain.substr(0, 2) + " is not mapped in the Wine prefix, so '" + strPath +
                       "' cannot be found.";
            return std::string();
        }
        // Whatever follows the colon is taken from the drive's root, so "C:a.mdb" and "C:\a.mdb"
        // name the same file.
        strRest = strPlain.substr(2);
    } else if (strPlain.compare(0, 2, "\\\\") == 0) {
        strError = "Network paths are not supported: '" + strPath + "'.";
        return std::string();
    } else if (strPlain[0] != '/') {
        // A relative path starts at the process's current folder. A path that begins with '/'
        // leaves strRoot empty.
        char szCwd[4096];
        strRoot = getcwd(szCwd, sizeof szCwd) ? szCwd : ".";
    }
    std::string strResolved = strRoot;
    for (const std::string& strComponent : SplitComponents(strRest)) {
        std::string strFound = strComponent;
        bool bRelative = strComponent == "." || strComponent == "..";
        // "." and ".." are left for the system to resolve; other components must exist at each
        // step.
        if (!bRelative && !FindEntry(strResolved, strComponent, strFound)) {
            strError = "Could not find file '" + strPath + "'.";
            return std::string();
        }
        // Goes on with the name as the disk spells it, so the next lookup opens the right folder.
        strResolved += "/" + strFound;
    }
    struct stat st;
    // stat follows links, so a link to a regular file is accepted.
    bool bExists = stat(strResolved.c_str(), &st) == 0;
    if (bExists && S_ISDIR(st.st_mode)) {
        strError = "'" + strPath + "' is a folder, not a database file.";
        return std::string();
    }
    if (!bExists || !S_ISREG(st.st_mode)) {
        strError = "Could not find file '" + strPath + "'.";
        return std::string();
    }
    return strResolved;
}

// How the driver reads a connection string and finds the file it names:
// ODBC's braces, Wine drive letters and names in any letter case.
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "connection_string.h"
#include "database_path.h"

namespace {

TEST(ConnectionString, FollowsOdbcQuoting) {
    // Each row checks one key of one parsed string. In the braced case the semicolon belongs to
    // the value and "}}" stands for one "}", so {C:\a;b}}c\f.mdb} gives C:\a;b}c\f.mdb. Of a
    // repeated key the first value stays, and a leading "ODBC" without "=" does not stop the
    // parse.
    struct { const char* pszText; const char* pszKey; const char* pszValue; } cases[] = {
        {"DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=C:\\x\\~result.mdb", "DRIVER",
         "MICROSOFT ACCESS DRIVER (*.mdb)"},
        {"DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=C:\\x\\~result.mdb", "DSN", "''"},
        {"DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=C:\\x\\~result.mdb", "DBQ", "C:\\x\\~result.mdb"},
        {"dbq={C:\\a;b}}c\\f.mdb};Other=1", "DBQ", "C:\\a;b}c\\f.mdb"},
        {" DBQ = /tmp/list.mdb ; ", "DBQ", "/tmp/list.mdb"},
        {"DBQ=first;dbq=second", "DBQ", "first"},
        {"ODBC;DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=C:\\l.mdb", "DRIVER",
         "MICROSOFT ACCESS DRIVER (*.mdb)"},
    };
    for (const auto& c : cases) {
        // A fresh map for each case keeps an earlier case's attributes from satisfying this one.
        // The map compares keys by exact case, so "dbq" must have been stored as "DBQ" to be
        // found.
        std::map<std::string, std::string> attributes;
        ASSERT_TRUE(ParseConnectionString(c.pszText, attributes)) << c.pszText;
        EXPECT_EQ(attributes[c.pszKey], c.pszValue) << c.pszText;
    }
    std::map<std::string, std::string> attributes;
    EXPECT_FALSE(ParseConnectionString("DBQ={C:\\open", attributes));
}

class DatabasePath : public ::testing::Test {
protected:
    void SetUp() override {
        m_strRoot = testing::TempDir() + "dbpath";
        std::string strPrefix = m_strRoot + "/prefix";
        std::string strFolder = strPrefix + "/drive_c/Program Files/Trekora";
        // Parents come before children because mkdir makes one level only. Its result is ignored,
        // so folders left by the previous test's SetUp do no harm.
        for (const std::string& strDir : {m_strRoot, strPrefix, strPrefix + "/drive_c", strPrefix + "/drive_c/Program Files",
                                          strFolder, strPrefix + "/dosdevices"})
            mkdir(strDir.c_str(), 0755);
        m_strFile = strFolder + "/~result.mdb";
        std::ofstream(m_strFile) << "x";
        // The relative target is resolved from dosdevices, the folder holding the link, and so
        // leads to prefix/drive_c.
        symlink("../drive_c", (strPrefix + "/dosdevices/c:").c_str());
        symlink("/", (strPrefix + "/dosdevices/z:").c_str());
        setenv("WINEPREFIX", strPrefix.c_str(), 1);
    }
    std::string m_strRoot, m_strFile;
};

TEST_F(DatabasePath, FindsTheFileFromWindowsAndUnixNames) {
    std::string strUnixWithWrongCase = m_strRoot + "/PREFIX/Drive_C/program files/TREKORA/~Result.MDB";
    std::string strZ = "Z:" + m_strRoot + "/prefix/drive_c/Program Files/Trekora/~result.mdb";
    // Since z: links to "/", the absolute Unix path follows the drive letter unchanged except for
    // its separators.
    for (char& ch : strZ) if (ch == '/') ch = '\\';
    for (const std::string& strName :
         {m_strFile, strUnixWithWrongCase, std::string("C:\\Program Files\\Trekora\\~result.mdb"),
          std::string("c:\\PROGRAM FILES\\trekora\\~RESULT.mdb"), std::string("C:/Program Files//Trekora/~result.mdb"),
          std::string("\\\\?\\C:\\Program Files\\Trekora\\~result.mdb"), strZ}) {
        std::string strError;
        std::string strFound = ResolveDatabasePath(strName, strError);
        struct stat a {}, b {};
        ASSERT_EQ(stat(strFound.c_str(), &a), 0) << strName << ": " << strError;
        stat(m_strFile.c_str(), &b);
        // Inodes are compared, not path texts, because one file can be reached by several
        // spellings, such as through the dosdevices/c: link.
        EXPECT_EQ(a.st_ino, b.st_ino) << strName;
    }
}

TEST_F(DatabasePath, SaysWhyAFileCannotBeFound) {
    struct { std::string strName; const char* pszError; } cases[] = {
        {"C:\\Program Files\\Trekora\\~select.txt", "Could not find file 'C:\\Program Files\\Trekora\\~select.txt'."},
        {"Q:\\list\\~result.mdb", "Drive Q: is not mapped in the Wine prefix"},
        {"C:\\Program Files\\Trekora", "'C:\\Program Files\\Trekora' is a folder, not a database file."},
        {"\\\\server\\share\\~result.mdb", "Network paths are not supported"},
        {"\\\\?\\UNC\\server\\share\\~result.mdb", "Network paths are not supported"},
        {"", "No database file is named"},
    };
    for (const auto& c : cases) {
        std::string strError;
        EXPECT_EQ(ResolveDatabasePath(c.strName, strError), "") << c.strName;
        // The expected text need only occur somewhere in the error, which leaves room for further
        // wording around it.
        EXPECT_NE(strError.find(c.pszError), std::string::npos) << c.strName << ": " << strError;
    }
}

}  // namespace

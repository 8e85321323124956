// The registry value that names the Trekora folder, read from a key of the
// test's own: the folder the user meant, or why none was taken.
#include "ListLocation.h"
#include "TestFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes registry values into a key of its own under HKEY_CURRENT_USER and checks what
// ReadFolderValue makes of them. Each test stores a value through the fixture's m_key, then calls
// Read, which opens the key afresh and returns the result. One table covers texts that yield a
// folder, one covers texts that are refused with a reason, and the last covers values that are not
// a proper text or are absent.
const char kKey[] = "Software\\Trekora list converter folder value test";
const char kValue[] = "AppPath";
const char kListFile[] = "~result.mdb";
const DWORD kFolderSize = MAX_PATH;

class FolderValueRead : public ::testing::Test
{
protected:
    FolderValue Read()
    {
        HKEY hKey = NULL;
        // EXPECT, not ASSERT: gtest's fatal checks return without a value, so they do not compile
        // in a function that returns one.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
        const FolderValue value = ReadFolderValue(hKey, kValue, kListFile, kFolderSize);
        RegCloseKey(hKey);
        return value;
    }
    CSavedRegistryKey m_key { HKEY_CURRENT_USER, kKey };
};

TEST_F(FolderValueRead, TakesTheFolderTheUserMeant)
{
    // MAX_PATH is 260, so this is 258 characters. The cases swap its first three for "C:\", which
    // keeps the length at 258.
    const std::string strLongest(kFolderSize - 2, 'x');   // with its zero and one to spare
    // A null folder stands for the longest one, which is built at run time: a pointer into a
    // temporary string would dangle here. Its quoted form is 264 characters as stored yet still
    // taken, so the limit applies to the folder after blanks and quotes are removed.
    const struct { const char* what; std::string text; const char* folder; } cases[] = {
        { "plain", "C:\\Trekora", "C:\\Trekora" },
        { "blanks around", "  C:\\Trekora\t", "C:\\Trekora" },
        { "quoted", "\"C:\\Program Files\\Trekora\"", "C:\\Program Files\\Trekora" },
        { "blanks inside the quotes", "\"  C:\\Program Files\\Trekora \"", "C:\\Program Files\\Trekora" },
        { "blanks inside and around the quotes", " \" C:\\Trekora\\ \" ", "C:\\Trekora\\" },
        { "the list file, any case", "C:\\Trekora\\~RESULT.MDB", "C:\\Trekora" },
        { "the list file, quoted with blanks", "\" C:\\Trekora\\~result.mdb \"", "C:\\Trekora" },
        { "a name that only ends like the file", "C:\\Trekora\\old~result.mdb", "C:\\Trekora\\old~result.mdb" },
        { "network folder", "\\\\server\\share\\Trekora", "\\\\server\\share\\Trekora" },
        { "forward slash after the drive", "C:/Trekora", "C:/Trekora" },
        { "the longest folder", "C:\\" + strLongest.substr(3), nullptr },
        { "the longest folder, quoted with blanks", "  \" C:\\" + strLongest.substr(3) + " \"", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_key.SetString(kValue, c.text);
        const FolderValue value = Read();
        EXPECT_EQ(value.nState, folderValueTaken);
        EXPECT_EQ(std::string(value.strText), c.text) << "the value as stored";
        const std::string strFolder = c.folder ? c.folder : "C:\\" + strLongest.substr(3);
        EXPECT_EQ(std::string(value.strFolder), strFolder);
    }
}

TEST_F(FolderValueRead, SaysWhyNoFolderWasTaken)
{
    // The too-long text has 3 + 256 = 259 characters, just one more than the longest folder taken.
    // A lone quote does not count as a pair, so it is left in the text and reads as relative, not
    // as empty.
    const struct { const char* what; std::string text; FolderValueState nState; } cases[] = {
        { "empty", "", folderValueEmpty },
        { "blanks only", "   ", folderValueEmpty },
        { "quotes around blanks", " \"  \" ", folderValueEmpty },
        { "relative", "Trekora\\Lists", folderValueRelative },
        { "relative to a drive", "C:Trekora", folderValueRelative },
        { "a quote at one end only", "\"C:\\Trekora", folderValueRelative },
        { "a lone quote", "\"", folderValueRelative },
        { "three backslashes", "\\\\\\server\\share", folderValueRelative },
        { "the list file alone", "\\~result.mdb", folderValueRelative },
        { "one character too long", "C:\\" + std::string(kFolderSize - 4, 'x'), folderValueTooLong },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_key.SetString(kValue, c.text);
        const FolderValue value = Read();
        EXPECT_EQ(value.nState, c.nState);
        EXPECT_EQ(std::string(value.strText), c.text);
        // A refused value still hands back its stored text, but no folder.
        EXPECT_TRUE(value.strFolder.IsEmpty());
    }
}

TEST_F(FolderValueRead, TakesOnlyATextWithItsZero)
{
    const DWORD dwNumber = 7;
    const char szExpand[] = "%SystemDrive%\\Trekora";
    const char szNoZero[] = { 'C', ':', '\\', 'T' };
    // The sizes are explicit because the stored bytes matter: szNoZero gives 4 bytes with no
    // terminator, while szExpand includes its own and is refused for its type alone.
    const struct { const char* what; DWORD dwType; const void* pData; DWORD cbData; } cases[] = {
        { "a number", REG_DWORD, &dwNumber, sizeof dwNumber },
        { "a text to expand", REG_EXPAND_SZ, szExpand, sizeof szExpand },
        { "a text without its zero", REG_SZ, szNoZero, sizeof szNoZero },
        { "no bytes at all", REG_SZ, "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_key.SetRaw(kValue, c.dwType, c.pData, c.cbData);
        EXPECT_EQ(Read().nState, folderValueNotText);
    }
    // Only the value goes; the key must stay, or the open in Read would fail.
    m_key.DeleteValue(kValue);
    EXPECT_EQ(Read().nState, folderValueMissing);
}

} // namespace

// How the list view finds the Trekora list: the folder from the registry,
// the paths and ODBC connection string built from it, and the list file.
#include "TestHost.h"
#include "ListLocation.h"

#include <gtest/gtest.h>

namespace {

// Stores folder texts in the registry value, opens the list view on each and compares what the
// view made of it: the folder kept, the list and selection paths, the connection string and the
// report when no list is found. The value must be stored before the frame is opened, because the
// view reads it while opening. Results are read through CListViewProbe while the frame is still
// open, and the frame is closed before the next case. Refused values share one expected state,
// checked by ExpectFolderNotTaken.
const char kDriverPrefix[] = "ODBC;DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DSN='';DBQ=";

class ListFolder : public ::testing::Test {
protected:
    CSavedRegistryKey m_install{ HKEY_CURRENT_USER, TREKORA_INSTALL_KEY };
    CMessageBoxAnswerer m_boxes;   // a list that is not a database may be reported
};

// One text for the registry value and the texts that must come of it. The expected values are
// written out in full, so a change to how the paths are built shows in each row it affects.
struct FolderCase
{
    const char* what;
    std::string folder;             // the value's text
    // Differs from the stored text only where blanks or quotes surround it or where it names the
    // list file itself. A trailing or doubled backslash stays in this one.
    const char* meant;              // the folder taken
    // Backslashes are folded here: C:\Lists\\Trekora gives C:\Lists\Trekora\~result.mdb. The two
    // that begin a network name stay.
    const char* listPath;           // expected list path
    const char* selectPath;
    // The list path as it stands, or in braces when it holds a semicolon or a brace. Inside braces
    // a closing brace is doubled, so C:\a};DRIVER={x becomes {C:\a}};DRIVER={x\~result.mdb} and
    // remains one value. Blanks alone need no braces.
    const char* dbq;                // expected DBQ attribute value
};

const FolderCase kFolderCases[] = {
    { "plain folder", "C:\\Trekora", "C:\\Trekora", "C:\\Trekora\\~result.mdb", "C:\\Trekora\\~select.txt",
      "C:\\Trekora\\~result.mdb" },
    { "trailing backslash", "C:\\Trekora\\", "C:\\Trekora\\", "C:\\Trekora\\~result.mdb",
      "C:\\Trekora\\~select.txt", "C:\\Trekora\\~result.mdb" },
    { "doubled backslash inside", "C:\\Lists\\\\Trekora", "C:\\Lists\\\\Trekora", "C:\\Lists\\Trekora\\~result.mdb",
      "C:\\Lists\\Trekora\\~select.txt", "C:\\Lists\\Trekora\\~result.mdb" },
    { "network folder", "\\\\server\\lists\\\\Trekora\\", "\\\\server\\lists\\\\Trekora\\",
      "\\\\server\\lists\\Trekora\\~result.mdb", "\\\\server\\lists\\Trekora\\~select.txt",
      "\\\\server\\lists\\Trekora\\~result.mdb" },
    { "blank inside", "C:\\Program Files\\Trekora", "C:\\Program Files\\Trekora",
      "C:\\Program Files\\Trekora\\~result.mdb", "C:\\Program Files\\Trekora\\~select.txt",
      "C:\\Program Files\\Trekora\\~result.mdb" },
    { "semicolon adding an attribute", "C:\\x;PWD=secret", "C:\\x;PWD=secret", "C:\\x;PWD=secret\\~result.mdb",
      "C:\\x;PWD=secret\\~select.txt", "{C:\\x;PWD=secret\\~result.mdb}" },
    { "closing brace ending a braced value", "C:\\a};DRIVER={x", "C:\\a};DRIVER={x",
      "C:\\a};DRIVER={x\\~result.mdb", "C:\\a};DRIVER={x\\~select.txt", "{C:\\a}};DRIVER={x\\~result.mdb}" },
    { "opening brace", "C:\\{list}", "C:\\{list}", "C:\\{list}\\~result.mdb", "C:\\{list}\\~select.txt",
      "{C:\\{list}}\\~result.mdb}" },
    // Read as the user meant them.
    { "blanks around", "  C:\\Trekora ", "C:\\Trekora", "C:\\Trekora\\~result.mdb", "C:\\Trekora\\~select.txt",
      "C:\\Trekora\\~result.mdb" },
    { "quoted", "\"C:\\Program Files\\Trekora\"", "C:\\Program Files\\Trekora",
      "C:\\Program Files\\Trekora\\~result.mdb", "C:\\Program Files\\Trekora\\~select.txt",
      "C:\\Program Files\\Trekora\\~result.mdb" },
    { "the list file itself", "C:\\Trekora\\~RESULT.MDB", "C:\\Trekora", "C:\\Trekora\\~result.mdb",
      "C:\\Trekora\\~select.txt", "C:\\Trekora\\~result.mdb" },
    { "the list file, quoted", "\"C:\\Program Files\\Trekora\\~result.mdb\"", "C:\\Program Files\\Trekora",
      "C:\\Program Files\\Trekora\\~result.mdb", "C:\\Program Files\\Trekora\\~select.txt",
      "C:\\Program Files\\Trekora\\~result.mdb" },
};

bool SameTime(const FileStamp& stamp, time_t t)
{
    const FILETIME ft = FileTimeFromUnix(t);
    // CompareFileTime gives 0 for equal times. bFound is tested first, so the stamp of a file that
    // was not there matches no time, whatever ftWrite holds.
    return stamp.bFound && CompareFileTime(&stamp.ftWrite, &ft) == 0;
}

void ExpectFolderNotTaken(CDBReaderView* pView)
{
    EXPECT_FALSE(CListViewProbe(pView).IsListFound());
    EXPECT_EQ(CListViewProbe(pView).AppPath(), "") << "the folder buffer is left alone";
    // Without a folder the list path is the bare file name, while the selection path and the
    // connection string are empty.
    EXPECT_EQ(CListViewProbe(pView).ListPath(), "~result.mdb");
    EXPECT_EQ(CListViewProbe(pView).SelectPath(), "");
    EXPECT_EQ(CListViewProbe(pView).ConnectString(), "");
}

TEST_F(ListFolder, BuildsPathsAndConnectionFromTheRegistryFolder) {
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.what);
        m_install.SetString(TREKORA_APPPATH_VALUE, c.folder);
        CTrekoraFrame* pFrame = OpenListFrame();
        // A failed ASSERT leaves the whole test, so the cases after it are not run; the EXPECT
        // lines below let the loop go on.
        ASSERT_NE(pFrame, nullptr);
        CDBReaderView* pView = ListView(pFrame);

        EXPECT_EQ(CListViewProbe(pView).AppPath(), c.meant);
        EXPECT_EQ(CListViewProbe(pView).ListPath(), c.listPath);
        EXPECT_EQ(CListViewProbe(pView).SelectPath(), c.selectPath);
        // The whole string is compared, so a folder text that added an attribute of its own would
        // show as a difference.
        EXPECT_EQ(CListViewProbe(pView).ConnectString(), CString(kDriverPrefix) + c.dbq);
        // This needs a machine on which none of the folders in the table holds a ~result.mdb.
        EXPECT_FALSE(CListViewProbe(pView).IsListFound()) << "no list file in that folder";
        CloseFrame(pFrame);
    }
}

TEST_F(ListFolder, TakesOnlyAFolderThatFitsItsBuffer) {
    // nChars counts the folder's characters without the terminating zero. The first two rows stand
    // on either side of the limit.
    const struct { size_t nChars; bool bTaken; } cases[] = {
        { MAX_PATH - 2, true },     // 259 bytes with the zero
        { MAX_PATH - 1, false },    // 260 bytes: no room left
        { MAX_PATH, false },
        { 4000, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nChars);
        // The drive and backslash make three characters, so 258 asks for 255 letters d.
        const std::string strFolder = "C:\\" + std::string(c.nChars - 3, 'd');
        m_install.SetString(TREKORA_APPPATH_VALUE, strFolder);
        CTrekoraFrame* pFrame = OpenListFrame();
        ASSERT_NE(pFrame, nullptr);
        CDBReaderView* pView = ListView(pFrame);
        if (c.bTaken) {
            EXPECT_EQ(CListViewProbe(pView).AppPath(), strFolder.c_str());
            // The limit is the folder's alone: 258 characters and the 12 of \~result.mdb give a
            // list path of 270, which is still built.
            EXPECT_EQ(CListViewProbe(pView).ListPath(), CString(strFolder.c_str()) + "\\~result.mdb");
        } else {
            ExpectFolderNotTaken(pView);
        }
        CloseFrame(pFrame);
    }
}

struct BadValueCase
{
    const char* what;
    DWORD type;
    // A std::string given its length can hold zeros: 11 bytes of C:\Trekora are its 10 characters
    // and the terminator.
    std::string bytes;
    // Less than the size of bytes in the first two rows. Of C:\Trekora; only 10 bytes are stored,
    // which leaves out the semicolon and any terminator.
    DWORD cbData;           // how many of the bytes are stored
};

TEST_F(ListFolder, TakesOnlyATerminatedStringValue) {
    // The registry counts a zero that directly follows the data as its
    // terminator; a stored character after the counted ones keeps it out.
    const BadValueCase cases[] = {
        { "no terminating zero", REG_SZ, "C:\\Trekora;", 10 },
        { "empty data", REG_SZ, "x", 0 },
        { "empty folder", REG_SZ, std::string("", 1), 1 },
        { "expandable string", REG_EXPAND_SZ, std::string("C:\\Trekora", 11), 11 },
        { "binary", REG_BINARY, std::string("C:\\Trekora", 11), 11 },
        { "number", REG_DWORD, std::string("\x01\x00\x00\x00", 4), 4 },
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The type and the byte count are passed as given, so the value can be malformed in ways
        // that SetString is not used for here.
        m_install.SetRaw(TREKORA_APPPATH_VALUE, c.type, c.bytes.data(), c.cbData);
        CTrekoraFrame* pFrame = OpenListFrame();
        ASSERT_NE(pFrame, nullptr);
        ExpectFolderNotTaken(ListView(pFrame));
        CloseFrame(pFrame);
    }
}

TEST_F(ListFolder, CreatesTheMissingKeyAndShowsAnEmptyForm) {
    m_install.DeleteKey();
    // Shows that the key is really gone, so that finding it further down proves that opening the
    // view created it.
    ASSERT_FALSE(m_install.Exists());

    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_TRUE(m_install.Exists()) << "the key is created under the current user";
    ExpectFolderNotTaken(pView);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pView->m_hWnd, IDC_CREATE))) << "no list, no module, no Create";
    CloseFrame(pFrame);
}

// A drive letter that names no drive here.
std::string MissingDrive()
{
    // Takes the first letter from Q to Y that has no drive. When all are in use the result is
    // empty, which the caller has to check.
    for (char chDrive = 'Q'; chDrive <= 'Y'; ++chDrive) {
        // GetDriveType expects a root with its trailing backslash, such as Q:\.
        const char szRoot[] = { chDrive, ':', '\\', '\0' };
        if (GetDriveTypeA(szRoot) == DRIVE_NO_ROOT_DIR)
            return std::string(1, chDrive) + ":";
    }
    return "";
}

// The window that finds no list says so in one box: why, the registry value
// and the list path it built from it.
TEST_F(ListFolder, SaysWhatItLookedForAndWhyNothingWasLoaded) {
    CTempFolder folder;
    // Gives the last case a path that exists but is a file, which must be told apart from a
    // missing folder.
    folder.WriteFile("other.mdb", FileTimeFromUnix(1700000000));
    const std::string strDrive = MissingDrive();
    ASSERT_FALSE(strDrive.empty());
    const std::string strLong = "C:\\" + std::string(300, 'd');
    // value is the text expected in the box, with its quotes; null means that it is made from
    // text. listPath is (none) where the text gives no full path to build on.
    struct NotFoundCase { const char* what; const char* value; std::string text; std::string reason; std::string listPath; };
    const NotFoundCase cases[] = {
        { "no value", "(not set)", "", "the registry value is not set.", "(none)" },
        { "empty", "\"\"", "", "the registry value names no folder.", "(none)" },
        { "blanks only", "\"   \"", "   ", "the registry value names no folder.", "(none)" },
        { "longer than a path", nullptr, strLong, "too long", "(none)" },
        { "relative", "\"Trekora\\Lists\"", "Trekora\\Lists", "the folder is not a full path", "(none)" },
        { "relative to a drive", "\"C:Trekora\"", "C:Trekora", "the folder is not a full path", "(none)" },
        { "missing drive", nullptr, strDrive + "\\Trekora", "there is no drive " + strDrive + ".",
          strDrive + "\\Trekora\\~result.mdb" },
        { "unreachable network folder", "\"\\\\nosuchserver\\share\\Trekora\"", "\\\\nosuchserver\\share\\Trekora",
          "the folder cannot be reached: ", "\\\\nosuchserver\\share\\Trekora\\~result.mdb" },
        { "missing folder", nullptr, folder.Path() + "\\missing", "the folder cannot be reached: ",
          folder.Path() + "\\missing\\~result.mdb" },
        { "folder without the list", nullptr, folder.Path(), "the folder holds no ~result.mdb.",
          folder.Path() + "\\~result.mdb" },
        { "another file named", nullptr, folder.Path() + "\\other.mdb", "names a file, not a folder.",
          folder.Path() + "\\other.mdb\\~result.mdb" },
    };
    for (const NotFoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing value and an empty one have different reasons, so this case deletes the value
        // instead of storing an empty text.
        if (c.value != nullptr && strcmp(c.value, "(not set)") == 0)
            m_install.DeleteValue(TREKORA_APPPATH_VALUE);
        else
            m_install.SetString(TREKORA_APPPATH_VALUE, c.text);
        // Drops the boxes of the case before, so that the count below is of this opening only.
        m_boxes.m_boxes.clear();
        CTrekoraFrame* pFrame = OpenListFrame();
        ASSERT_NE(pFrame, nullptr);
        EXPECT_FALSE(CListViewProbe(ListView(pFrame)).IsListFound());
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
        const std::string& strText = m_boxes.m_boxes[0].text;
        EXPECT_EQ(strText.find("No Trekora list was loaded: "), 0u) << strText;
        EXPECT_NE(strText.find(c.reason), std::string::npos) << strText;
        EXPECT_NE(strText.find("HKEY_CURRENT_USER\\" TREKORA_INSTALL_KEY "\\" TREKORA_APPPATH_VALUE), std::string::npos)
            << strText;
        const std::string strValue = c.value != nullptr ? c.value : "\"" + c.text.substr(0, 300) + "\"";
        // Only the first 200 characters are compared, the opening quote included. The box may
        // therefore shorten a long text such as the one of 303 characters.
        EXPECT_NE(strText.find("Value: " + strValue.substr(0, 200)), std::string::npos) << strText;
        EXPECT_NE(strText.find("List file: " + c.listPath), std::string::npos) << strText;
        CloseFrame(pFrame);
    }
}

TEST_F(ListFolder, RemembersTheListFilesTimesWhenTheListIsThere) {
    CTempFolder folder;
    const time_t tList = 1700000000, tSelect = 1700000600;
    folder.WriteFile("~result.mdb", FileTimeFromUnix(tList));
    m_install.SetString(TREKORA_APPPATH_VALUE, folder.Path());

    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    // The list counts as found because the file is there, whether or not it can be read as a
    // database.
    EXPECT_TRUE(CListViewProbe(pView).IsListFound());
    EXPECT_TRUE(SameTime(CListViewProbe(pView).StampsSeen().list, tList));
    EXPECT_FALSE(CListViewProbe(pView).StampsSeen().select.bFound) << "no selection file seen yet";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pView->m_hWnd, IDC_CREATE))) << "enabled once a module is chosen";
    CloseFrame(pFrame);

    // Written only after the first frame is closed, so the second opening is the one that first
    // sees it.
    folder.WriteFile("~select.txt", FileTimeFromUnix(tSelect));
    pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(SameTime(CListViewProbe(ListView(pFrame)).StampsSeen().select, tSelect));
    CloseFrame(pFrame);
}

TEST_F(ListFolder, MissingListFileLeavesTheListNotFound) {
    CTempFolder folder;
    // The added backslash must not be doubled in the list path checked below.
    m_install.SetString(TREKORA_APPPATH_VALUE, folder.Path() + "\\");

    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    CDBReaderView* pView = ListView(pFrame);
    EXPECT_EQ(CListViewProbe(pView).ListPath(), CString(folder.Path().c_str()) + "\\~result.mdb");
    EXPECT_FALSE(CListViewProbe(pView).IsListFound());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pView->m_hWnd, IDC_CREATE)));
    CloseFrame(pFrame);
}

} // namespace

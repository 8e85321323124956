// The host's /export on folders and files a user may name: the file written
// under exactly the name given, told in UTF-8; a list it cannot take told by
// its exit code alone, as the list window found it; and, whatever the
// outcome, Trekora's folder setting and the saved choices as they were.
#include "ExportJournal.h"
#include "ExportTestSupport.h"

#include <fstream>

namespace {

// The host's exit codes: a list that is not found ends with 4, one that is there but cannot be
// read with 5.
const DWORD kWritten = 0, kNoList = 4, kUnreadable = 5;
const char kUsersFolder[] = "C:\\Users\\Shared\\Trekora";
const char kUsersName[] = "Sponsor";
// Letters that code page 1252 does not have.
const std::wstring kOutsideCodePage = L"Q\u017Ay\u0142\u0105t \u0118\u0107";

std::string Utf8(const std::wstring& strText)
{
    // One UTF-16 unit takes at most three bytes in UTF-8, so four for each is ample.
    std::string strUtf8(strText.size() * 4, '\0');
    strUtf8.resize((size_t)::WideCharToMultiByte(CP_UTF8, 0, strText.data(), (int)strText.size(), &strUtf8[0],
                                                 (int)strUtf8.size(), NULL, NULL));
    return strUtf8;
}

// Plants a folder setting and a saved name before each run, so that a test can tell afterwards
// whether the host changed them. Whatever a case makes goes under one folder, "made", which the
// destructor removes together with the output file.
class ExportOutcomes : public ExportTest
{
public:
    ExportOutcomes()
    {
        m_install.SetString(TREKORA_APPPATH_VALUE, kUsersFolder);
        m_settings.SetString("Name", kUsersName);
        m_strFolder = WideFromAnsi(m_folder.Path());
        m_strOut = m_strFolder + L"\\out.csv";
    }
    // Runs before the base class's members are destroyed, so m_folder still exists while its
    // contents are cleared.
    ~ExportOutcomes() override { RemoveTree(m_strFolder + L"\\made"); ::DeleteFileW(m_strOut.c_str()); }

    // A folder of the test's, removed with everything in it at the end.
    std::wstring MakeFolder(const std::wstring& strName)
    {
        ::CreateDirectoryW((m_strFolder + L"\\made").c_str(), NULL);
        // CreateDirectoryW makes one level at a time, so "made" has to come first; from the second
        // call on it already exists, and that failure is ignored.
        const std::wstring strPath = m_strFolder + L"\\made\\" + strName;
        EXPECT_TRUE(::CreateDirectoryW(strPath.c_str(), NULL));
        return strPath;
    }

protected:
    void ExpectSettingsAsTheUserLeftThem()
    {
        EXPECT_EQ(RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE), kUsersFolder);
        EXPECT_EQ(RegistryText(TREKORA_SETTINGS_KEY, "Name"), kUsersName);
        // No model was saved beforehand, so any text here would be the host's own choice left
        // behind.
        EXPECT_EQ(RegistryText(TREKORA_SETTINGS_KEY, "Module"), "");
        HKEY hKey = NULL;
        // Opening the journal key must fail: an export that has ended leaves no journal.
        EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, EXPORT_JOURNAL_KEY, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    }

    std::wstring m_strFolder;
    std::wstring m_strOut;
};

TEST_F(ExportOutcomes, WritesTheFileUnderTheNameGiven)
{
    WriteExportList(m_folder.AddFile(TREKORA_LIST_FILE));
    const std::wstring strOut = MakeFolder(L"out") + L"\\" + kOutsideCodePage + L".csv";
    CHostProcess host(ExportArgs(m_strFolder, "MX-8", strOut));
    ASSERT_EQ(host.Wait(), kWritten) << host.Error();
    EXPECT_NE(::GetFileAttributesW(strOut.c_str()), INVALID_FILE_ATTRIBUTES);
    // The closing line break is part of the search, so a name with anything added after it does
    // not match.
    EXPECT_NE(host.Output().find("file written: " + Utf8(strOut) + "\n"), std::string::npos) << host.Output();
    ExpectSettingsAsTheUserLeftThem();
}

struct OutcomeCase
{
    const char* pszWhat;
    // Makes what the case needs in the test's folder; returns the folder to name.
    std::function<std::wstring(ExportOutcomes&)> make;
    // Also decides whether an output file is expected.
    DWORD dwExit;
};

void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.pszWhat;
}

class ExportOutcomesOfLists : public ExportOutcomes, public ::testing::WithParamInterface<OutcomeCase>
{
};

// WriteExportList() takes a narrow path. Letters outside the code page would be replaced here, so
// the cases use this only on folders with plain names.
std::string Ansi(const std::wstring& strText)
{
    std::string strAnsi(strText.size() * 2, '\0');
    strAnsi.resize((size_t)::WideCharToMultiByte(CP_ACP, 0, strText.data(), (int)strText.size(), &strAnsi[0],
                                                 (int)strAnsi.size(), NULL, NULL));
    return strAnsi;
}

TEST_P(ExportOutcomesOfLists, EndsAsTheListWindowFoundTheList)
{
    const OutcomeCase& c = GetParam();
    // Has to come before the host starts, since it creates what the host is to find.
    const std::wstring strFolder = c.make(*this);
    CHostProcess host(ExportArgs(strFolder, "MX-8", m_strOut));
    EXPECT_EQ(host.Wait(), c.dwExit) << host.Error();
    // The file must exist exactly when the exit code is 0, so a refused list may not leave even an
    // empty one.
    EXPECT_EQ(::GetFileAttributesW(m_strOut.c_str()) != INVALID_FILE_ATTRIBUTES, c.dwExit == kWritten);
    ExpectSettingsAsTheUserLeftThem();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ExportOutcomesOfLists,
    ::testing::Values(
        OutcomeCase{ "the list file named instead of its folder",
                     [](ExportOutcomes& t) {
                         const std::wstring strFolder = t.MakeFolder(L"list");
                         WriteExportList(Ansi(strFolder) + "\\" TREKORA_LIST_FILE);
                         // Returns the path of the file itself, which the host is expected to
                         // accept like its folder.
                         return strFolder + L"\\" TREKORA_LIST_FILE;
                     },
                     kWritten },
        OutcomeCase{ "a folder whose name the code page cannot hold",
                     [](ExportOutcomes& t) { return t.MakeFolder(kOutsideCodePage); }, kNoList },
        OutcomeCase{ "a folder without a list", [](ExportOutcomes& t) { return t.MakeFolder(L"empty"); }, kNoList },
        OutcomeCase{ "a folder named by a relative path", [](ExportOutcomes&) { return std::wstring(L"Trekora"); },
                     kNoList },
        OutcomeCase{ "a list that is a folder",
                     [](ExportOutcomes& t) {
                         // A folder takes the list's name, so the name is found but cannot be read
                         // as a file: 5 is expected, not 4.
                         const std::wstring strFolder = t.MakeFolder(L"folder");
                         ::CreateDirectoryW((strFolder + L"\\" TREKORA_LIST_FILE).c_str(), NULL);
                         return strFolder;
                     },
                     kUnreadable },
        // The first pages of a list: the table's definition is there, its rows not.
        OutcomeCase{ "a damaged list",
                     [](ExportOutcomes& t) {
                         const std::wstring strFolder = t.MakeFolder(L"damaged");
                         const std::string strList = Ansi(strFolder) + "\\" TREKORA_LIST_FILE;
                         // A whole list is written first and then cut down to its first 12288
                         // bytes.
                         WriteExportList(strList);
                         std::string strStart(12288, '\0');
                         // The temporary stream closes at the end of this statement, before the
                         // next one opens the same file for writing.
                         std::ifstream(strList, std::ios::binary).read(&strStart[0], (std::streamsize)strStart.size());
                         // Truncation discards the rest of the list. The string is written by its
                         // length, so zero bytes within it do not end it early.
                         std::ofstream(strList, std::ios::binary | std::ios::trunc) << strStart;
                         return strFolder;
                     },
                     kUnreadable }));

} // namespace

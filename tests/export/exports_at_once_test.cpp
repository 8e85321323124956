// Three /export runs started at once in one Wine prefix, on different lists
// and models, two of them to the same file: each waits its turn, saying so,
// and writes exactly what Create stores for its own list and model; the file
// they share holds one of the two whole, and no partial file is left.
#include "ExportJournal.h"
#include "ExportTestSupport.h"

#include <memory>

namespace {

const char kUsersFolder[] = "C:\\Users\\Shared\\Trekora";

struct ExportRunCase
{
    const char* pszList;        // folder of the test's own
    const char* pszModel;
    HostModel model;
    const char* pszFile;
};

const ExportRunCase kRuns[] = {
    { "all", "MX-8", kMobile, "shared.csv" },
    { "two-metre", "TM-3", kTriband, "own.csv" },
    { "two-metre", "handheld", kHandheld, "shared.csv" },
};

class ExportsAtOnce : public ExportTest
{
protected:
    std::string Folder(const char* pszName) const { return m_folder.Path() + "\\" + pszName; }
    ~ExportsAtOnce() override
    {
        for (const char* pszName : { "all", "two-metre", "out" })
            RemoveTree(WideFromAnsi(Folder(pszName)));
    }
};

TEST_F(ExportsAtOnce, EachWritesItsOwnListInTurn)
{
    for (const char* pszName : { "all", "two-metre", "out" })
        ASSERT_TRUE(::CreateDirectoryA(Folder(pszName).c_str(), NULL));
    WriteExportList(Folder("all") + "\\" TREKORA_LIST_FILE);
    WriteBandsList(Folder("two-metre") + "\\" TREKORA_LIST_FILE, { "2M" });
    m_install.SetString(TREKORA_APPPATH_VALUE, kUsersFolder);

    // An export already running: the three wait until it ends.
    HANDLE hRunning = ::CreateMutexA(NULL, TRUE, EXPORT_MUTEX_NAME);
    ASSERT_EQ(::GetLastError(), (DWORD)ERROR_SUCCESS) << "an export runs in this prefix";
    std::vector<std::unique_ptr<CHostProcess>> hosts;
    for (const ExportRunCase& run : kRuns)
        hosts.emplace_back(new CHostProcess(ExportArgs(WideFromAnsi(Folder(run.pszList)), run.pszModel,
                                                       WideFromAnsi(Folder("out") + "\\" + run.pszFile))));
    for (auto& pHost : hosts)
        EXPECT_TRUE(pHost->WaitForError(EXPORT_WAITING_TEXT)) << pHost->Error();
    ::ReleaseMutex(hRunning);
    ::CloseHandle(hRunning);

    // Which of the two that share a file wrote last: the one that ended last.
    FILETIME ftEnded[_countof(kRuns)] = {};
    for (size_t i = 0; i < hosts.size(); ++i) {
        EXPECT_EQ(hosts[i]->Wait(), 0u) << hosts[i]->Error();
        FILETIME ftCreated, ftExited, ftKernel, ftUser;
        ::GetProcessTimes(hosts[i]->Handle(), &ftCreated, &ftExited, &ftKernel, &ftUser);
        ftEnded[i] = ftExited;
    }
    EXPECT_EQ(RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE), kUsersFolder);
    const size_t nShared = ::CompareFileTime(&ftEnded[0], &ftEnded[2]) > 0 ? 0 : 2;
    for (size_t i : { (size_t)1, nShared }) {
        SCOPED_TRACE(kRuns[i].pszModel);
        const CRadioDoc::MemoryMap& memories = Created(Folder(kRuns[i].pszList), kRuns[i].model);
        ASSERT_FALSE(memories.empty());
        ExpectFileHoldsMemories(WideFromAnsi(Folder("out") + "\\" + kRuns[i].pszFile), memories);
    }
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((Folder("out") + "\\*.tmp").c_str(), &data);
    EXPECT_EQ(hFind, INVALID_HANDLE_VALUE) << "left behind: " << data.cFileName;
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
}

} // namespace

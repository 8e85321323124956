// An export killed while it has Trekora's folder setting pointing at its
// list: the host started afterwards on the desktop, as a user starts it,
// puts the folder setting and the saved choices back as they were.
#include "ExportJournal.h"
#include "ExportTestSupport.h"

namespace {

const char kUsersFolder[] = "C:\\Users\\Shared\\Trekora";
const char kUsersName[] = "Sponsor";

class KilledExportRepaired : public ExportTest
{
};

TEST_F(KilledExportRepaired, ByTheNextStartOnTheDesktop)
{
    WriteExportList(m_folder.AddFile(TREKORA_LIST_FILE));
    m_install.SetString(TREKORA_APPPATH_VALUE, kUsersFolder);
    m_settings.SetString("Name", kUsersName);
    HKEY hInstall = NULL;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, TREKORA_INSTALL_KEY, 0, KEY_NOTIFY, &hInstall), ERROR_SUCCESS);
    HANDLE hChanged = ::CreateEventA(NULL, FALSE, FALSE, NULL);

    // Killed once the folder setting is the export's.
    CHostProcess exporter(ExportArgs(WideFromAnsi(m_folder.Path()), "MX-8", WideFromAnsi(m_folder.AddFile("out.csv")),
                                     L"/name City /comment State"));
    while (RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE) != m_folder.Path()) {
        ::RegNotifyChangeKeyValue(hInstall, FALSE, REG_NOTIFY_CHANGE_LAST_SET, hChanged, TRUE);
        if (RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE) == m_folder.Path())
            break;
        HANDLE handles[] = { hChanged, exporter.Handle() };
        ASSERT_EQ(::WaitForMultipleObjects(2, handles, FALSE, 60000), WAIT_OBJECT_0) << "the export ended first";
    }
    ::TerminateProcess(exporter.Handle(), 1);
    exporter.Wait();
    ::CloseHandle(hChanged);
    ::RegCloseKey(hInstall);
    ASSERT_EQ(RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE), m_folder.Path()) << "killed midway";

    CHostProcess desktop(L"");
    ASSERT_EQ(::WaitForInputIdle(desktop.Handle(), 60000), 0u) << "the host did not start";
    ::PostThreadMessageA(desktop.ThreadId(), WM_QUIT, 0, 0);
    EXPECT_EQ(desktop.Wait(), 0u) << desktop.Error();
    EXPECT_EQ(RegistryText(TREKORA_INSTALL_KEY, TREKORA_APPPATH_VALUE), kUsersFolder);
    EXPECT_EQ(RegistryText(TREKORA_SETTINGS_KEY, "Name"), kUsersName);
    EXPECT_EQ(RegistryText(TREKORA_SETTINGS_KEY, "Comment"), "");
    HKEY hJournal = NULL;
    EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, EXPORT_JOURNAL_KEY, 0, KEY_READ, &hJournal), ERROR_SUCCESS);
}

} // namespace

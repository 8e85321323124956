// The list frame and the end of its view: a view whose window cannot be made
// is deleted with all it holds, and a view whose window goes on its own is
// forgotten by the frame, so that commands routed through the frame reach
// only what is there.
#include "TestHost.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The grid's server, as COM and the form's control loading find it.
const std::string kGridServerKey = std::string("Software\\Classes\\CLSID\\") + GRID_CONTROL_CLASS
                                   + "\\InprocServer32";

// Whether nothing is left of COM on this thread once the host's own OLE
// initialisation is taken away; the host's is put back.
bool ThreadComIsBalanced()
{
    ::OleUninitialize();
    const HRESULT hr = ::CoInitialize(NULL);
    ::CoUninitialize();
    EXPECT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    return hr == S_OK;
}

// First in the file: the grid's window class is not known in this process
// until a form has loaded its server.
TEST(ListFrameView, AViewWhoseWindowIsRefusedBeforeItExistsIsDeleted) {
    CMessageBoxAnswerer boxes;
    {
        CSavedRegistryKey userServer(HKEY_CURRENT_USER, kGridServerKey.c_str());
        CSavedRegistryKey machineServer(HKEY_LOCAL_MACHINE, kGridServerKey.c_str());
        userServer.DeleteKey();
        machineServer.DeleteKey();
        EXPECT_EQ(OpenListFrame(), nullptr) << "no grid, no form";
    }
    EXPECT_TRUE(ThreadComIsBalanced()) << "the view ended the COM it started";

    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr) << "with the grid back the list opens";
    CloseFrame(pFrame);
}

TEST(ListFrameView, AViewDestroyedOnItsOwnIsForgottenByTheFrame) {
    CMessageBoxAnswerer boxes;
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    ListView(pFrame)->DestroyWindow();
    PumpMessages();
    EXPECT_EQ(ListView(pFrame), nullptr);

    // Commands still go through the frame on to the application.
    const int nCommands = theApp.m_nAppCommands;
    AFX_CMDHANDLERINFO info = { NULL, NULL };
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_HOST_APP_COMMAND, CN_COMMAND, NULL, &info));
    pFrame->SendMessage(WM_COMMAND, ID_HOST_APP_COMMAND, 0);
    EXPECT_EQ(theApp.m_nAppCommands, nCommands + 1);
    pFrame->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    pFrame->SetFocus();
    CloseFrame(pFrame);
    EXPECT_TRUE(ThreadComIsBalanced());
}

} // namespace

// The list view initialises COM for the host's thread and ends only what it
// started: a host thread that lives in another apartment keeps its COM.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

TEST(ListViewCom, LeavesTheHostThreadsComAsItFoundIt) {
    CMessageBoxAnswerer boxes;   // components may not cross into this apartment

    // Run this thread in the multithreaded apartment for the test: the view's
    // own single-threaded initialisation is then refused.
    ::OleUninitialize();
    ASSERT_EQ(::CoInitializeEx(NULL, COINIT_MULTITHREADED), S_OK);

    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(CListViewProbe(ListView(pFrame)).IsComInitialized()) << "its initialisation failed";
    CloseFrame(pFrame);

    EXPECT_EQ(::CoInitializeEx(NULL, COINIT_MULTITHREADED), S_FALSE)
        << "the thread's own initialisation is still in place";
    ::CoUninitialize();
    ::CoUninitialize();
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
}

TEST(ListViewCom, BalancesItsInitialisationInTheHostsApartment) {
    CMessageBoxAnswerer boxes;
    CTrekoraFrame* pFrame = OpenListFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(CListViewProbe(ListView(pFrame)).IsComInitialized()) << "S_FALSE counts as initialised";
    CloseFrame(pFrame);

    // Without the host's own initialisation nothing is left on the thread.
    ::OleUninitialize();
    EXPECT_EQ(::CoInitialize(NULL), S_OK) << "the view ended what it started";
    ::CoUninitialize();
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
}

} // namespace

// What the module exports: the whole frame class, which the host finds by
// name, and the clipboard class's inline members.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Loads the module for real and looks up each listed name in its export table, so a member that
// drops out of the exports fails here. A failed load ends the test before any lookup, while a
// missing name is only reported and the loop goes on, so one run shows all the gaps.
TEST(ModuleExports, ExportTheFrameClassAndTheClipboardInlines) {
    HMODULE hModule = ::LoadLibraryA("TrekoraConverter.dll");
    ASSERT_NE(hModule, nullptr);
    // The names are mangled, so a member whose parameters change counts as missing even if its
    // plain name stays: in WindowProcEjyx the letters after E mean an unsigned int, an unsigned
    // 64-bit and a signed 64-bit argument.
    const char* exports[] = {
        "_ZN13CTrekoraFrame18classCTrekoraFrameE",          // runtime class record
        "_ZN13CTrekoraFrame10messageMapE",
        "_ZN13CTrekoraFrame15_messageEntriesE",
        "_ZTV13CTrekoraFrame",                              // virtual table
        "_ZN13CTrekoraFrame12CreateObjectEv",
        "_ZN13CTrekoraFrame13_GetBaseClassEv",
        "_ZNK13CTrekoraFrame15GetRuntimeClassEv",
        "_ZN13CTrekoraFrame18_GetBaseMessageMapEv",
        "_ZNK13CTrekoraFrame13GetMessageMapEv",
        "_ZN13CTrekoraFrameC1Ev",
        "_ZN13CTrekoraFrameD1Ev",
        "_ZN13CTrekoraFrame15PreCreateWindowER16tagCREATESTRUCTA",
        "_ZN13CTrekoraFrame10WindowProcEjyx",
        "_ZN13CTrekoraFrame13ActivateFrameEi",
        "_ZN13CTrekoraFrame8OnCmdMsgEjiPvP18AFX_CMDHANDLERINFO",
        "_ZN13CTrekoraFrame7Create1EPKcS1_mRK7tagRECTP12CMDIFrameWnd",
        "_ZN13CTrekoraFrame8OnCreateEP16tagCREATESTRUCTA",
        "_ZN13CTrekoraFrame10OnSetFocusEP4CWnd",
        "_ZN13CTrekoraFrame7OnCloseEv",
        "_ZN13CTrekoraFrame11OnFileCloseEv",
        "_ZN13CTrekoraFrame7OnAboutE7CString",
        "_ZN10CClipBoard18IsRowDataAvailableEv",
        "_ZN10CClipBoard20IsRowDataAvailableExEv",
        "_ZN10CClipBoardC1ERKS_",                           // copy constructor
        "_ZN10CClipBoardaSERKS_",                           // assignment
        "_ZTV10CClipBoard",
    };
    for (const char* name : exports)
        EXPECT_NE(::GetProcAddress(hModule, name), nullptr) << name;
}

} // namespace

// The test extension DLL: forms, menus and document strings on the chain.
#include <afxwin.h>
#include <afxdllx.h>

static AFX_EXTENSION_MODULE testExtModule = { 0 };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(testExtModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(testExtModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(testExtModule);
    }
    return TRUE;
}

// Linking a symbol keeps the DLL, and so its resources, in the process.
extern "C" __declspec(dllexport) HINSTANCE TestExtInstance()
{
    return (HINSTANCE)testExtModule.hModule;
}

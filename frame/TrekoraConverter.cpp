// Start and end of the extension module inside the host's process.
#include <afxwin.h>
#include <afxdllx.h>

static AFX_EXTENSION_MODULE TrekoraConverterDLL = {};
static HINSTANCE g_hInstance = NULL;

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        g_hInstance = hInstance;
        if (!AfxInitExtensionModule(TrekoraConverterDLL, hInstance))
            return FALSE;
        // Puts the module's runtime classes and resources on the host's chain;
        // MFC owns the object from here on.
        new CDynLinkLibrary(TrekoraConverterDLL, FALSE);
        break;
    case DLL_PROCESS_DETACH:
        AfxTermExtensionModule(TrekoraConverterDLL, FALSE);
        break;
    }
    return TRUE;
}

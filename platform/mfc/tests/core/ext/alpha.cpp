// The first test extension module: a creatable class and resources.
#define MFCTEST_ALPHA_BUILD
#include "alpha.h"

// Joins this DLL to the library's module chain when it is loaded and takes it out on unloading,
// with alphaModule holding the state between the two.
static AFX_EXTENSION_MODULE alphaModule = { FALSE, NULL, NULL, NULL, NULL };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(alphaModule, hInstance))
            return FALSE;
        // The pointer is not kept because the object links itself into the library's list.
        new CDynLinkLibrary(alphaModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(alphaModule);
    }
    return TRUE;
}

IMPLEMENT_DYNCREATE(CAlphaObject, CObject)

int CAlphaObject::Kind() const
{
    return 1;
}

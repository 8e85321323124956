// The second test extension module: a class derived from a class of the first.
#include "alpha.h"

class CBetaObject : public CAlphaObject
{
    DECLARE_DYNCREATE(CBetaObject)
public:
    int Kind() const override { return 2; }
};

IMPLEMENT_DYNCREATE(CBetaObject, CAlphaObject)

static AFX_EXTENSION_MODULE betaModule = { FALSE, NULL, NULL, NULL, NULL };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(betaModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(betaModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(betaModule);
    }
    return TRUE;
}

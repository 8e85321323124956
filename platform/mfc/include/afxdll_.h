// Extension modules: an extension DLL's runtime classes and resources join
// the lookup chain of the process through a CDynLinkLibrary object.
#pragma once

// Filled by AfxInitExtensionModule in the DLL's attach notification.
struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;   // first class the module registered
    void* pFirstSharedFactory;
};

// One library of the chain. Created with new in the DLL's attach notification
// and owned by the chain from then on; AfxTermExtensionModule deletes it.
class AFX_MFC_CLASS CDynLinkLibrary : public CCmdTarget
{
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;

    // The first library of the chain (the newest first), for walking it.
    static CDynLinkLibrary* PASCAL GetFirstLibrary();
};

// Records the module and its runtime classes; FALSE when hModule is not a
// loaded module.
AFX_MFC_API BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Removes the module's libraries from the chain (bAll: those of every
// module) and ends the registration of its classes.
AFX_MFC_API void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Classes of the first test extension module.
#pragma once

// Declares the module's resource IDs and its exported class; the IDs stay outside the RC_INVOKED
// guard so that the resource compiler can read them too.
#define IDS_ALPHA_ONLY  7001
#define IDS_APP_ONLY    7002
#define IDS_BOTH        7003
#define IDR_ALPHA_MENU  7100

#ifndef RC_INVOKED
#include <afxwin.h>

#ifdef MFCTEST_ALPHA_BUILD
#define ALPHA_CLASS __declspec(dllexport)
#else
#define ALPHA_CLASS __declspec(dllimport)
#endif

class ALPHA_CLASS CAlphaObject : public CObject
{
    DECLARE_DYNCREATE(CAlphaObject)
public:
    virtual int Kind() const;
};
#endif

#include "PluginFrame.h"

namespace {

const char g_szPluginFrameClass[] = "CTrekoraFrame";

// CTrekoraFrame::Create1(LPCTSTR, LPCTSTR, DWORD, const RECT&, CMDIFrameWnd*)
// as the module exports it. The host knows the frame only through its
// runtime class and this entry; on x64 a member function takes its object
// as the first argument, so the export is called as a plain function.
const char g_szCreate1Export[] = "_ZN13CTrekoraFrame7Create1EPKcS1_mRK7tagRECTP12CMDIFrameWnd";
typedef BOOL (*PFN_CREATE1)(CMDIChildWnd* pThis, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                            DWORD dwStyle, const RECT& rect, CMDIFrameWnd* pParentWnd);

} // namespace

CMDIChildWnd* CreatePluginListFrame(HMODULE hPlugin, CMDIFrameWnd* pMainFrame)
{
    if (hPlugin == NULL)
        return NULL;
    PFN_CREATE1 pfnCreate1 = (PFN_CREATE1)::GetProcAddress(hPlugin, g_szCreate1Export);
    CRuntimeClass* pClass = CRuntimeClass::FromName(g_szPluginFrameClass);
    if (pfnCreate1 == NULL || pClass == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CMDIChildWnd)))
        return NULL;
    CMDIChildWnd* pFrame = static_cast<CMDIChildWnd*>(pClass->CreateObject());
    if (pFrame == NULL)
        return NULL;
    // Control containment is on (the application's start enabled it): the
    // list form holds the grid control.
    if (!pfnCreate1(pFrame, NULL, "Trekora List", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                    CFrameWnd::rectDefault, pMainFrame))
        return NULL;
    return pFrame;
}

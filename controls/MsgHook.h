// Message hooks on windows that the hooking object does not own, such as a
// combo box's edit child or its drop-down list.
//
// A CMsgHook puts the shared procedure HookWndProc in place of the window's
// own; several hooks may sit on one window, newest first, each passing a
// message on to the hook attached before it and the oldest to the procedure
// the window had before any hook. A hook handles messages in its own virtual
// WindowProc, or forwards them to a CMsgHookSink, an object that holds a
// hook as a member. The window's destruction detaches every hook before the
// window's own procedure sees WM_NCDESTROY.
#pragma once

#include <afxwin.h>

class CMsgHookSink;

class CMsgHook
{
public:
    CMsgHook();
    virtual ~CMsgHook();

    // Attaches to hWnd, or detaches when hWnd is NULL. Attaching fails for a
    // hook that is attached already and for a handle that is not a window.
    virtual BOOL HookWindow(HWND hWnd, CMsgHookSink* pSink = NULL);
    virtual BOOL IsValid();
    // Told around the detachment that the window's destruction makes.
    virtual void OnUnhooking();
    virtual void OnUnhooked();
    virtual BOOL IsHooked();
    virtual BOOL IsWindowValid();
    virtual BOOL Invalidate();
    virtual BOOL PostMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    // The handler; this one passes the message on along the chain.
    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    // Passes the message being handled on along the chain.
    LRESULT Default();

protected:
    HWND m_hWnd;
    WNDPROC m_pfnOldWndProc;
    CMsgHook* m_pNext;
    CMsgHookSink* m_pSink;
    BOOL m_bNoPermanent;

private:
    // The hook's handler or, when it has one, its sink's.
    LRESULT Dispatch(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    friend class CMsgHookMap;
    friend LRESULT CALLBACK HookWndProc(HWND, UINT, WPARAM, LPARAM);

    CMsgHook(const CMsgHook&);
    CMsgHook& operator=(const CMsgHook&);
};

// An object that receives the messages of a hook it holds: attach with
// m_hook.HookWindow(hWnd, GetSink()) and override WindowProc.
class CMsgHookSink
{
public:
    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual CMsgHookSink* GetSink();
    virtual void OnUnhooking();
    virtual void OnUnhooked();

protected:
    CMsgHook m_hook;
};

// The newest hook of every hooked window, one map per process.
class CMsgHookMap : public CMapPtrToPtr
{
public:
    static CMsgHookMap& GetHookMap();

    static CMsgHook* Lookup(HWND hWnd);
    static void Add(HWND hWnd, CMsgHook* pHook);
    static void Remove(CMsgHook* pHook);
    // Detaches every hook of a window that is being destroyed, newest first.
    static void RemoveAll(HWND hWnd);

private:
    CMsgHookMap();
};

LRESULT CALLBACK HookWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

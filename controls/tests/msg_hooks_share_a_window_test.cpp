// Hooks on real windows: the chain of several hooks, detaching in every
// order, the window's destruction, MFC subclassing on top of a hook, and
// MFC's current message inside a handler.
#include "MsgHook.h"

#include <afxpriv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Numbers from WM_APP upwards are free for an application's own use, so no system message is
// mistaken for a probe.
const UINT WM_PROBE = WM_APP + 1;
const UINT WM_PROBE_NESTED = WM_APP + 2;
// Differs from the 0 that default handling gives to unknown messages, so it proves that the answer
// came from the window's own procedure.
const LRESULT kOwnResult = 42;
const char kProbeClass[] = "MsgHookProbe";

// Who saw what, in order: hooks, sinks and the window's own procedure.
std::vector<std::string> g_log;

// The end of every chain: "own" in the log means that all the hooks above passed the probe on.
LRESULT CALLBACK ProbeOwnWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_PROBE) {
        g_log.push_back("own");
        return kOwnResult;
    }
    if (nMsg == WM_NCDESTROY)
        g_log.push_back("own:ncdestroy");
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

HWND CreateProbeWindow()
{
    // The class is registered at the first call only, since registering the same name again in one
    // process fails. The window is never shown, and the caller has to destroy it.
    static ATOM s_atom = 0;
    if (s_atom == 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ProbeOwnWndProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = kProbeClass;
        s_atom = RegisterClassA(&wc);
    }
    return CreateWindowA(kProbeClass, "probe", WS_POPUP, 0, 0, 50, 50, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

// Read with the ANSI call to match the ANSI class; across character sets Windows may answer a
// special handle instead of the procedure's address, and the comparisons would fail.
LONG_PTR WndProcOf(HWND hWnd)
{
    return GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
}

// A hook that handles messages itself: logs its name, then passes them on.
class CNamedHook : public CMsgHook
{
public:
    explicit CNamedHook(const char* pszName) : m_strName(pszName) {}

    std::string m_strName;
    MSG m_msgSeen = {};

    LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_PROBE) {
            g_log.push_back(m_strName);
            // Copied at once, because MFC overwrites this record with the next message it handles.
            m_msgSeen = *CWnd::GetCurrentMessage();
        }
        // The chain goes on only through this call; without it, older hooks and the window would
        // not see the message.
        return CMsgHook::WindowProc(hWnd, nMsg, wParam, lParam);
    }
    // Logs the state at the time of the call, so a test can tell that this one runs while still
    // attached ("c:unhooking:hooked") and the next after detaching ("c:unhooked:free").
    void OnUnhooking() override { g_log.push_back(m_strName + ":unhooking:" + (IsHooked() ? "hooked" : "free")); }
    void OnUnhooked() override { g_log.push_back(m_strName + ":unhooked:" + (IsHooked() ? "hooked" : "free")); }
};

// An object that receives its member hook's messages.
class CNamedSink : public CMsgHookSink
{
public:
    explicit CNamedSink(const char* pszName) : m_strName(pszName) {}

    std::string m_strName;

    // The member hook does the attaching and is given this object as the receiver, so messages
    // arrive in the WindowProc below, not in an override of the hook's.
    BOOL Attach(HWND hWnd) { return m_hook.HookWindow(hWnd, GetSink()); }
    CMsgHook& Hook() { return m_hook; }

    LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_PROBE)
            g_log.push_back(m_strName);
        return CMsgHookSink::WindowProc(hWnd, nMsg, wParam, lParam);
    }
    void OnUnhooking() override { g_log.push_back(m_strName + ":unhooking:" + (m_hook.IsHooked() ? "hooked" : "free")); }
    void OnUnhooked() override { g_log.push_back(m_strName + ":unhooked:" + (m_hook.IsHooked() ? "hooked" : "free")); }
};

// An MFC window object, as a control class that subclasses a window would be.
class CProbeWnd : public CWnd
{
protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        g_log.push_back("mfc");
        // Hands the current message to the procedure MFC found when it subclassed the window,
        // which may be a hook's or the window's own.
        return Default();
    }
    void PostNcDestroy() override { g_log.push_back("mfc:postncdestroy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

std::vector<std::string> SendProbe(HWND hWnd, LRESULT* plResult = NULL)
{
    // The log starts empty, so the answer holds just what this one probe caused.
    g_log.clear();
    LRESULT lResult = SendMessageA(hWnd, WM_PROBE, 7, 8);
    if (plResult != NULL)
        *plResult = lResult;
    return g_log;
}

using Log = std::vector<std::string>;

class MsgHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hWnd = CreateProbeWindow();
        ASSERT_NE(nullptr, m_hWnd);
        // Taken before any hook is attached; tests compare with it to see that the original
        // procedure is back.
        m_pfnOwn = WndProcOf(m_hWnd);
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves.
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
    }

    HWND m_hWnd = NULL;
    LONG_PTR m_pfnOwn = 0;
};

TEST_F(MsgHookTest, NewestHookSeesEachMessageFirstAndTheOldestPassesItToTheWindow)
{
    CNamedHook a("a"), b("b"), c("c");
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    EXPECT_EQ((LONG_PTR)&HookWndProc, WndProcOf(m_hWnd));
    ASSERT_TRUE(b.HookWindow(m_hWnd));
    ASSERT_TRUE(c.HookWindow(m_hWnd));
    // Later hooks do not replace the window procedure again: it stays the shared one, and the map
    // leads from the window to the newest hook.
    EXPECT_EQ((LONG_PTR)&HookWndProc, WndProcOf(m_hWnd));
    EXPECT_EQ(&c, CMsgHookMap::Lookup(m_hWnd));

    LRESULT lResult = 0;
    EXPECT_EQ((Log{ "c", "b", "a", "own" }), SendProbe(m_hWnd, &lResult));
    EXPECT_EQ(kOwnResult, lResult) << "the window's answer comes back through every hook";
}

TEST_F(MsgHookTest, SinkReceivesItsHookMessagesAndSharesTheChainWithPlainHooks)
{
    CNamedHook a("a");
    CNamedSink s("s");
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    ASSERT_TRUE(s.Attach(m_hWnd));
    EXPECT_EQ((Log{ "s", "a", "own" }), SendProbe(m_hWnd));
}

TEST_F(MsgHookTest, DetachingInEveryOrderKeepsTheRestWorkingAndTheLastRestoresTheWindowProcedure)
{
    // Must start sorted: next_permutation answers false only after the last ordering, so all six
    // are run.
    std::vector<int> order = { 0, 1, 2 };
    do {
        // New hooks for each ordering; the previous round has detached all of its own, so the
        // window starts unhooked again.
        CNamedHook a("a"), b("b"), c("c");
        CNamedHook* hooks[] = { &a, &b, &c };
        for (CNamedHook* pHook : hooks)
            ASSERT_TRUE(pHook->HookWindow(m_hWnd));

        // Kept newest first, as messages travel. For the order 1, 0, 2 the probes must log "c a
        // own", then "c own", then "own".
        std::vector<std::string> attached = { "c", "b", "a" };
        for (size_t i = 0; i < order.size(); ++i) {
            CNamedHook* pHook = hooks[order[i]];
            SCOPED_TRACE("detaching " + pHook->m_strName + " as number " + std::to_string(i + 1) + " of order " +
                         std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
            // Attaching to NULL is how a hook is detached.
            EXPECT_TRUE(pHook->HookWindow(NULL));
            EXPECT_FALSE(pHook->IsHooked());
            attached.erase(std::find(attached.begin(), attached.end(), pHook->m_strName));

            Log expected = attached;
            expected.push_back("own");
            EXPECT_EQ(expected, SendProbe(m_hWnd));
            // Only the last hook to leave puts the window's own procedure back and removes the map
            // entry; until then the shared procedure has to stay.
            EXPECT_EQ(attached.empty() ? m_pfnOwn : (LONG_PTR)&HookWndProc, WndProcOf(m_hWnd));
            EXPECT_EQ(attached.empty(), CMsgHookMap::Lookup(m_hWnd) == NULL);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MsgHookTest, AttachingFailsWhenAttachedOrNoWindowAndADetachedHookAttachesAgain)
{
    CNamedHook a("a");
    HWND hWndOther = CreateProbeWindow();
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    // A hook serves one window at a time. The refused call must also leave the second window's
    // procedure as it was, which is checked below.
    EXPECT_FALSE(a.HookWindow(hWndOther));
    EXPECT_FALSE(CMsgHook().HookWindow((HWND)(LONG_PTR)0x7ffe1234));
    EXPECT_EQ(m_pfnOwn, WndProcOf(hWndOther));

    EXPECT_TRUE(a.HookWindow(NULL));
    EXPECT_TRUE(a.HookWindow(NULL)) << "detaching a detached hook";
    ASSERT_TRUE(a.HookWindow(hWndOther));
    EXPECT_EQ((Log{ "a", "own" }), SendProbe(hWndOther));
    EXPECT_EQ((Log{ "own" }), SendProbe(m_hWnd));
    DestroyWindow(hWndOther);
}

TEST_F(MsgHookTest, DestroyingTheWindowDetachesNewestFirstAndTellsSinksAroundEachDetachment)
{
    CNamedHook a("a"), c("c");
    CNamedSink b("b");
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    ASSERT_TRUE(b.Attach(m_hWnd));
    ASSERT_TRUE(c.HookWindow(m_hWnd));

    g_log.clear();
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    // Every hook leaves before the window's own procedure gets WM_NCDESTROY, in the reverse order
    // of attaching, and each is told once before and once after its own detachment.
    EXPECT_EQ((Log{ "c:unhooking:hooked", "c:unhooked:free", "b:unhooking:hooked", "b:unhooked:free",
                    "a:unhooking:hooked", "a:unhooked:free", "own:ncdestroy" }),
              g_log);
    EXPECT_FALSE(a.IsHooked());
    EXPECT_FALSE(b.Hook().IsHooked());
    EXPECT_EQ(nullptr, CMsgHookMap::Lookup(m_hWnd));
}

TEST_F(MsgHookTest, PassingOnOrSendingAfterTheWindowHasGoneAnswersZero)
{
    CNamedHook a("a");
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    // Detached by the destruction, the hook no longer has a window to pass to.
    DestroyWindow(m_hWnd);
    // The qualified name skips the override in CNamedHook, so only the base class's passing on is
    // tested.
    EXPECT_EQ(0, a.CMsgHook::WindowProc(m_hWnd, WM_PROBE, 0, 0));
    EXPECT_EQ(0, a.SendMessage(WM_PROBE));
    EXPECT_FALSE(a.PostMessage(WM_PROBE));
    EXPECT_EQ(0, HookWndProc(m_hWnd, WM_PROBE, 0, 0)) << "a window without a hook";
}

TEST_F(MsgHookTest, MfcObjectSubclassingAfterAHookStaysBoundWhenTheHookIsDetached)
{
    CNamedHook a("a");
    CProbeWnd wnd;
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    // MFC now sits on top and has saved the hooks' procedure as the next one down. Detaching the
    // hook must therefore not simply write back the old window procedure, or MFC would be cut off.
    ASSERT_TRUE(wnd.SubclassWindow(m_hWnd));
    EXPECT_EQ((Log{ "mfc", "a", "own" }), SendProbe(m_hWnd));

    EXPECT_TRUE(a.HookWindow(NULL));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(m_hWnd));
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), WndProcOf(m_hWnd));
    LRESULT lResult = 0;
    EXPECT_EQ((Log{ "mfc", "own" }), SendProbe(m_hWnd, &lResult));
    EXPECT_EQ(kOwnResult, lResult);

    EXPECT_EQ(m_hWnd, wnd.UnsubclassWindow());
    // MFC restores the procedure it holds as the next one down, so this passes only if detaching
    // the hook had replaced that entry by the window's own procedure.
    EXPECT_EQ(m_pfnOwn, WndProcOf(m_hWnd)) << "no trace of the hook is left below MFC";
}

TEST_F(MsgHookTest, DestroyingAWindowThatMfcSubclassedAfterAHookEndsBothCleanly)
{
    CNamedHook a("a");
    CProbeWnd wnd;
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    ASSERT_TRUE(wnd.SubclassWindow(m_hWnd));

    g_log.clear();
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    // MFC receives WM_NCDESTROY first but passes it down before releasing its object, so the hook
    // and the window finish before PostNcDestroy is called.
    EXPECT_EQ((Log{ "a:unhooking:hooked", "a:unhooked:free", "own:ncdestroy", "mfc:postncdestroy" }), g_log);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(m_hWnd));
}

// The reverse layering: the hook is on top, and the procedure it has to put back is MFC's, not the
// window's own.
TEST_F(MsgHookTest, HookOnAWindowThatMfcSubclassedFirstLeavesMfcInPlaceWhenDetached)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(m_hWnd));
    CNamedHook a("a");
    ASSERT_TRUE(a.HookWindow(m_hWnd));
    EXPECT_EQ((Log{ "a", "mfc", "own" }), SendProbe(m_hWnd));
    EXPECT_TRUE(a.HookWindow(NULL));
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), WndProcOf(m_hWnd));
    EXPECT_EQ((Log{ "mfc", "own" }), SendProbe(m_hWnd));
    // Releases the window before wnd goes out of scope, because the CWnd destructor destroys a
    // window still attached to it.
    wnd.UnsubclassWindow();
}

// Sends a nested message to another hooked window from inside its handler.
class CNestingHook : public CMsgHook
{
public:
    HWND m_hWndPeer = NULL;
    MSG m_msgBefore = {};
    MSG m_msgAfterNested = {};
    LRESULT m_lDefault = 0;

    LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg != WM_PROBE)
            return CMsgHook::WindowProc(hWnd, nMsg, wParam, lParam);
        m_msgBefore = *CWnd::GetCurrentMessage();
        ::SendMessageA(m_hWndPeer, WM_PROBE, 1, 2);
        // Taken again after the nested message: if that one's values 1 and 2 were left in the
        // record, Default() below would pass on the wrong message.
        m_msgAfterNested = *CWnd::GetCurrentMessage();
        m_lDefault = Default();
        // One more than the window's answer, so the sender's 43 shows that the handler's own
        // result is returned.
        return m_lDefault + 1;
    }
};

TEST_F(MsgHookTest, CurrentMessageInsideAHandlerIsTheHookedMessageAndNestedMessagesLeaveItIntact)
{
    HWND hWndPeer = CreateProbeWindow();
    CNestingHook outer;
    CNamedHook inner("inner");
    outer.m_hWndPeer = hWndPeer;
    ASSERT_TRUE(outer.HookWindow(m_hWnd));
    ASSERT_TRUE(inner.HookWindow(hWndPeer));
    // A copy, since GetCurrentMessage points to a record that changes with each message.
    MSG msgOutside = *CWnd::GetCurrentMessage();

    g_log.clear();
    EXPECT_EQ(kOwnResult + 1, SendMessageA(m_hWnd, WM_PROBE, 7, 8));
    // The first "own" is the peer window answering the nested probe, the second the outer window
    // reached through Default().
    EXPECT_EQ((Log{ "inner", "own", "own" }), g_log) << "Default() passed the outer message on";

    for (const MSG* pMsg : { &outer.m_msgBefore, &outer.m_msgAfterNested }) {
        EXPECT_EQ(m_hWnd, pMsg->hwnd);
        EXPECT_EQ(WM_PROBE, pMsg->message);
        EXPECT_EQ(7u, pMsg->wParam);
        EXPECT_EQ(8, pMsg->lParam);
    }
    EXPECT_EQ(hWndPeer, inner.m_msgSeen.hwnd);
    EXPECT_EQ(1u, inner.m_msgSeen.wParam);
    EXPECT_EQ(2, inner.m_msgSeen.lParam);
    EXPECT_EQ(kOwnResult, outer.m_lDefault);

    const MSG* pAfter = CWnd::GetCurrentMessage();
    EXPECT_EQ(msgOutside.hwnd, pAfter->hwnd);
    EXPECT_EQ(msgOutside.message, pAfter->message) << "the record is restored after the message";
    DestroyWindow(hWndPeer);
}

}  // namespace

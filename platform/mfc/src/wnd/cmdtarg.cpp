// Command targets: command routing through message maps, and the wait cursor.
#include "afximpl.h"

// Routes commands, notifications and user-interface updates to handlers found in message maps, and
// keeps a nested wait cursor. OnCmdMsg separates message and code, searches from the object's own
// map to its bases, and passes the entry found to DispatchCmdMsg, which calls the member function
// by its signature. CCmdUI::DoUpdate sends itself along the same route, so a handler can change
// the menu item or control through it. The maps of CCmdTarget end both the message and the event
// sink chains.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::_GetBaseMessageMap()
{
    return NULL;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return &CCmdTarget::messageMap;
}

const AFX_MSGMAP CCmdTarget::messageMap = { &CCmdTarget::_GetBaseMessageMap, &CCmdTarget::_messageEntries[0] };
// FindMessageEntry has no count to go by and stops only at AfxSig_end, so a table must close with
// such an entry.
const AFX_MSGMAP_ENTRY CCmdTarget::_messageEntries[] = {
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 }
};

const AFX_EVENTSINKMAP* PASCAL CCmdTarget::_GetBaseEventSinkMap()
{
    return NULL;
}

namespace {
// DispatchEvent stops at the entry whose pfnInvoke is NULL; this table holds just that end mark.
const AFX_EVENTSINKMAP_ENTRY g_noEventSinkEntries[] = { { 0, 0, DISPID_UNKNOWN, NULL, NULL } };
} // namespace

const AFX_EVENTSINKMAP CCmdTarget::eventsinkMap = { &CCmdTarget::_GetBaseEventSinkMap, g_noEventSinkEntries };

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const
{
    return &CCmdTarget::eventsinkMap;
}

CCmdTarget::CCmdTarget()
{
}

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry,
                                                            UINT nMsg, UINT nCode, UINT nID)
{
    for (; lpEntry->nSig != AfxSig_end; lpEntry++) {
        // Both ends of the ID range are included, and the first entry that fits wins, so the order
        // of overlapping entries matters.
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode &&
            nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return NULL;
}

namespace {

template<class TPmf>
TPmf Handler(const AFX_MSGMAP_ENTRY* lpEntry)
{
    // The map stores handlers under one general type. The cast must restore the type the handler
    // was declared with, and nSig is what tells it; a wrong pairing would call the function with
    // the wrong arguments.
    return reinterpret_cast<TPmf>(lpEntry->pfn);
}

BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* lpEntry, void* pExtra)
{
    AFX_NOTIFY* pNotify = (AFX_NOTIFY*)pExtra;
    switch (lpEntry->nSig) {
    case AfxSig_vv:
        (pTarget->*Handler<void (CCmdTarget::*)()>(lpEntry))();
        return TRUE;
    case AfxSig_bv:
        return (pTarget->*Handler<BOOL (CCmdTarget::*)()>(lpEntry))();
    case AfxSig_vw:
        (pTarget->*Handler<void (CCmdTarget::*)(UINT)>(lpEntry))(nID);
        return TRUE;
    case AfxSig_bw:
        return (pTarget->*Handler<BOOL (CCmdTarget::*)(UINT)>(lpEntry))(nID);
    case AfxSig_cmdui:
    case AfxSig_cmduiw: {
        CCmdUI* pCmdUI = (CCmdUI*)pExtra;
        // Cleared first, so a handler that leaves the flag alone counts as having handled the
        // update. One that sets it makes the result FALSE, and the caller may try another target.
        pCmdUI->m_bContinueRouting = FALSE;
        (pTarget->*Handler<void (CCmdTarget::*)(CCmdUI*)>(lpEntry))(pCmdUI);
        BOOL bResult = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        return bResult;
    }
    case AfxSig_vNMHDRpl:
        (pTarget->*Handler<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(lpEntry))(pNotify->pNMHDR, pNotify->pResult);
        return TRUE;
    case AfxSig_bNMHDRpl:
        return (pTarget->*Handler<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(lpEntry))(pNotify->pNMHDR, pNotify->pResult);
    case AfxSig_wNMHDRpl:
        (pTarget->*Handler<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(lpEntry))(nID, pNotify->pNMHDR, pNotify->pResult);
        return TRUE;
    default:
        (void)nCode;
        return FALSE;
    }
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = 0;
    // CN_UPDATE_COMMAND_UI is -1 and must stay whole. Other codes may carry a message in the high
    // word: 0x004E0005 splits into message 0x004E (WM_NOTIFY) and code 5, while a high word of
    // zero means WM_COMMAND.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCode = LOWORD(nCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap ? (*pMap->pfnGetBaseMap)() : NULL) {
        const AFX_MSGMAP_ENTRY* lpEntry = FindMessageEntry(pMap->lpEntries, nMsg, (UINT)nCode, nID);
        if (lpEntry == NULL)
            continue;
        // With pHandlerInfo the call is only a question: the handler is reported and not run.
        if (pHandlerInfo != NULL) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pmf = lpEntry->pfn;
            return TRUE;
        }
        // The first map with a matching entry decides. If its handler returns FALSE, so does this
        // call, without a look at the base maps.
        return DispatchCmdMsg(this, nID, nCode, lpEntry, pExtra);
    }
    return FALSE;
}

// Wait cursor: the application's, or the library's own count without one.

namespace {

struct WaitCursorState
{
    int nCount = 0;
    HCURSOR hcurRestore = NULL;
};

// nCode is 1 to begin, -1 to end and 0 to show the current state again. Two begins and two ends
// take the count through 1, 2, 1, 0, and the old cursor returns only at the last step.
void UpdateWaitCursor(int& nCount, HCURSOR& hcurRestore, int nCode)
{
    nCount += nCode;
    if (nCount > 0) {
        HCURSOR hcurPrev = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
        // Only the outermost begin saves the cursor; a nested one would save the hourglass itself.
        if (nCode > 0 && nCount == 1)
            hcurRestore = hcurPrev;
    } else {
        // An end without a begin would leave -1, and the next begin would then reach only 0 and
        // show no hourglass.
        nCount = 0;
        ::SetCursor(hcurRestore);
    }
}

void WaitCursor(int nCode)
{
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->DoWaitCursor(nCode);
    } else {
        static WaitCursorState state;
        UpdateWaitCursor(state.nCount, state.hcurRestore, nCode);
    }
}

} // namespace

void CCmdTarget::BeginWaitCursor()
{
    WaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    WaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    WaitCursor(0);
}

void CWinApp::DoWaitCursor(int nCode)
{
    UpdateWaitCursor(m_nWaitCursorCount, m_hcurWaitCursorRestore, nCode);
}

// CCmdUI

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(NULL), m_pSubMenu(NULL), m_pOther(NULL), m_pParentMenu(NULL),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != NULL) {
        if (m_pSubMenu == NULL)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != NULL) {
        m_pOther->EnableWindow(bOn);
    }
    // Set even when nothing was changed, as for a submenu: it tells DoUpdate that a handler has
    // decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != NULL) {
        if (m_pSubMenu == NULL)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != NULL && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu != NULL) {
        if (m_pSubMenu != NULL)
            return;
        // ModifyMenu replaces the item's flags along with its text, so the grayed, disabled and
        // checked states are read first and passed back.
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != NULL) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, NULL);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = { NULL, NULL };
        // No handler chose a state, so the item is enabled exactly when some target has a handler
        // for the command. Passing info keeps CCmdTarget::OnCmdMsg from running that command.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}

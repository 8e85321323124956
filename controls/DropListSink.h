// The handler of a check-list combo box's drop-down list: the combo box's
// own native list box, watched through a hook. A click or the space bar
// toggles an item's check while the list stays open, each toggle reaches the
// parent as CBN_SELCHANGE, and while the owner hides its selection the list
// answers LB_GETCURSEL with "none", so the closed control shows its caption.
#pragma once

#include "MsgHook.h"

class CCheckComboBox;

class CDropListSink : public CMsgHookSink
{
public:
    explicit CDropListSink(CCheckComboBox* pOwner);

    BOOL HookList(HWND hWndList);
    BOOL IsListHooked();
    // To the list window, once it is known.
    LRESULT SendToList(UINT nMsg, WPARAM wParam, LPARAM lParam);
    BOOL InvalidateList();

    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT PassOn(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(HWND hWnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    // Toggles item nIndex, repaints its line and tells the owner's parent.
    void ToggleItem(HWND hWnd, int nIndex);
    BOOL GetItemRect(HWND hWnd, int nIndex, RECT& rect);

    CCheckComboBox* m_pOwner;
};

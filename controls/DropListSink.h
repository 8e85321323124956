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
    // The list is opening: no item is the user's current one until the user
    // moves to one.
    void ForgetCurrentItem();

    virtual LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT PassOn(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(HWND hWnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(HWND hWnd, LPARAM lParam);
    // Toggles item nIndex (none when it is negative), repaints its line and
    // tells the owner's parent.
    void ToggleItem(HWND hWnd, int nIndex);
    BOOL GetItemRect(HWND hWnd, int nIndex, RECT& rect);
    // The item of the list's own rectangle under a client point, or -1.
    int ItemFromPoint(HWND hWnd, LPARAM lParam);
    // The user's current item in the open list, or -1 when the user has not
    // moved to one since the list opened.
    int CurrentItem();

    CCheckComboBox* m_pOwner;
    // The user moved to an item (keys, mouse) since the list opened: only
    // then does the list's current item say what is highlighted.
    BOOL m_bItemReached;
};

// Real combo boxes of the band list's kind in a dialog window (the list
// form is one) that records the notifications and messages its children
// send it, with keyboard and mouse input as a user gives it.
#pragma once

#include "CheckComboBox.h"
#include "UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A message that reached the host window.
struct CHostMessage
{
    UINT nMsg;
    WPARAM wParam;
    std::string strText;    // the text lParam pointed to, for the registered messages
};

class CComboHostWnd : public CWnd
{
public:
    // A dialog in the list form's font (shown when dwVisible is WS_VISIBLE),
    // with a push button (tab stop) and, when nBoundStyle is not 0, a combo
    // box of that style with id kBoundId.
    BOOL CreateHost(DWORD dwVisible, DWORD nBoundStyle);

    std::vector<CHostMessage> m_messages;
    // The close-up notifications of control 1008 in the order the host's
    // message map handled them.
    std::vector<UINT> m_closeUps;
    // The check states of m_pWatched, read at each of its CBN_SELCHANGE.
    CCheckComboBox* m_pWatched = NULL;
    std::vector<std::vector<int>> m_statesAtSelChange;

    // The notification codes of WM_COMMAND from control nID, in order.
    std::vector<UINT> NotificationsFrom(UINT nID) const;
    std::vector<CHostMessage> Registered() const;

    enum { kBoundId = 1007, kButtonId = 1010 };

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    afx_msg void OnCloseUp();
    afx_msg void OnCheckCloseUp();
    DECLARE_MESSAGE_MAP()
};

// A part of the screen as Wine's screen DC shows it.
class CScreenShot
{
public:
    explicit CScreenShot(const RECT& rectScreen);
    COLORREF At(int x, int y) const { return m_pixels[y * m_nWidth + x]; }
    // As a 24-bit BMP file.
    void Save(const char* pszFile) const;

private:
    int m_nWidth, m_nHeight;
    std::vector<COLORREF> m_pixels;
};

// A band list whose caption and hidden-selection flag the test reads.
class CTestCheckCombo : public CCheckComboBox
{
public:
    CTestCheckCombo() : CCheckComboBox(TRUE, FALSE) {}
    std::string Caption() const { return (LPCSTR)m_strCaption; }
    using CCheckComboBox::m_bHideSel;
};

// The user's list separator for the life of the object, restored afterwards.
class CListSeparatorOverride
{
public:
    explicit CListSeparatorOverride(LPCTSTR lpszSeparator);
    ~CListSeparatorOverride();

private:
    char m_szSaved[16];
};

// Keys held down for the thread's keyboard state while the object lives.
class CKeysHeld
{
public:
    explicit CKeysHeld(std::initializer_list<int> keys);
    ~CKeysHeld();

private:
    BYTE m_saved[256];
};

class ComboTest : public ::testing::Test
{
protected:
    enum { kComboId = 1008 };
    static const DWORD kBandListStyle;      // CBS_DROPDOWNLIST and the rest
    static const DWORD kEditListStyle;      // the same with CBS_DROPDOWN

    ComboTest();
    void SetUp() override;
    void TearDown() override;

    static CComboHostWnd& SharedHost();
    // A combo box of the given style created in the host.
    void CreateCombo(CEditableComboBox& combo, DWORD dwStyle = kBandListStyle, UINT nID = kComboId);
    // Every item's text in list order.
    static std::vector<std::string> ItemTexts(const CComboBox& combo);
    static std::vector<int> ItemChecks(const CComboBox& combo);
    static std::string WindowTextOf(HWND hWnd);

    // Dispatches this thread's messages until none is left.
    static void PumpMessages();
    // Opens the drop-down and lets the list paint, which makes it known
    // to the control.
    static HWND DropDown(CComboBox& combo);
    static HWND DropListOf(const CComboBox& combo);
    static HWND EditOf(const CComboBox& combo);
    // The user points at an item of the open list, which highlights it.
    static void PointAtItem(HWND hWndList, int nIndex);

    CComboHostWnd& m_host;
};

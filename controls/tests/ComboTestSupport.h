// Real combo boxes of the band list's kind in a top-level MFC window that
// records the notifications and messages its children send it.
#pragma once

#include "CheckComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A message that reached the host window.
struct CHostMessage
{
    UINT nMsg;
    WPARAM wParam;
    CString strText;    // the text lParam pointed to, for the registered messages
};

class CComboHostWnd : public CWnd
{
public:
    std::vector<CHostMessage> m_messages;

    // The notification codes of WM_COMMAND from control nID, in order.
    std::vector<UINT> NotificationsFrom(UINT nID) const;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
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

class ComboTest : public ::testing::Test
{
protected:
    enum { kComboId = 1007 };
    static const DWORD kBandListStyle;

    void SetUp() override;
    void TearDown() override;

    // A combo box of the given style (the band list's by default) in the host.
    void CreateCombo(CEditableComboBox& combo, DWORD dwStyle = kBandListStyle);
    // Every item's text in list order.
    static std::vector<std::string> ItemTexts(const CComboBox& combo);
    static std::vector<int> ItemChecks(const CComboBox& combo);

    CComboHostWnd m_host;
};

// Proves that the Windows tree runs for real: a window and a sorted combo box
// created under Wine, asked through window messages.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Builds a hidden parent window with a sorted drop-down list in it for each test, then adds and
// searches items by SendMessage. The messages go straight to the window procedure on the same
// thread, so no message loop is needed. Destroying the parent also destroys the combo box.
class SortedComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        m_hParent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW,
                                    0, 0, 300, 200, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hParent, nullptr);
        m_hCombo = CreateWindowExA(0, "COMBOBOX", "",
                                   WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS,
                                   10, 10, 200, 120, m_hParent, (HMENU)1007,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hCombo, nullptr);
    }
    void TearDown() override { DestroyWindow(m_hParent); }

    LRESULT Add(const char* text) { return SendMessageA(m_hCombo, CB_ADDSTRING, 0, (LPARAM)text); }
    // The search begins with the item behind after; the default of -1 makes it begin at the first
    // item.
    LRESULT FindExact(const char* text, WPARAM after = (WPARAM)-1) {
        return SendMessageA(m_hCombo, CB_FINDSTRINGEXACT, after, (LPARAM)text);
    }

    HWND m_hParent = nullptr;
    HWND m_hCombo = nullptr;
};

TEST_F(SortedComboBox, KeepsItemsInOrderAndFindsWholeTextsOnly) {
    for (const char* band : {"70CM", "2M", "6M", "10M", "1.25M"})
        Add(band);
    ASSERT_EQ(SendMessageA(m_hCombo, CB_GETCOUNT, 0, 0), 5);

    char first[16] = {};
    SendMessageA(m_hCombo, CB_GETLBTEXT, 0, (LPARAM)first);
    EXPECT_STREQ(first, "1.25M");

    // Sorted as text, the items stand as 1.25M, 10M, 2M, 6M, 70CM, which puts 2M at index 2
    // although it was added second.
    EXPECT_EQ(FindExact("2M"), 2);
    EXPECT_EQ(FindExact("2m"), 2) << "the exact search ignores letter case";
    EXPECT_EQ(FindExact("2"), CB_ERR) << "a prefix is not an exact match";
    EXPECT_EQ(FindExact("23CM"), CB_ERR);
}

TEST_F(SortedComboBox, ExactFindWrapsAroundFromTheStartIndex) {
    Add("2M");
    Add("6M");
    EXPECT_EQ(FindExact("2M", 0), 0) << "search after the last item wraps to the start";
    // Starting behind the last item, the search wraps to 2M at 0 and then reaches 6M at 1, so the
    // start item itself is tried last.
    EXPECT_EQ(FindExact("6M", 1), 1);
}

} // namespace

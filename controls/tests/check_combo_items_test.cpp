// The item operations of the check-list combo box and its editable base on
// a real sorted owner-drawn combo box: adding checked items with exact
// matching, lists split at the user's list separator, inserting, and the
// check states and checked texts read back.
#include "ComboTestSupport.h"
#include "ItemText.h"

namespace {

using Texts = std::vector<std::string>;
using Checks = std::vector<int>;

class CheckComboItemsTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        CreateCombo(m_combo);
        CreateCombo(m_caseCombo);
    }

    // An ASSERT here leaves only this helper, and the calling test goes on with a partly filled
    // list.
    void Fill(CCheckComboBox& combo, const Texts& texts)
    {
        for (const std::string& text : texts)
            ASSERT_NE(combo.AddItem(text.c_str()), -1) << text;
    }

    int IndexOf(const CComboBox& combo, const std::string& text)
    {
        // Comparing copies of the texts heeds case, which the combo box's own search does not. The
        // tests need that to tell "6m" from "6M".
        Texts texts = ItemTexts(combo);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text)
                return (int)i;
        }
        return -1;
    }

    Texts CheckedTexts(const CCheckComboBox& combo, int* pnResult = nullptr)
    {
        CStringArray texts;
        // The array starts with a stale element, so a call that appends without emptying it first
        // gives a wrong result.
        texts.Add("left over");
        int nResult = combo.GetCheckedTexts(texts);
        if (pnResult != nullptr)
            *pnResult = nResult;
        Texts result;
        for (int i = 0; i < texts.GetSize(); ++i)
            result.push_back((LPCSTR)texts[i]);
        return result;
    }

    Checks CheckStates(const CCheckComboBox& combo, int* pnResult = nullptr)
    {
        CByteArray states;
        states.Add(7);
        int nResult = combo.GetCheckStates(states);
        if (pnResult != nullptr)
            *pnResult = nResult;
        Checks result;
        for (int i = 0; i < states.GetSize(); ++i)
            result.push_back(states[i]);
        return result;
    }

    CCheckComboBox m_combo{ TRUE, FALSE };
    // The second flag makes case count: this control keeps "6M" and "6m" as two items, while
    // m_combo treats them as one.
    CCheckComboBox m_caseCombo{ TRUE, TRUE };
};

TEST_F(CheckComboItemsTest, FillingWithAddItemChecksEveryItemInSortedOrder)
{
    for (const char* pszBand : { "70CM", "2M", "6M", "10M" }) {
        int nIndex = m_combo.AddItem(pszBand);
        // The index is valid only until the next insertion, so it is checked inside the loop. The
        // four calls return 0, 0, 1 and 0, as "6M" alone goes behind an item already there.
        EXPECT_EQ(IndexOf(m_combo, pszBand), nIndex) << pszBand;
    }
    const Texts sorted = { "10M", "2M", "6M", "70CM" };
    EXPECT_EQ(ItemTexts(m_combo), sorted);
    int nChecked = 0, nStates = 0;
    EXPECT_EQ(CheckedTexts(m_combo, &nChecked), sorted);
    EXPECT_EQ(nChecked, 4);
    // With parentheses this is four elements of value 1; braces would make the two elements 4 and
    // 1.
    EXPECT_EQ(CheckStates(m_combo, &nStates), Checks(4, 1));
    EXPECT_EQ(nStates, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_combo.GetItemData(i), 1u) << "the class stores 1 for checked";
}

TEST_F(CheckComboItemsTest, EmptyControlReportsNothing)
{
    // Starting at -1 shows that the zeros below come from the calls.
    int nChecked = -1, nStates = -1;
    EXPECT_EQ(CheckedTexts(m_combo, &nChecked), Texts());
    EXPECT_EQ(CheckStates(m_combo, &nStates), Checks());
    EXPECT_EQ(nChecked, 0);
    EXPECT_EQ(nStates, 0);
}

TEST_F(CheckComboItemsTest, CheckStatesAndTextsFollowTheItemData)
{
    Fill(m_combo, { "10M", "2M", "6M" });
    m_combo.SetItemData(1, 0);
    // Item data other than 0 means checked, and GetCheckStates gives it as 1: the data 1, 0, 42
    // become 1, 0, 1.
    m_combo.SetItemData(2, 42);
    EXPECT_EQ(CheckStates(m_combo), Checks({ 1, 0, 1 }));
    EXPECT_EQ(CheckedTexts(m_combo), Texts({ "10M", "6M" }));
}

TEST_F(CheckComboItemsTest, EmptyTextIsNeverAdded)
{
    EXPECT_EQ(m_combo.AddItem(""), -1);
    EXPECT_EQ(m_combo.GetCount(), 0);
    Fill(m_combo, { "2M" });
    EXPECT_EQ(m_combo.AddItem(""), -1);
    EXPECT_EQ(m_combo.InsertItem(0, ""), -1);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "2M" }));
}

TEST_F(CheckComboItemsTest, IdenticalTextIsNotAddedAndKeepsItsCheck)
{
    for (CCheckComboBox* pCombo : { &m_combo, &m_caseCombo }) {
        Fill(*pCombo, { "2M", "70CM" });
        // "2M" is unchecked first, so that an AddItem which checked the present item again would
        // show up as { 1, 1 }.
        pCombo->SetItemData(0, 0);
        EXPECT_EQ(pCombo->AddItem("2M"), -1);
        EXPECT_EQ(ItemTexts(*pCombo), Texts({ "2M", "70CM" }));
        EXPECT_EQ(ItemChecks(*pCombo), Checks({ 0, 1 }));
    }
}

TEST_F(CheckComboItemsTest, TextDifferingInCaseReplacesTheItemUnlessCaseCounts)
{
    Fill(m_combo, { "2M", "70CM", "6M" });
    m_combo.SetItemData(IndexOf(m_combo, "6M"), 0);
    const int nIndex = IndexOf(m_combo, "6M");
    // The list is "2M", "6M", "70CM", so the index is 1 before and after. The replacement comes in
    // checked although "6M" was not, unlike an identical text, which changes nothing.
    EXPECT_EQ(m_combo.AddItem("6m"), nIndex);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "2M", "6m", "70CM" }));
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 1, 1, 1 }));

    Fill(m_caseCombo, { "2M", "6M" });
    int nAdded = m_caseCombo.AddItem("6m");
    EXPECT_NE(nAdded, -1);
    EXPECT_EQ(m_caseCombo.GetCount(), 3);
    // Which of "6m" and "6M" sorts first is left open, so the index is looked up and not written
    // as a number.
    EXPECT_EQ(IndexOf(m_caseCombo, "6m"), nAdded);
    EXPECT_NE(IndexOf(m_caseCombo, "6M"), -1);
    EXPECT_EQ(ItemChecks(m_caseCombo), Checks({ 1, 1, 1 }));
}

// The list keeps one item for two spellings exactly when IsSameItemText,
// the comparison that the band filter and the host's export use, takes them
// for the same text. Texts are in the ANSI code page.
TEST_F(CheckComboItemsTest, SpellingsShareAnItemExactlyWhenTheyAreTheSameItemText)
{
    struct Case { const char* pszFirst; const char* pszSecond; bool bSame; };
    const Case cases[] = {
        { "2m", "2M", true },
        { "B\xE4nde", "B\xC4NDE", true },
        { "\xC9t\xE9", "\xE9t\xE9", true },
        { "\xD8st", "\xF8ST", true },
        { "Bande", "B\xE4nde", false },
        { "\xC9t\xE9", "Ete", false },
        { "70CM", "70 CM", false },
        { "2M", "2M ", false },
    };
    for (const Case& c : cases) {
        m_combo.ResetContent();
        Fill(m_combo, { c.pszFirst });
        m_combo.AddItem(c.pszSecond);
        EXPECT_EQ(m_combo.GetCount(), c.bSame ? 1 : 2) << c.pszFirst << " / " << c.pszSecond;
        EXPECT_EQ(IsSameItemText(c.pszFirst, c.pszSecond), c.bSame) << c.pszFirst << " / " << c.pszSecond;
    }
}

TEST_F(CheckComboItemsTest, TextHoldingTheSeparatorAddsEachPieceChecked)
{
    struct Case { const char* pszSeparator; const char* pszText; int nResult; Texts items; };
    // For a list the result is 0 when a piece was added and -1 when none was, not an index. In the
    // last row the comma is ordinary text under ";", so the whole string becomes one item, and 0
    // is its index.
    const Case cases[] = {
        { ",", "2M, 70CM", 0, { "2M", "70CM" } },
        { ",", "6M,,2M ,", 0, { "2M", "6M" } },
        { ",", " , ,", -1, {} },
        { ";", "2M; 70CM", 0, { "2M", "70CM" } },
        { ";", "2M, 70CM", 0, { "2M, 70CM" } },
    };
    for (const Case& c : cases) {
        CListSeparatorOverride separator(c.pszSeparator);
        m_combo.ResetContent();
        EXPECT_EQ(m_combo.AddItem(c.pszText), c.nResult) << c.pszText;
        EXPECT_EQ(ItemTexts(m_combo), c.items) << c.pszText;
        EXPECT_EQ(ItemChecks(m_combo), Checks(c.items.size(), 1)) << c.pszText;
    }
}

TEST_F(CheckComboItemsTest, ListOfPresentPiecesAddsNothing)
{
    CListSeparatorOverride separator(",");
    Fill(m_combo, { "2M", "70CM" });
    m_combo.SetItemData(1, 0);
    // Both pieces are present, so the result is -1 and "70CM" stays unchecked: pieces of a list
    // follow the same rule as single texts.
    EXPECT_EQ(m_combo.AddItem("70CM, 2M"), -1);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "2M", "70CM" }));
    EXPECT_EQ(ItemChecks(m_combo), Checks({ 1, 0 }));
}

TEST_F(CheckComboItemsTest, AddItemsAddsEveryElementAndSaysWhetherAnyWas)
{
    CStringArray items;
    EXPECT_EQ(m_combo.AddItems(items), -1);
    items.Add("6M");
    items.Add("2M");
    items.Add("6M");
    // The second "6M" is refused as a duplicate, but the result is still 0 because other elements
    // were added. Only a call that adds nothing, as with the empty array or the repeat below,
    // gives -1.
    EXPECT_EQ(m_combo.AddItems(items), 0);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "2M", "6M" }));
    EXPECT_EQ(m_combo.AddItems(items), -1);
}

TEST_F(CheckComboItemsTest, InsertItemMovesAPresentTextAndKeepsTheSelectionByText)
{
    Fill(m_combo, { "10M", "2M", "6M", "70CM" });
    m_combo.SetCurSel(2);
    // "70CM" leaves index 3 and comes in at 0, which pushes the selected "6M" from 2 to 3. The
    // selection follows the text, not the number.
    EXPECT_EQ(m_combo.InsertItem(0, "70CM"), 0);
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "70CM", "10M", "2M", "6M" }));
    EXPECT_EQ(m_combo.GetCurSel(), 3);
    // InsertItem leaves the item data at 0, so the item is unchecked, whereas AddItem would have
    // checked it.
    EXPECT_EQ(m_combo.GetItemData(0), 0u) << "the moved item is a new item";

    EXPECT_EQ(m_combo.InsertItem(0, "70CM"), -1) << "already there";
    // The given index overrules the sort order, which would put "23CM" behind "10M". The selected
    // "6M" moves on to 4.
    EXPECT_EQ(m_combo.InsertItem(1, "23CM"), 1) << "a new text goes where it is told";
    EXPECT_EQ(ItemTexts(m_combo), Texts({ "70CM", "23CM", "10M", "2M", "6M" }));
    EXPECT_EQ(m_combo.GetCurSel(), 4);
}

TEST_F(CheckComboItemsTest, FindItemExactHeedsCaseOnlyWhenAsked)
{
    Fill(m_caseCombo, { "band", "BAND", "Band", "other" });
    // The order among the three spellings is left open, so the index is looked up. "other" sorts
    // behind them and keeps the last item from being a match.
    const int nExact = IndexOf(m_caseCombo, "Band");
    const int nLast = m_caseCombo.GetCount() - 1;
    struct Case { int nStart; const char* pszText; BOOL bCase; int nResult; };
    // For a text that is not empty, a match counts only behind nStart. From nLast, 3, the items 0
    // to 2 match "band" without regard to case, yet the result is -1. An empty text gives nStart
    // back, here 2.
    const Case cases[] = {
        { -1, "Band", TRUE, nExact },
        { -1, "Band", FALSE, 0 },
        { -1, "bAnD", TRUE, -1 },
        { nExact, "Band", TRUE, -1 },       // the search wraps around only once
        { nLast, "band", FALSE, -1 },
        { -1, "Ban", FALSE, -1 },           // exact, not a prefix
        { 2, "", TRUE, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_caseCombo.FindItemExact(c.nStart, c.pszText, c.bCase), c.nResult)
            << c.nStart << " " << c.pszText << " " << c.bCase;
}

TEST(ListSeparator, IsTheLocaleValueTrimmedOrAComma)
{
    struct Case { const char* pszLocale; const char* pszSeparator; };
    // Blanks around the value are cut off, and a value of blanks alone leaves nothing to split at,
    // so the comma stands in.
    for (const Case& c : { Case{ ";", ";" }, Case{ " ; ", ";" }, Case{ " ", "," }, Case{ ",", "," } }) {
        CListSeparatorOverride separator(c.pszLocale);
        EXPECT_STREQ((LPCSTR)GetListSeparator(), c.pszSeparator) << "'" << c.pszLocale << "'";
    }
}

TEST(ListSeparator, SplitListGivesTheTrimmedNonEmptyPieces)
{
    struct Case { const char* pszSeparator; const char* pszText; Texts pieces; };
    // Empty pieces are dropped wherever they stand, so "a,,b ,c" gives three pieces and ",a," one.
    // Under ";" the text "a;b, c" splits once and keeps its comma inside "b, c".
    const Case cases[] = {
        { ",", "a,,b ,c", { "a", "b", "c" } },
        { ",", "", {} },
        { ",", "  ", {} },
        { ",", " single ", { "single" } },
        { ",", ",a,", { "a" } },
        { ";", "a;b, c", { "a", "b, c" } },
    };
    for (const Case& c : cases) {
        CListSeparatorOverride separator(c.pszSeparator);
        CStringArray pieces;
        pieces.Add("left over");
        EXPECT_EQ(SplitList(c.pszText, pieces), (int)c.pieces.size()) << c.pszText;
        Texts result;
        for (int i = 0; i < pieces.GetSize(); ++i)
            result.push_back((LPCSTR)pieces[i]);
        EXPECT_EQ(result, c.pieces) << c.pszText;
    }
}

}  // namespace

// The text forms of a memory's numbers, as the clipboard's text, the radio
// view and the CSV files show them.
#include <gtest/gtest.h>

#include "MemoryText.h"

#include <string>

namespace {

TEST(MemoryText, FrequenciesInMegahertz)
{
    const struct { long long nHertz; int nDecimals; const char* pszText; } cases[] = {
        { 146940000, 6, "146.940000" },
        { 0, 6, "0.000000" },
        { -600000, 6, "-0.600000" },        // a signed offset
        { 4294967295LL, 6, "4294.967295" }, // the largest 32-bit frequency
        { 146945050, 4, "146.9451" },       // rounded at the last decimal
        { 29525000, 1, "29.5" },
        { 147499999, 0, "147" },
        { 147500000, 0, "148" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(MemoryFrequencyText(c.nHertz, c.nDecimals)), c.pszText) << c.nHertz;
}

TEST(MemoryText, TonesAndCodesOfTheTables)
{
    const struct { int nIndex; const char* pszTone; const char* pszCode; } cases[] = {
        { 0, "67.0", "023" },
        { STD_DEFAULT_TONE_INDEX, "88.5", "051" },
        { STD_TONE_COUNT - 1, "254.1", "271" },
        { STD_DCS_COUNT - 1, "", "754" },
        { -1, "", "" },
        { STD_DCS_COUNT, "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(MemoryToneText(c.nIndex)), c.pszTone) << c.nIndex;
        EXPECT_EQ(std::string(MemoryDcsText(c.nIndex)), c.pszCode) << c.nIndex;
    }
}

} // namespace

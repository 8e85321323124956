// StdMemory as the host reads it: every field at its byte offset,
// little-endian, nothing between the fields; a started record; the tables.
#include "StdMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Views the record as raw memory, so a comparison covers the reserved bytes as well as the named
// fields.
Bytes BytesOf(const StdMemory& record)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(p, p + sizeof record);
}

// Bytes of a zero record with the given bytes set.
Bytes ZeroWith(std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    // Offsets that are not listed stay zero, so a setter that touches a byte outside its field
    // makes the comparison fail. The offsets are not range-checked and must stay below 188.
    Bytes expected(sizeof(StdMemory), 0);
    for (const auto& b : bytes)
        expected[b.first] = b.second;
    return expected;
}

TEST(MemoryRecord, EachFieldLandsOnItsBytes)
{
    // The expected offsets are literal numbers, independent of the struct's own declaration. The
    // multi-byte values have four different bytes, so a wrong byte order shows: 0x08C21D60 must
    // appear as 60 1D C2 08 at bytes 1 to 4.
    const struct { const char* pszField; void (*pfnSet)(StdMemory&); Bytes expected; } fields[] = {
        { "Flags", [](StdMemory& m) { m.Flags = 0x05; }, ZeroWith({ { 0, 0x05 } }) },
        { "RxFrequency", [](StdMemory& m) { m.RxFrequency = 0x08C21D60u; },
          ZeroWith({ { 1, 0x60 }, { 2, 0x1D }, { 3, 0xC2 }, { 4, 0x08 } }) },
        { "TxFrequency", [](StdMemory& m) { m.TxFrequency = 0x89ABCDEFu; },
          ZeroWith({ { 5, 0xEF }, { 6, 0xCD }, { 7, 0xAB }, { 8, 0x89 } }) },
        { "Offset", [](StdMemory& m) { m.Offset = -600000; },      // 0xFFF6D840
          ZeroWith({ { 9, 0x40 }, { 10, 0xD8 }, { 11, 0xF6 }, { 12, 0xFF } }) },
        { "Duplex", [](StdMemory& m) { m.Duplex = STD_DUPLEX_SPLIT; }, ZeroWith({ { 13, 5 } }) },
        { "Mode", [](StdMemory& m) { m.Mode = 1; }, ZeroWith({ { 14, 1 } }) },
        { "Name", [](StdMemory& m) { m.Name[0] = 'A'; m.Name[14] = 'Z'; }, ZeroWith({ { 15, 'A' }, { 29, 'Z' } }) },
        { "ToneMode", [](StdMemory& m) { m.ToneMode = STD_TONE_DCS; }, ZeroWith({ { 30, 3 } }) },
        { "ToneIndex", [](StdMemory& m) { m.ToneIndex = 49; }, ZeroWith({ { 31, 49 } }) },
        { "SecondToneIndex", [](StdMemory& m) { m.SecondToneIndex = 8; }, ZeroWith({ { 32, 8 } }) },
        { "DcsIndex", [](StdMemory& m) { m.DcsIndex = 103; }, ZeroWith({ { 33, 103 } }) },
        { "Flags2", [](StdMemory& m) { m.Flags2 = STD_FLAGS2_DEFAULT; }, ZeroWith({ { 38, 2 } }) },
        { "Comment", [](StdMemory& m) { m.Comment[0] = 'c'; m.Comment[80] = 'e'; },
          ZeroWith({ { 107, 'c' }, { 187, 'e' } }) },
    };
    for (const auto& field : fields) {
        StdMemory record;
        // Each field starts from a zeroed record, so the bytes its setter writes are the only ones
        // that can be nonzero.
        memset(&record, 0, sizeof record);
        field.pfnSet(record);
        EXPECT_EQ(BytesOf(record), field.expected) << field.pszField;
    }
}

TEST(MemoryRecord, RecordsFollowEachOtherEvery188Bytes)
{
    StdMemory records[3];
    EXPECT_EQ(sizeof records, 3u * 188u);
    // The last comment byte of the third record is at 376 + 187 = 563, the final byte of the
    // 564-byte array, so no padding follows a record.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&records[2].Comment[80]) - reinterpret_cast<uint8_t*>(&records[0]),
              2 * 188 + 187);
}

TEST(MemoryRecord, StartsWithOnlyTheFieldsEveryRecordCarries)
{
    StdMemory record;
    // The nonzero fill exposes any byte that StdStartRecord leaves unwritten; a zeroed record
    // would hide it.
    memset(&record, 0xCC, sizeof record);
    StdStartRecord(record);
    // Flags bit 0, ToneIndex and SecondToneIndex 88.5 Hz, Flags2 2; no tone,
    // DCS code 023, no name, no comment, reserved bytes zero.
    EXPECT_EQ(BytesOf(record), ZeroWith({ { 0, 0x01 }, { 31, 8 }, { 32, 8 }, { 38, 0x02 } }));
    EXPECT_EQ(record.ToneMode, STD_TONE_NONE);
    EXPECT_EQ(record.DcsIndex, STD_DEFAULT_DCS_INDEX);
}

TEST(MemoryRecord, ModeIsAmBelowTenMegahertz)
{
    EXPECT_EQ(StdModeFor(10000000u), 0);
    EXPECT_EQ(StdModeFor(9999999u), 1);
    EXPECT_EQ(StdModeFor(0u), 1);
    EXPECT_EQ(StdModeFor(146940000u), 0);
    // As a signed number this pattern would be -1 and count as below the limit, so the case holds
    // the comparison to unsigned.
    EXPECT_EQ(StdModeFor(0xFFFFFFFFu), 0);
}

// The host's tables are ascending; their ends and the defaults are where the
// records point.
TEST(MemoryRecord, ToneAndDcsTablesAreTheHosts)
{
    // Strict order also rules out duplicates, so StdFindIndex, which returns the first match,
    // gives each value a single index. An initializer short of entries would end in zeros and fail
    // here.
    for (int i = 1; i < STD_TONE_COUNT; ++i)
        EXPECT_LT(StdToneTable[i - 1], StdToneTable[i]) << i;
    for (int i = 1; i < STD_DCS_COUNT; ++i)
        EXPECT_LT(StdDcsTable[i - 1], StdDcsTable[i]) << i;
    const struct { int nIndex, nTenths; } tones[] = {
        { 0, 670 }, { 8, 885 }, { 12, 1000 }, { 26, 1598 }, { 43, 2181 }, { 49, 2541 },
    };
    for (const auto& t : tones)
        EXPECT_EQ(StdToneTable[t.nIndex], t.nTenths) << t.nIndex;
    // Samples from inside the table catch an entry left out in one place and made up for in
    // another, which the end positions alone would miss.
    const struct { int nIndex, nCode; } codes[] = {
        { 0, 23 }, { 12, 71 }, { 13, 72 }, { 51, 306 }, { 64, 411 }, { 90, 627 }, { 103, 754 },
    };
    for (const auto& c : codes)
        EXPECT_EQ(StdDcsTable[c.nIndex], c.nCode) << c.nIndex;
    EXPECT_EQ(StdFindTone(885), STD_DEFAULT_TONE_INDEX);
    // 880 lies between the entries 854 and 885: the lookup is exact and does not pick the nearest
    // tone.
    EXPECT_EQ(StdFindTone(880), -1);
    EXPECT_EQ(StdFindDcs(23), STD_DEFAULT_DCS_INDEX);
    EXPECT_EQ(StdFindDcs(24), -1);
}

} // namespace

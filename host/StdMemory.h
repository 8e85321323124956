// The host's radio memory record and the tone and DCS code tables that its
// index fields point into. The layout is the host's own: byte-packed,
// little-endian, 188 bytes, with the 32-bit fields at odd offsets.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#pragma pack(push, 1)
struct StdMemory
{
    uint8_t  Flags;             // bit 0 always set; bit 2 when the channel has a name
    uint32_t RxFrequency;       // hertz, what the radio receives
    uint32_t TxFrequency;       // hertz, what the radio transmits
    int32_t  Offset;            // hertz, the standard repeater offset of RxFrequency
    uint8_t  Duplex;            // STD_DUPLEX_*
    uint8_t  Mode;              // 1 below 10 MHz (AM), else 0
    char     Name[15];          // not terminated when all 15 characters are used
    uint8_t  ToneMode;          // STD_TONE_*
    uint8_t  ToneIndex;         // into StdToneTable
    uint8_t  SecondToneIndex;   // into StdToneTable
    uint8_t  DcsIndex;          // into StdDcsTable
    uint8_t  Reserved1[4];
    uint8_t  Flags2;            // always STD_FLAGS2_DEFAULT
    uint8_t  Reserved2[68];
    char     Comment[81];       // up to 80 characters and a terminating zero
};
#pragma pack(pop)

static_assert(sizeof(StdMemory) == 188, "StdMemory is the host's 188-byte record");
static_assert(offsetof(StdMemory, RxFrequency) == 1, "RxFrequency at byte 1");
static_assert(offsetof(StdMemory, TxFrequency) == 5, "TxFrequency at byte 5");
static_assert(offsetof(StdMemory, Offset) == 9, "Offset at byte 9");
static_assert(offsetof(StdMemory, Duplex) == 13, "Duplex at byte 13");
static_assert(offsetof(StdMemory, Mode) == 14, "Mode at byte 14");
static_assert(offsetof(StdMemory, Name) == 15, "Name at byte 15");
static_assert(offsetof(StdMemory, ToneMode) == 30, "ToneMode at byte 30");
static_assert(offsetof(StdMemory, ToneIndex) == 31, "ToneIndex at byte 31");
static_assert(offsetof(StdMemory, SecondToneIndex) == 32, "SecondToneIndex at byte 32");
static_assert(offsetof(StdMemory, DcsIndex) == 33, "DcsIndex at byte 33");
static_assert(offsetof(StdMemory, Reserved1) == 34, "reserved bytes 34-37");
static_assert(offsetof(StdMemory, Flags2) == 38, "Flags2 at byte 38");
static_assert(offsetof(StdMemory, Reserved2) == 39, "reserved bytes 39-106");
static_assert(offsetof(StdMemory, Comment) == 107, "Comment at byte 107");

// Flags
#define STD_FLAG_VALID          0x01
#define STD_FLAG_NAMED          0x04
#define STD_FLAGS2_DEFAULT      0x02

// Duplex
#define STD_DUPLEX_SIMPLEX      0
#define STD_DUPLEX_MINUS        1
#define STD_DUPLEX_PLUS         2
#define STD_DUPLEX_SPLIT        5

// ToneMode
#define STD_TONE_NONE           0
#define STD_TONE_CTCSS          1
#define STD_TONE_DCS            3

#define STD_MODE_AM_BELOW       10000000u   // Mode is 1 below this receive frequency

#define STD_NAME_LENGTH         15
#define STD_COMMENT_LENGTH      80

#define STD_TONE_COUNT          50
#define STD_DCS_COUNT           104
#define STD_DEFAULT_TONE_INDEX  8           // 88.5 Hz
#define STD_DEFAULT_DCS_INDEX   0           // code 023

// CTCSS tones in tenths of a hertz, by ToneIndex.
inline constexpr int StdToneTable[STD_TONE_COUNT] = {
     670,  693,  719,  744,  770,  797,  825,  854,  885,  915,
     948,  974, 1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273,
    1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679,
    1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966, 1995,
    2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541,
};

// DCS codes by DcsIndex, as the decimal value of their three written digits
// (code "023" is 23).
inline constexpr int StdDcsTable[STD_DCS_COUNT] = {
     23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,
     72,  73,  74, 114, 115, 116, 122, 125, 131, 132, 134, 143, 145,
    152, 155, 156, 162, 165, 172, 174, 205, 212, 223, 225, 226, 243,
    244, 245, 246, 251, 252, 255, 261, 263, 265, 266, 271, 274, 306,
    311, 315, 325, 331, 332, 343, 346, 351, 356, 364, 365, 371, 411,
    412, 413, 423, 431, 432, 445, 446, 452, 454, 455, 462, 464, 465,
    466, 503, 506, 516, 523, 526, 532, 546, 565, 606, 612, 624, 627,
    631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754,
};

// Position of a value in one of the tables, or -1 when it is not there.
template <size_t N>
constexpr int StdFindIndex(const int (&table)[N], int nValue)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == nValue)
            return (int)i;
    return -1;
}

inline constexpr int StdFindTone(int nTenths) { return StdFindIndex(StdToneTable, nTenths); }
inline constexpr int StdFindDcs(int nCode) { return StdFindIndex(StdDcsTable, nCode); }

static_assert(StdToneTable[STD_DEFAULT_TONE_INDEX] == 885, "index 8 is 88.5 Hz");
static_assert(StdFindTone(2541) == 49 && StdFindDcs(754) == 103, "tables end where the record expects");

// A record as the conversion starts it: zero but for the fields that every
// record carries.
inline void StdStartRecord(StdMemory& record)
{
    memset(&record, 0, sizeof record);
    record.Flags = STD_FLAG_VALID;
    record.ToneIndex = STD_DEFAULT_TONE_INDEX;
    record.SecondToneIndex = STD_DEFAULT_TONE_INDEX;
    record.Flags2 = STD_FLAGS2_DEFAULT;
}

// The Mode of a record that receives the frequency.
inline constexpr uint8_t StdModeFor(uint32_t nRxFrequency)
{
    return nRxFrequency < STD_MODE_AM_BELOW ? 1 : 0;
}

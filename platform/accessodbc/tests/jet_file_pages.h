// Finding the pages of a file jetwrite wrote, for tests that damage them:
// by their type and owner, in either Jet version.
#pragma once
#include <cstdint>
#include <vector>

typedef std::vector<uint8_t> CBytes;

const uint8_t kDataPage = 0x01, kDefinitionPage = 0x02;
const uint32_t kCatalogDefinition = 2;

// The file's page size, as its version says (0x14: 0 for Jet 3).
inline size_t PageSize(const CBytes& bytes) { return bytes[0x14] == 0 ? 2048 : 4096; }

inline uint32_t GetU32(const CBytes& bytes, size_t n) {
    return bytes[n] | bytes[n + 1] << 8 | bytes[n + 2] << 16 | (uint32_t)bytes[n + 3] << 24;
}
inline void PutU32(CBytes& bytes, size_t n, uint32_t nValue) {
    for (int i = 0; i < 4; i++) bytes[n + i] = (uint8_t)(nValue >> (8 * i));
}
inline size_t PageCount(const CBytes& bytes) { return bytes.size() / PageSize(bytes); }
inline uint8_t PageType(const CBytes& bytes, size_t nPage) { return bytes[nPage * PageSize(bytes)]; }

// The definition pages of the user tables, in the order they were added.
inline std::vector<uint32_t> UserDefinitions(const CBytes& bytes) {
    std::vector<uint32_t> pages;
    for (uint32_t p = kCatalogDefinition + 1; p < PageCount(bytes); p++)
        if (PageType(bytes, p) == kDefinitionPage) pages.push_back(p);
    return pages;
}

inline std::vector<uint32_t> DataPagesOf(const CBytes& bytes, uint32_t nDefinition) {
    std::vector<uint32_t> pages;
    for (uint32_t p = 0; p < PageCount(bytes); p++)
        if (PageType(bytes, p) == kDataPage && GetU32(bytes, p * PageSize(bytes) + 4) == nDefinition)
            pages.push_back(p);
    return pages;
}

// Where the first row stored on page nPage begins: the first entry of its
// row offsets (after the row count, at 8 in Jet 3 and 12 in Jet 4).
inline size_t FirstRowOf(const CBytes& bytes, uint32_t nPage) {
    const size_t nAt = nPage * PageSize(bytes) + (PageSize(bytes) == 2048 ? 10 : 14);
    return nPage * PageSize(bytes) + (bytes[nAt] | bytes[nAt + 1] << 8);
}

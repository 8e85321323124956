/*
 * Turns the raw fields of a radio memory into display text. The functions keep no state; they read
 * their arguments and, for tones and codes, a lookup table. Name and comment share FieldText,
 * which bounds the read and blanks out separators.
 */
#include "MemoryText.h"

#include <string.h>

namespace {

// One allocation for the field's text: a clipboard of many rows makes two
// of these a row.
CString FieldText(const char* pField, size_t nSize)
{
    size_t nLength = 0;
    // A field filled to its last byte has no terminator, so the size must end the scan.
    while (nLength < nSize && pField[nLength] != '\0')
        ++nLength;
    CString strText;
    char* pText = strText.GetBuffer((int)nLength);
    for (size_t i = 0; i < nLength; ++i)
    {
        char ch = pField[i];
        pText[i] = (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
    }
    strText.ReleaseBuffer((int)nLength);
    return strText;
}

} // namespace

CString MemoryFrequencyText(long long nHertz, int nDecimals)
{
    long long magnitude = nHertz < 0 ? -nHertz : nHertz;
    long long scale = 1, unit = 1;
    for (int i = nDecimals; i < 6; ++i)
        scale *= 10;
    for (int i = 0; i < nDecimals; ++i)
        unit *= 10;
    // Rounds half up in integers. With four decimals scale is 100 and unit 10000, so 4294967295
    // becomes 42949673 and prints as "4294.9673". The sign is printed separately, because -600000
    // has a whole part of 0 that could not carry it.
    long long rounded = (magnitude + scale / 2) / scale;
    CString strText;
    if (nDecimals > 0)
        strText.Format("%s%lld.%0*lld", nHertz < 0 ? "-" : "", rounded / unit, nDecimals, rounded % unit);
    else
        strText.Format("%s%lld", nHertz < 0 ? "-" : "", rounded);
    return strText;
}

CString MemoryDuplexText(const StdMemory& memory)
{
    switch (memory.Duplex & 0x7F)
    {
    case STD_DUPLEX_MINUS: return "-";
    case STD_DUPLEX_PLUS: return "+";
    case STD_DUPLEX_SPLIT: return "split";
    default: return "";
    }
}

CString MemoryToneText(int nToneIndex)
{
    CString strText;
    // The table holds tenths of a hertz: 885 gives "88.5".
    if (nToneIndex >= 0 && nToneIndex < STD_TONE_COUNT)
        strText.Format("%d.%d", StdToneTable[nToneIndex] / 10, StdToneTable[nToneIndex] % 10);
    return strText;
}

CString MemoryDcsText(int nDcsIndex)
{
    CString strText;
    if (nDcsIndex >= 0 && nDcsIndex < STD_DCS_COUNT)
        strText.Format("%03d", StdDcsTable[nDcsIndex]);
    return strText;
}

CString MemoryModeText(const StdMemory& memory)
{
    return (memory.Mode & 0x3F) != 0 ? "AM" : "FM";
}

CString MemoryNameText(const StdMemory& memory)
{
    return FieldText(memory.Name, sizeof(memory.Name));
}

CString MemoryCommentText(const StdMemory& memory)
{
    return FieldText(memory.Comment, sizeof(memory.Comment));
}

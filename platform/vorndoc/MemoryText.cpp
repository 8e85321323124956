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

// The digits of a number that is not negative, at least nWidth of them
// (zeros before), written at p, which is moved past them. Channel lists of
// many thousand rows make several of these a row: a format call each would
// be most of the time of writing the list.
void PutNumber(char*& p, long long nNumber, int nWidth = 1)
{
    char digits[24];
    int nDigits = 0;
    do {
        digits[nDigits++] = (char)('0' + nNumber % 10);
        nNumber /= 10;
    } while (nNumber > 0);
    while (nDigits < nWidth)
        digits[nDigits++] = '0';
    while (nDigits > 0)
        *p++ = digits[--nDigits];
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
    long long rounded = (magnitude + scale / 2) / scale;
    char szText[48];
    char* p = szText;
    if (nHertz < 0)
        *p++ = '-';
    PutNumber(p, rounded / unit);
    if (nDecimals > 0)
    {
        *p++ = '.';
        PutNumber(p, rounded % unit, nDecimals);
    }
    return CString(szText, (int)(p - szText));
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
    if (nToneIndex < 0 || nToneIndex >= STD_TONE_COUNT)
        return CString();
    char szText[16];
    char* p = szText;
    PutNumber(p, StdToneTable[nToneIndex] / 10);
    *p++ = '.';
    PutNumber(p, StdToneTable[nToneIndex] % 10);
    return CString(szText, (int)(p - szText));
}

CString MemoryDcsText(int nDcsIndex)
{
    if (nDcsIndex < 0 || nDcsIndex >= STD_DCS_COUNT)
        return CString();
    char szText[16];
    char* p = szText;
    PutNumber(p, StdDcsTable[nDcsIndex], 3);
    return CString(szText, (int)(p - szText));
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

#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "HostText.h"
#include "MemoryText.h"

#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CRadioDoc, CDocument)

namespace {

const char g_szCsvHeader[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment";

// A CSV field, quoted when it holds a separator, a quote or a line break.
CString CsvField(const CString& strText)
{
    if (strText.FindOneOf(",\"\r\n") < 0)
        return strText;
    CString strQuoted = strText;
    strQuoted.Replace("\"", "\"\"");
    return "\"" + strQuoted + "\"";
}

LPCTSTR ToneModeText(const StdMemory& memory)
{
    switch (memory.ToneMode & 0x1F)
    {
    case STD_TONE_CTCSS: return "Tone";
    case STD_TONE_DCS: return "DTCS";
    default: return "";
    }
}

CString ToneOrDefault(int nIndex)
{
    CString strTone = MemoryToneText(nIndex);
    return strTone.IsEmpty() ? MemoryToneText(STD_DEFAULT_TONE_INDEX) : strTone;
}

CString DcsOrDefault(int nIndex)
{
    CString strCode = MemoryDcsText(nIndex);
    return strCode.IsEmpty() ? MemoryDcsText(STD_DEFAULT_DCS_INDEX) : strCode;
}

// Offset column: the transmit frequency for a split channel, else the offset.
CString OffsetText(const StdMemory& memory)
{
    if ((memory.Duplex & 0x7F) == STD_DUPLEX_SPLIT)
        return MemoryFrequencyText(memory.TxFrequency);
    return MemoryFrequencyText(MemoryHasOffset(memory) ? memory.Offset : 0);
}

// A channel's line, appended to the text: a list of many thousand channels
// is one text that grows, not a string made and copied for every line.
void AppendCsvLine(std::string& strText, int nNumber, const StdMemory& memory)
{
    const std::string strLocation = std::to_string(nNumber);
    const CString name = CsvField(MemoryNameText(memory)), frequency = MemoryFrequencyText(memory.RxFrequency),
                  duplex = MemoryDuplexText(memory), offset = OffsetText(memory),
                  tone = ToneOrDefault(memory.ToneIndex), secondTone = ToneOrDefault(memory.SecondToneIndex),
                  dcs = DcsOrDefault(memory.DcsIndex), mode = MemoryModeText(memory),
                  comment = CsvField(MemoryCommentText(memory));
    const LPCTSTR fields[] = {
        strLocation.c_str(), name, frequency, duplex, offset, ToneModeText(memory), tone, secondTone, dcs,
        "NN", mode, "5.00", "", comment,
    };
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
    {
        if (i > 0)
            strText += ',';
        strText += fields[i];
    }
    strText += "\r\n";
}

// The folder part of a path; "." for a bare file name.
std::wstring FolderOf(const std::wstring& strPath)
{
    const size_t nSlash = strPath.find_last_of(L"\\/");
    if (nSlash == std::wstring::npos)
        return strPath.size() >= 2 && strPath[1] == L':' ? strPath.substr(0, 2) : std::wstring(L".");
    return nSlash == 0 || strPath[nSlash - 1] == L':' ? strPath.substr(0, nSlash + 1) : strPath.substr(0, nSlash);
}

} // namespace

BOOL MemoryHasOffset(const StdMemory& memory)
{
    const int nDuplex = memory.Duplex & 0x7F;
    return nDuplex == STD_DUPLEX_MINUS || nDuplex == STD_DUPLEX_PLUS;
}

const RadioModel& CRadioDoc::GetModel() const
{
    const CRadioTemplate* pTemplate = static_cast<const CRadioTemplate*>(GetDocTemplate());
    return pTemplate != NULL ? pTemplate->GetModel() : GetRadioModel(0);
}

BOOL CRadioDoc::IsMemoryNumber(int nNumber) const
{
    int nCapacity = GetCapacity();
    return nNumber >= 1 && (nCapacity == -1 || nNumber <= nCapacity);
}

BOOL CRadioDoc::SetMemory(int nNumber, const StdMemory& memory)
{
    if (!IsMemoryNumber(nNumber))
        return FALSE;
    m_memories[nNumber] = memory;
    SetModifiedFlag();
    UpdateAllViews(NULL, nNumber);
    return TRUE;
}

// Every record is stored first and the views are updated once: a paste of
// many thousand rows is one fill of the list, not one per row.
CFillCounts CRadioDoc::AppendMemories(const StdMemory* pMemories, int nCount)
{
    int nNext = m_memories.empty() ? 1 : m_memories.rbegin()->first + 1;
    CFillCounts fill = { 0, 0 };
    for (int i = 0; i < nCount && IsMemoryNumber(nNext); ++i)
        if (AcceptsFrequency(pMemories[i].RxFrequency))
        {
            m_memories.emplace_hint(m_memories.end(), nNext++, pMemories[i]);
            ++fill.nStored;
        }
        else
            ++fill.nFrequencyRefused;
    if (fill.nStored > 0)
    {
        SetModifiedFlag();
        UpdateAllViews(NULL, RADIO_HINT_ALL);
    }
    return fill;
}

CString CRadioDoc::CsvText() const
{
    const size_t kLineSize = 96;    // a line's size, as most channels make it
    std::string strText;
    strText.reserve((m_memories.size() + 1) * kLineSize);
    strText += g_szCsvHeader;
    strText += "\r\n";
    for (const auto& entry : m_memories)
        AppendCsvLine(strText, entry.first, entry.second);
    return CString(strText.data(), (int)strText.size());
}

// The file is written beside the target and then put in its place, so that
// a file there before is replaced only by a complete one. A read-only file
// is not replaced, as on Windows (Wine running as root would replace it).
// The file is UTF-8 without a byte-order mark, as the programs that import
// it read it: they would take a mark for part of the header's first name.
BOOL CRadioDoc::WriteCsv(LPCWSTR lpszPathName) const
{
    DWORD dwAttributes = ::GetFileAttributesW(lpszPathName);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return FALSE;
    WCHAR szPartial[MAX_PATH];
    if (!::GetTempFileNameW(FolderOf(lpszPathName).c_str(), L"csv", 0, szPartial))
        return FALSE;
    FILE* pFile = _wfopen(szPartial, L"wb");
    const std::string strText = AnsiToUtf8(CsvText());
    bool bWritten = pFile != NULL && fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
    bWritten = pFile != NULL && fclose(pFile) == 0 && bWritten &&
               ::MoveFileExW(szPartial, lpszPathName, MOVEFILE_REPLACE_EXISTING);
    if (!bWritten)
        ::DeleteFileW(szPartial);
    return bWritten;
}

BOOL CRadioDoc::WriteCsv(LPCTSTR lpszPathName) const
{
    return WriteCsv(Widened(lpszPathName).c_str());
}

BOOL CRadioDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!WriteCsv(lpszPathName))
    {
        AfxMessageBox(CString("The channels could not be written to ") + lpszPathName + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CRadioDoc::DeleteContents()
{
    m_memories.clear();
    CDocument::DeleteContents();
}

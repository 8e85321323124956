/*
 * Builds the list databases that the export tests run on and holds an exported CSV file against
 * memory records. Rows flow from the CSV source through an optional edit into a Jet table, which
 * is then written to the path given. Created() drives the list window through its own controls in
 * a fixed order, choices first and Create last, and hands back the new document's memories.
 * ExpectFileHoldsMemories() then walks file and memories in step, turning each record into the
 * text or scaled number its CSV field must show.
 */
#include "ExportTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Fields of the host's CSV lines.
enum CsvField { kLocation, kName, kFrequency, kDuplex, kOffset, kTone, kToneFreq, kSecondToneFreq, kDtcsCode,
                // Columns 9, 11 and 12 have no name here and are not compared; kFieldCount comes
                // to 14, so they still count towards a line's length.
                kMode = 10, kComment = 13, kFieldCount };

std::string Ansi(const std::string& strUtf8)
{
    const std::wstring strWide = Utf16(strUtf8);
    // Two bytes for each UTF-16 unit leave room for a double-byte code page; the resize then cuts
    // the text to the bytes written.
    std::string strAnsi(strWide.size() * 2, '\0');
    strAnsi.resize((size_t)::WideCharToMultiByte(CP_ACP, 0, strWide.data(), (int)strWide.size(), &strAnsi[0],
                                                 (int)strAnsi.size(), NULL, NULL));
    return strAnsi;
}

std::string Field(const CJetRow& row, CsvField nField)
{
    // A line that is too short and a null field both read as empty text.
    return nField < (int)row.size() && row[nField] ? *row[nField] : std::string();
}

long long Scaled(const std::string& strNumber, double dScale)
{
    // Rounding absorbs the binary error of a decimal such as 147.065, which becomes exactly
    // 147065000 at a scale of 1e6. Empty text gives 0.
    return std::llround(std::strtod(strNumber.c_str(), nullptr) * dScale);
}

const char* DuplexText(uint8_t nDuplex)
{
    // The top bit is masked off, so it has no say in the direction.
    switch (nDuplex & 0x7F) {
    case STD_DUPLEX_MINUS: return "-";
    case STD_DUPLEX_PLUS: return "+";
    case STD_DUPLEX_SPLIT: return "split";
    default: return "";
    }
}

// The offset column holds the transmit frequency for a split memory and otherwise a magnitude, as
// the sign stands in the duplex column: an Offset of -600000 is expected as 600000, the field
// 0.600000 scaled.
long long OffsetOf(const StdMemory& memory)
{
    switch (memory.Duplex & 0x7F) {
    case STD_DUPLEX_SPLIT: return memory.TxFrequency;
    case STD_DUPLEX_MINUS:
    case STD_DUPLEX_PLUS: return std::llabs(memory.Offset);
    default: return 0;
    }
}

const char* ToneText(uint8_t nToneMode)
{
    switch (nToneMode & 0x1F) {
    case STD_TONE_CTCSS: return "Tone";
    case STD_TONE_DCS: return "DTCS";
    default: return "";
    }
}

// An index the table does not hold stands for the table's default.
int ToneTenths(int nIndex)
{
    return StdToneTable[nIndex < STD_TONE_COUNT ? nIndex : STD_DEFAULT_TONE_INDEX];
}

int DcsCode(int nIndex)
{
    return StdDcsTable[nIndex < STD_DCS_COUNT ? nIndex : STD_DEFAULT_DCS_INDEX];
}

void ExpectLineHoldsMemory(const CJetRow& row, int nNumber, const StdMemory& memory)
{
    SCOPED_TRACE("memory " + std::to_string(nNumber));
    // Stops before the fields are compared, but leaves only this function: the caller goes on to
    // its next memory.
    ASSERT_EQ(row.size(), (size_t)kFieldCount);
    EXPECT_EQ(Field(row, kLocation), std::to_string(nNumber));
    EXPECT_EQ(Ansi(Field(row, kName)), NameOf(memory));
    EXPECT_EQ(Scaled(Field(row, kFrequency), 1e6), memory.RxFrequency);
    EXPECT_EQ(Field(row, kDuplex), DuplexText(memory.Duplex));
    EXPECT_EQ(Scaled(Field(row, kOffset), 1e6), OffsetOf(memory));
    EXPECT_EQ(Field(row, kTone), ToneText(memory.ToneMode));
    // Both tones are compared in tenths, 88.5 as 885, whatever the tone mode, so an unused tone
    // must be written too.
    EXPECT_EQ(Scaled(Field(row, kToneFreq), 10), ToneTenths(memory.ToneIndex));
    EXPECT_EQ(Scaled(Field(row, kSecondToneFreq), 10), ToneTenths(memory.SecondToneIndex));
    // Compared as decimal numbers, so a leading zero does not matter: 023 is 23.
    EXPECT_EQ(std::atoi(Field(row, kDtcsCode).c_str()), DcsCode(memory.DcsIndex));
    EXPECT_EQ(Field(row, kMode), memory.Mode == 1 ? "AM" : "FM");
    EXPECT_EQ(Ansi(Field(row, kComment)), CommentOf(memory));
}

} // namespace

void WriteExportList(const std::string& strPath, const std::function<bool(CJetRow&)>& edit)
{
    std::ifstream csv(EXPORT_LIST_CSV, std::ios::binary);
    ASSERT_TRUE(csv.good()) << EXPORT_LIST_CSV;
    CJetSchema schema = ListSchema();
    CJetDatabase database;
    CJetTable& table = database.AddTable(schema.m_strTable, schema.m_columns);
    CCsvReader reader(csv);
    CJetRow row;
    // The header is read and dropped, or it would be stored as the first row.
    reader.ReadRow(row);
    while (reader.ReadRow(row))
        if (!edit || edit(row))
            table.AddRow(row);
    database.Write(strPath);
}

void WriteBandsList(const std::string& strPath, const std::vector<std::string>& bands)
{
    const int kBandColumn = 1;
    WriteExportList(strPath, [&](CJetRow& row) {
        // The whole field must equal a name given: a row whose field lists several bands is
        // dropped unless that very text is named. A null band is dropped too.
        return row[kBandColumn] && std::find(bands.begin(), bands.end(), *row[kBandColumn]) != bands.end();
    });
}

void RemoveTree(const std::wstring& strFolder)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = ::FindFirstFileW((strFolder + L"\\*").c_str(), &data);
    // A folder that does not exist gives no handle, so the loop is skipped.
    for (BOOL bFound = hFind != INVALID_HANDLE_VALUE; bFound; bFound = ::FindNextFileW(hFind, &data)) {
        const std::wstring strName = data.cFileName;
        // Following these entries would lead back into this folder or up into its parent.
        if (strName == L"." || strName == L"..")
            continue;
        const std::wstring strPath = strFolder + L"\\" + strName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(strPath);
        else
            ::DeleteFileW(strPath.c_str());
    }
    // The search handle goes first, as an open one can keep the folder from being removed.
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
    ::RemoveDirectoryW(strFolder.c_str());
}

std::wstring Utf16(const std::string& strUtf8)
{
    std::wstring strWide(strUtf8.size(), L'\0');
    // UTF-8 text never needs more UTF-16 units than it has bytes, so its size is room enough.
    strWide.resize((size_t)::MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), (int)strUtf8.size(), &strWide[0],
                                                 (int)strWide.size()));
    return strWide;
}

std::string RegistryText(const char* pszKey, const char* pszValue)
{
    char szData[MAX_PATH] = "";
    DWORD cbData = sizeof(szData);
    ::RegGetValueA(HKEY_CURRENT_USER, pszKey, pszValue, RRF_RT_REG_SZ, NULL, szData, &cbData);
    return szData;
}

std::wstring ExportArgs(const std::wstring& strFolder, const char* pszModel, const std::wstring& strFile,
                        const std::wstring& strRest)
{
    // The quotes keep names with spaces whole. strRest goes in as it is, so its caller quotes what
    // needs it.
    return L"/export \"" + strFolder + L"\" \"" + WideFromAnsi(pszModel) + L"\" \"" + strFile + L"\" " + strRest;
}

void ExpectFileHoldsMemories(const std::wstring& strPath, const CRadioDoc::MemoryMap& memories)
{
    std::ifstream file(strPath.c_str(), std::ios::binary);
    ASSERT_TRUE(file.good());
    CCsvReader reader(file);
    CJetRow row;
    ASSERT_TRUE(reader.ReadRow(row));   // the header
    for (const auto& entry : memories) {
        ASSERT_TRUE(reader.ReadRow(row)) << "no line for memory " << entry.first;
        ExpectLineHoldsMemory(row, entry.first, entry.second);
    }
    // Lines must come in the map's order and end with it; an empty map matches a file of the
    // header alone.
    EXPECT_FALSE(reader.ReadRow(row)) << "a line for no memory";
}

const CRadioDoc::MemoryMap& ExportTest::Created(const std::string& folder, HostModel model, const std::string& bands,
                                                const std::string& name, const std::string& comment)
{
    // Static, so that a failed call can return a reference that outlives it.
    static const CRadioDoc::MemoryMap kNone;
    // Ends the window of an earlier call; use the memories returned before calling again.
    Close();
    if (Open(folder.c_str()) == nullptr)
        return ADD_FAILURE() << "the list window did not open", kNone;
    if (!bands.empty())
        KeepOnly(bands);
    if (!name.empty())
        PickSource(IDC_NAME_SOURCE, name);
    if (!comment.empty())
        PickSource(IDC_COMMENT_SOURCE, comment);
    ChooseModule(model);
    CRadioDoc* pDoc = PressCreate(model);
    if (pDoc == nullptr)
        return ADD_FAILURE() << "Create made no document", kNone;
    return pDoc->GetMemories();
}

// Unchecks the band list's items not named, as a click on each does: an
// item's data is its check.
void ExportTest::KeepOnly(const std::string& bands)
{
    std::vector<std::string> kept;
    std::istringstream stream(bands);
    for (std::string band; std::getline(stream, band, ',');)
        kept.push_back(band);
    HWND hWndBands = ::GetDlgItem(m_pView->m_hWnd, IDC_BANDS);
    const int nCount = (int)::SendMessage(hWndBands, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; ++i) {
        char szBand[256] = "";
        ::SendMessageA(hWndBands, CB_GETLBTEXT, (WPARAM)i, (LPARAM)szBand);
        // Names are compared exactly and blanks after a comma are kept, so "2M, 70CM" would not
        // keep 70CM.
        if (std::find(kept.begin(), kept.end(), std::string(szBand)) != kept.end())
            continue;
        ::SendMessage(hWndBands, CB_SETITEMDATA, (WPARAM)i, 0);
        // Changing item data sends the parent no notification, so the one a click would cause is
        // sent by hand.
        m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDS, CBN_SELCHANGE), (LPARAM)hWndBands);
    }
}

void ExportTest::PickSource(int nComboId, const std::string& caption)
{
    HWND hWndCombo = ::GetDlgItem(m_pView->m_hWnd, nComboId);
    const LRESULT nItem = ::SendMessageA(hWndCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)caption.c_str());
    ASSERT_NE(nItem, CB_ERR) << caption;
    ::SendMessage(hWndCombo, CB_SETCURSEL, (WPARAM)nItem, 0);
    // Setting the selection by message is silent as well; the view learns of the choice from this
    // notification.
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(nComboId, CBN_CLOSEUP), (LPARAM)hWndCombo);
}

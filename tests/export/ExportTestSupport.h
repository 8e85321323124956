// The host's /export run as its own process, on lists written here from
// list.csv, and the file it wrote held against the records that Create in
// the list window stores: read back as CSV by the Jet writer's own reader,
// each field against the record's field it stands for.
#pragma once

#include "HostProcess.h"
#include "HostedList.h"

#include <functional>
#include <string>

// The export tests' list (list.csv): the rows that edit() keeps, as it leaves
// them (every row as it is without it).
void WriteExportList(const std::string& strPath, const std::function<bool(CJetRow&)>& edit = nullptr);
// The list's rows of the bands named.
void WriteBandsList(const std::string& strPath, const std::vector<std::string>& bands);
// A folder of the test's own and everything in it, removed.
void RemoveTree(const std::wstring& strFolder);

std::wstring Utf16(const std::string& strUtf8);
// A text value under HKEY_CURRENT_USER; "" when there is none.
std::string RegistryText(const char* pszKey, const char* pszValue);

// "/export <folder> <model> <file>" and the rest as given.
std::wstring ExportArgs(const std::wstring& strFolder, const char* pszModel, const std::wstring& strFile,
                        const std::wstring& strRest = L"");

// Each line of the CSV file says what the memory of its number holds, and
// the file has a line for each memory.
void ExpectFileHoldsMemories(const std::wstring& strPath, const CRadioDoc::MemoryMap& memories);

// The records Create stores in the list window opened on the folder, after the bands not named ("" keeps all, comma-joined) are
// unchecked and the sources picked ("" keeps the saved one).
class ExportTest : public HostedListTest
{
protected:
    const CRadioDoc::MemoryMap& Created(const std::string& folder, HostModel model, const std::string& bands = "",
                                        const std::string& name = "", const std::string& comment = "");

private:
    void KeepOnly(const std::string& bands);
    void PickSource(int nComboId, const std::string& caption);
};

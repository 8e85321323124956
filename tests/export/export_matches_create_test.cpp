// What the host's /export writes, against what Create stores in the list
// window for the same choices: the same list opened in the host, the bands
// not named unchecked, the sources picked, the model chosen and Create. The
// file is read back field by field against the records the radio view
// received, so a fault of the CSV writer does not pass for a match.
//
// With EXPORT_CASES naming a file of cases, one a line (list file|model|bands,
// comma-joined or "*" for all|name source|comment source|the file written),
// the files that a run of make csv wrote are held against Create the same way.
#include "ExportTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

const int kBandColumn = 1, kOutputColumn = 6;

struct MatchCase
{
    const char* pszWhat;
    const char* pszModel;           // as given to /export
    HostModel model;
    const char* pszBands;           // comma-joined; "" for all
    const char* pszName;            // "" for the saved choice
    const char* pszComment;
    bool bUnconvertible;            // a 2 m row at 5000 MHz, which the list window cannot convert
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.pszWhat;
}

class ExportMatchesCreate : public ExportTest, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(ExportMatchesCreate, FileHoldsWhatCreateStores)
{
    const MatchCase& c = GetParam();
    WriteExportList(m_folder.AddFile(TREKORA_LIST_FILE), [&](CJetRow& row) {
        if (c.bUnconvertible && row[kBandColumn] == std::string("2M") && row[kOutputColumn] == std::string("147.065"))
            row[kOutputColumn] = "5000.000";
        return true;
    });
    const std::wstring strOut = WideFromAnsi(m_folder.AddFile("exported.csv"));
    std::wstring strRest;
    for (const auto& option : { std::make_pair(L"/bands", c.pszBands), std::make_pair(L"/name", c.pszName),
                                std::make_pair(L"/comment", c.pszComment) })
        if (*option.second != '\0')
            strRest += std::wstring(option.first) + L" \"" + WideFromAnsi(option.second) + L"\" ";
    CHostProcess host(ExportArgs(WideFromAnsi(m_folder.Path()), c.pszModel, strOut, strRest));
    ASSERT_EQ(host.Wait(), 0u) << host.Error();

    const CRadioDoc::MemoryMap& memories = Created(m_folder.Path(), c.model, c.pszBands, c.pszName, c.pszComment);
    ASSERT_FALSE(memories.empty());
    ExpectFileHoldsMemories(strOut, memories);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ExportMatchesCreate,
    ::testing::Values(
        MatchCase{ "the handheld's capacity refuses rows", "handheld", kHandheld, "", "", "", false },
        MatchCase{ "the mobile by a part of its name", "MX-8", kMobile, "", "", "", false },
        // A row whose band holds the list separator belongs to each of its bands.
        MatchCase{ "the tri-band with two bands and both sources", "TM-3", kTriband, "2M,70CM", "City", "Sponsor",
                   false },
        MatchCase{ "one band, the name from the notes", "Mobile MX-8 (HF to UHF)", kMobile, "6M", "Repeater Notes", "",
                   false },
        MatchCase{ "a row the list window cannot convert", "MX-8", kMobile, "", "", "", true }));

struct GivenCase
{
    std::string list, model, bands, name, comment, exported;
};

std::vector<GivenCase> ReadGivenCases(const char* pszPath)
{
    std::vector<GivenCase> cases;
    std::ifstream file(pszPath);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        GivenCase c;
        for (std::string* pField : { &c.list, &c.model, &c.bands, &c.name, &c.comment, &c.exported })
            std::getline(fields, *pField, '|');
        cases.push_back(c);
    }
    return cases;
}

HostModel ModelNamed(const std::string& name)
{
    for (HostModel model : { kHandheld, kMobile, kTriband })
        if (name == GetRadioModel(model).pszName)
            return model;
    ADD_FAILURE() << "no model " << name;
    return kHandheld;
}

class ExportedFilesMatchCreate : public ExportTest
{
};

TEST_F(ExportedFilesMatchCreate, EachGivenFileHoldsWhatCreateStores)
{
    const char* pszCases = getenv("EXPORT_CASES");
    if (pszCases == nullptr)
        GTEST_SKIP() << "no EXPORT_CASES: no files of make csv to hold against Create";
    std::vector<GivenCase> cases = ReadGivenCases(pszCases);
    ASSERT_FALSE(cases.empty()) << pszCases;
    for (const GivenCase& c : cases) {
        SCOPED_TRACE(c.exported);
        // As for the export: no saved choices.
        m_settings.DeleteKey();
        Close();
        ASSERT_TRUE(::CopyFileA(c.list.c_str(), m_folder.AddFile(TREKORA_LIST_FILE).c_str(), FALSE)) << c.list;
        ExpectFileHoldsMemories(WideFromAnsi(c.exported), Created(m_folder.Path(), ModelNamed(c.model),
                                                                   c.bands == "*" ? "" : c.bands, c.name, c.comment));
    }
}

} // namespace

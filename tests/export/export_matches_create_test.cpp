// What make csv wrote, against what Create stores in the list window for the
// same choices, made here as the tests make them: the same list opened in
// the host, bands unchecked through the band list's item checks, the sources
// picked and closed up, the model chosen, Create, and the new document
// written as CSV. Run by csv_export_test.sh, which names in EXPORT_CASES a
// file of cases, one a line: list file|model|bands (comma-joined; "*" for
// all)|name source|comment source|the file make csv wrote.
#include "HostedList.h"
#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

struct ExportCase
{
    std::string list, model, bands, name, comment, exported;
};

std::vector<ExportCase> ReadCases()
{
    std::vector<ExportCase> cases;
    const char* pszPath = getenv("EXPORT_CASES");
    std::ifstream file(pszPath != nullptr ? pszPath : "");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        ExportCase c;
        for (std::string* pField : { &c.list, &c.model, &c.bands, &c.name, &c.comment, &c.exported })
            std::getline(fields, *pField, '|');
        cases.push_back(c);
    }
    return cases;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, ','))
        pieces.push_back(piece);
    return pieces;
}

class ExportMatchesCreate : public HostedListTest
{
protected:
    void KeepOnly(const std::string& bands)
    {
        std::vector<std::string> kept = Split(bands);
        CCheckComboBox& list = Bands();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString strBand;
            list.GetLBText(i, strBand);
            if (std::find(kept.begin(), kept.end(), std::string(strBand)) != kept.end())
                continue;
            list.SetItemData(i, 0);
            m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE), (LPARAM)list.m_hWnd);
        }
    }

    void PickSource(CComboBox& list, const std::string& caption)
    {
        int nItem = list.FindStringExact(-1, caption.c_str());
        ASSERT_NE(nItem, CB_ERR) << caption;
        list.SetCurSel(nItem);
        m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_CLOSEUP), (LPARAM)list.m_hWnd);
    }

    HostModel ModelNamed(const std::string& name)
    {
        for (HostModel model : { kHandheld, kMobile, kTriband })
            if (name == GetRadioModel(model).pszName)
                return model;
        ADD_FAILURE() << "no model " << name;
        return kHandheld;
    }
};

TEST_F(ExportMatchesCreate, EveryExportedFileHoldsWhatCreateStores)
{
    std::vector<ExportCase> cases = ReadCases();
    ASSERT_FALSE(cases.empty()) << "no cases in EXPORT_CASES";
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.exported);
        // As for the export: no saved choices.
        m_settings.DeleteKey();
        ASSERT_TRUE(::CopyFileA(c.list.c_str(), m_folder.AddFile("~result.mdb").c_str(), FALSE)) << c.list;
        ASSERT_NE(Open(), nullptr);
        if (c.bands != "*")
            KeepOnly(c.bands);
        if (!c.name.empty())
            PickSource(Combo(IDC_NAME_SOURCE), c.name);
        if (!c.comment.empty())
            PickSource(Combo(IDC_COMMENT_SOURCE), c.comment);
        HostModel model = ModelNamed(c.model);
        ChooseModule(model);
        CRadioDoc* pDoc = PressCreate(model);
        ASSERT_NE(pDoc, nullptr);
        std::string strCreated = m_folder.AddFile("created.csv");
        ASSERT_TRUE(pDoc->WriteCsv(strCreated.c_str()));
        EXPECT_EQ(ReadWholeFile(strCreated), ReadWholeFile(c.exported));
        Close();
    }
}

} // namespace

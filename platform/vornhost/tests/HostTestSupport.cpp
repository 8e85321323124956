/*
 * Runs the host application inside the test process, set up before the tests and closed after
 * them. NewRadioDocument, ViewOf and CloseDocument all work on that one shared application, while
 * MakeMemory fills a record without it.
 */
#include "HostTestSupport.h"

#include <commctrl.h>

CVornHostApp theApp;

namespace {

class CHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Does the MFC startup that WinMain would do. InitInstance reads its switches from the
        // process command line, so the empty string here does not affect them.
        ASSERT_TRUE(AfxWinInit(::GetModuleHandle(NULL), NULL, const_cast<LPTSTR>(""), SW_SHOW));
        ASSERT_TRUE(theApp.InitInstance());
        PumpMessages();
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd != NULL)
        {
            theApp.CloseAllDocuments(TRUE);
            theApp.m_pMainWnd->DestroyWindow();
            PumpMessages();
        }
    }
};

// Registered during static initialization, ahead of RUN_ALL_TESTS; googletest owns and deletes the
// environment.
const ::testing::Environment* const g_pHostEnvironment =
    ::testing::AddGlobalTestEnvironment(new CHostEnvironment);

} // namespace

CRadioDoc* NewRadioDocument(int nModel)
{
    CRadioTemplate* pTemplate = theApp.FindTemplate(GetRadioModel(nModel).pszName);
    if (pTemplate == NULL)
        return NULL;
    CRadioDoc* pDoc = static_cast<CRadioDoc*>(pTemplate->OpenDocumentFile(NULL, TRUE));
    PumpMessages();
    return pDoc;
}

CRadioView* ViewOf(CRadioDoc* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? static_cast<CRadioView*>(pDoc->GetNextView(pos)) : NULL;
}

void CloseDocument(CRadioDoc* pDoc)
{
    pDoc->SetModifiedFlag(FALSE);
    pDoc->OnCloseDocument();
    PumpMessages();
}

std::string ListText(HWND hWndList, int nItem, int nColumn)
{
    char szText[128] = "";
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = szText;
    // The size includes the terminator, so at most 127 characters come back.
    item.cchTextMax = sizeof(szText);
    ::SendMessage(hWndList, LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
    return szText;
}

StdMemory MakeMemory(const char* pszName, uint32_t nRx, uint8_t nDuplex, int32_t nOffset,
                     uint8_t nToneMode, int nToneIndex, int nDcsIndex, const char* pszComment)
{
    StdMemory memory;
    memset(&memory, 0, sizeof(memory));
    memory.Flags = STD_FLAG_VALID | (pszName[0] != '\0' ? STD_FLAG_NAMED : 0);
    memory.RxFrequency = nRx;
    memory.Offset = nOffset;
    memory.Duplex = nDuplex;
    // With nRx 146940000 and nOffset 600000, minus gives 146340000 and plus 147540000; any other
    // duplex transmits on nRx.
    memory.TxFrequency = nDuplex == STD_DUPLEX_MINUS ? nRx - nOffset
                       : nDuplex == STD_DUPLEX_PLUS ? nRx + nOffset : nRx;
    memory.Mode = nRx < STD_MODE_AM_BELOW ? 1 : 0;
    // A name that fills the field gets no terminating zero, and a longer one is cut; shorter ones
    // keep the zeros from memset.
    memcpy(memory.Name, pszName, strlen(pszName) < sizeof(memory.Name) ? strlen(pszName) : sizeof(memory.Name));
    memory.ToneMode = nToneMode;
    memory.ToneIndex = (uint8_t)nToneIndex;
    memory.SecondToneIndex = STD_DEFAULT_TONE_INDEX;
    memory.DcsIndex = (uint8_t)nDcsIndex;
    memory.Flags2 = STD_FLAGS2_DEFAULT;
    strncpy(memory.Comment, pszComment, STD_COMMENT_LENGTH);
    return memory;
}

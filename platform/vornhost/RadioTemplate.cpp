/*
 * Builds an MDI document template from a model index, which selects both the resource id and the
 * document strings.
 */
#include "RadioTemplate.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CRadioTemplate, CMultiDocTemplate)

CRadioTemplate::CRadioTemplate(int nModel, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                               CRuntimeClass* pViewClass)
    : CMultiDocTemplate(IDR_RADIO_FIRST + nModel, pDocClass, pFrameClass, pViewClass),
      m_nModel(nModel)
{
}

void CRadioTemplate::LoadTemplate()
{
    CMultiDocTemplate::LoadTemplate();
    // windowTitle, docName, fileNewName, filterName, filterExt
    const RadioModel& model = GetModel();
    // Set after the base call, so the model's strings replace any it loaded. The leading line
    // break leaves the window title empty; index 0 gives "Handheld" as the document name.
    m_strDocStrings.Format("\n%s\n%s\nCSV files (*.csv)\n.csv\n\n", model.pszDocName, model.pszName);
    // The main frame's accelerators serve the radio frames too.
    if (m_hMenuShared == NULL)
        m_hMenuShared = ::LoadMenu(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_RADIOTYPE), RT_MENU),
                                   MAKEINTRESOURCE(IDR_RADIOTYPE));
}

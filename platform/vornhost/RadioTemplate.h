// A document template for one radio model: its document strings come from
// the model, and all models share the radio frame's menu.
#pragma once

#include <afxwin.h>
#include "RadioModels.h"

class CRadioTemplate : public CMultiDocTemplate
{
    DECLARE_DYNAMIC(CRadioTemplate)
public:
    CRadioTemplate(int nModel, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                   CRuntimeClass* pViewClass);

    const RadioModel& GetModel() const { return GetRadioModel(m_nModel); }

    virtual void LoadTemplate();

protected:
    int m_nModel;
};

// A running host for the tests: the application object, its InitInstance
// (main frame and the radio model templates) and helpers to make records
// and radio documents.
#pragma once

#include <gtest/gtest.h>
#include <string.h>
#include <string>

#include "ListDriver.h"
#include "MainFrame.h"
#include "RadioDoc.h"
#include "RadioTemplate.h"
#include "RadioView.h"
#include "VornHostApp.h"

extern CVornHostApp theApp;

// A new document of the model (by index), and its view.
CRadioDoc* NewRadioDocument(int nModel);
CRadioView* ViewOf(CRadioDoc* pDoc);
void CloseDocument(CRadioDoc* pDoc);
// The text of a row's column in a radio view's list.
std::string ListText(HWND hWndList, int nItem, int nColumn);

StdMemory MakeMemory(const char* pszName, uint32_t nRx, uint8_t nDuplex, int32_t nOffset,
                     uint8_t nToneMode, int nToneIndex, int nDcsIndex, const char* pszComment);

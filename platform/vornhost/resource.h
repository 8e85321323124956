// Resource and command ids of the host application.
#pragma once

#include <afxres.h>

#define IDR_RADIOTYPE           129     // menu of radio document frames
#define IDR_PLUGIN_SHARED       130     // host menus shared with a plug-in's menu
#define IDR_RADIO_FIRST         200     // one document template per radio model, from here

#define ID_TREKORA_OPEN         32800   // File > Trekora List

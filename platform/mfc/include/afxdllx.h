// Included by the source file of an extension DLL that holds its DllMain.
#pragma once
#include "afxwin.h"

// Identity of the grid control: its CLSID, and the window class named by it.
#pragma once

#include <windows.h>

extern const CLSID CLSID_GridControl;

// "{7114683A-020D-4D16-80FD-6ACE384B66DF}"
const char* GridClassName();

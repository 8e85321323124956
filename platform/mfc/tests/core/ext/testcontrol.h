// The test control: its CLSID and the DISPIDs of its automation interface.
#pragma once

#define TESTCONTROL_CLASS "{8E0C6F2A-3B7D-4E21-9C55-1A2B3C4D5E6F}"
// {8E0C6F2A-3B7D-4E21-9C55-1A2B3C4D5E6F}
static const CLSID CLSID_TestControl = { 0x8e0c6f2a, 0x3b7d, 0x4e21, { 0x9c, 0x55, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f } };

enum TestControlDispid
{
    DISPID_TC_VALUE = 1,        // long property
    DISPID_TC_CAPTION = 2,      // string property
    DISPID_TC_WIDTH = 3,        // double property indexed by a long
    DISPID_TC_ADD = 4,          // long Add(long, long, long, long, BOOL bThousand)
    DISPID_TC_FAIL = 5,         // raises an error through EXCEPINFO
    DISPID_TC_FIREMOUSEUP = 6,  // BOOL FireMouseUp(long button, long shift, long x, long y)
    DISPID_TC_BUMP = 7,         // void Bump(): Value + 1
    DISPID_TC_FIRENAMED = 8,    // BOOL FireNamed(BSTR): fires event 77 with the string
};

#define TC_EVENT_NAMED 77
#define TC_ERROR_CODE 1001
#define TC_ERROR_TEXT "The control refused."
#define TC_ERROR_SOURCE "TestControl"

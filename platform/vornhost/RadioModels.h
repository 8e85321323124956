// The radio models ("modules") the host can program: name, capacity and the
// receive ranges that a memory channel may use.
#pragma once

#include <stdint.h>

#define RADIO_MAX_RANGES 4

struct FrequencyRange
{
    uint32_t nLow, nHigh;   // hertz, both inside the range
};

struct RadioModel
{
    const char* pszName;        // shown in File New and the plug-in's Modules list
    const char* pszDocName;     // base of new documents' titles
    int nCapacity;              // memories; -1 = no limit
    int nRanges;
    FrequencyRange ranges[RADIO_MAX_RANGES];

    bool AcceptsFrequency(uint32_t nHertz) const;
};

int GetRadioModelCount();
const RadioModel& GetRadioModel(int nIndex);

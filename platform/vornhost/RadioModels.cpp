/*
 * Keeps the fixed table of radio models, which callers reach by index and ask whether a frequency
 * fits.
 */
#include "RadioModels.h"

namespace {

// The order counts: a template adds the index to IDR_RADIO_FIRST, and a document without a
// template uses entry 0.
const RadioModel g_models[] = {
    { "Handheld HT-2 (2 m/70 cm)", "Handheld", 10, 2,
      { { 144000000, 148000000 }, { 420000000, 450000000 } } },
    { "Mobile MX-8 (HF to UHF)", "Mobile", -1, 3,
      { { 500000, 56000000 }, { 76000000, 200000000 }, { 400000000, 470000000 } } },
    { "Tri-band Mobile TM-3 (2 m/1.25 m/70 cm)", "Tri-band", 200, 3,
      { { 144000000, 148000000 }, { 222000000, 225000000 }, { 420000000, 450000000 } } },
};

} // namespace

bool RadioModel::AcceptsFrequency(uint32_t nHertz) const
{
    // For the first model 148000000 passes, while 148000001 lies between its ranges and is
    // refused.
    for (int i = 0; i < nRanges; ++i)
        if (nHertz >= ranges[i].nLow && nHertz <= ranges[i].nHigh)
            return true;
    return false;
}

int GetRadioModelCount()
{
    return (int)(sizeof(g_models) / sizeof(g_models[0]));
}

// nIndex must be from 0 to GetRadioModelCount() - 1.
const RadioModel& GetRadioModel(int nIndex)
{
    return g_models[nIndex];
}

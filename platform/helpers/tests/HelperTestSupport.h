// Creates a helper component the way the list view does: CoCreateInstance
// for IUnknown, OleRun, then the interface.
#pragma once

#include <gtest/gtest.h>
#include <ole2.h>
#include "HelperComponents.h"

template <class TPtr>
TPtr CreateHelper(REFCLSID clsid, REFIID iid)
{
    IUnknown* pUnknown = NULL;
    HRESULT hr = CoCreateInstance(clsid, NULL, HELPER_CLSCTX, IID_IUnknown, (void**)&pUnknown);
    if (FAILED(hr))
        throw _com_error(hr);
    OleRun(pUnknown);
    TPtr ptr;
    hr = pUnknown->QueryInterface(iid, (void**)&ptr);
    pUnknown->Release();
    if (FAILED(hr))
        throw _com_error(hr);
    return ptr;
}

class ComTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(CoInitialize(NULL)); }
    void TearDown() override { CoUninitialize(); }
};

// A test with the frequency component created as the list view creates it.
class FrequencyHelperTest : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        m_pFrequency = CreateHelper<IFrequencyHelperPtr>(__uuidof(FrequencyHelper), __uuidof(IFrequencyHelper));
    }
    void TearDown() override
    {
        m_pFrequency.Release();
        ComTest::TearDown();
    }
    IFrequencyHelperPtr m_pFrequency;
};

inline std::string Narrow(const _bstr_t& text)
{
    const char* psz = text;
    return psz != NULL ? psz : "";
}

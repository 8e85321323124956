// The host maker's helper components as the list view calls them: early
// bound through their interface tables. The raw_ methods are the table
// entries; the wrappers turn a failed HRESULT into a _com_error that carries
// the component's error information, and the ...Ptr smart pointers raise
// E_POINTER when called while empty.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <comdef.h>

class FrequencyHelper;
class SettingsHelper;
struct IFrequencyHelper;
struct ISettingsHelper;

__CRT_UUID_DECL(FrequencyHelper, 0x1d3f652a, 0x5da9, 0x4073, 0x8c, 0x6b, 0x49, 0x02, 0x95, 0x4f, 0x4e, 0xc2)
__CRT_UUID_DECL(SettingsHelper, 0x4a053b34, 0x4be1, 0x4f1b, 0xa7, 0xc5, 0x70, 0x82, 0x49, 0xf8, 0x43, 0x6b)
__CRT_UUID_DECL(IFrequencyHelper, 0x9654e198, 0x109a, 0x4af5, 0x90, 0x1d, 0x67, 0x38, 0x6b, 0x5e, 0x48, 0xf3)
__CRT_UUID_DECL(ISettingsHelper, 0x73744fff, 0xc4c7, 0x4e74, 0xaa, 0xf4, 0x46, 0x2a, 0xf5, 0x5a, 0xc1, 0x04)

// Class context used to create both components: in-process server and
// handler, or local server.
#define HELPER_CLSCTX   (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

struct ISettingsHelper : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE raw_GetSetting(BSTR bstrSection, BSTR bstrKey,
                                                     BSTR bstrDefault, BSTR* pbstrValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_SaveSetting(BSTR bstrSection, BSTR bstrKey,
                                                      BSTR bstrValue) = 0;

    // The last value saved under section and key, else the default.
    _bstr_t GetSetting(const _bstr_t& section, const _bstr_t& key, const _bstr_t& def);
    void SaveSetting(const _bstr_t& section, const _bstr_t& key, const _bstr_t& value);
};

struct IFrequencyHelper : public IDispatch
{
    // Band and step services of the host; the list view does not use them.
    virtual HRESULT STDMETHODCALLTYPE raw_GetBandName(long nFrequency, BSTR* pbstrName) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_IsAmateurFrequency(long nFrequency, VARIANT_BOOL* pbAmateur) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetBandLowerEdge(long nFrequency, long* pnLower) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetBandUpperEdge(long nFrequency, long* pnUpper) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetTuningStep(long nFrequency, long* pnStep) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_RoundToStep(long nFrequency, long nStep, long* pnRounded) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_FormatOffset(long nOffset, long nDecimals, long nSeparator,
                                                       BSTR* pbstrText) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_ParseOffset(BSTR bstrText, long* pnOffset) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetDefaultMode(long nFrequency, BSTR* pbstrMode) = 0;

    virtual HRESULT STDMETHODCALLTYPE raw_FormatFrequency(long nFrequency, long nDecimals, long nSeparator,
                                                          BSTR* pbstrText) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_ParseFrequency(BSTR bstrText, long* pnFrequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetStandardOffset(long nFrequency, long* pnOffset) = 0;

    // Frequencies are unsigned hertz, to 4294.967295 MHz, carried in a long
    // as their 32-bit pattern.
    // MHz text with nDecimals decimals and the separator character nSeparator.
    _bstr_t FormatFrequency(long nFrequency, long nDecimals, long nSeparator);
    // Hertz of a frequency written in a list; 0 when the text holds none.
    long ParseFrequency(const _bstr_t& text);
    // The usual repeater offset of the amateur band holding the frequency, else 0.
    long GetStandardOffset(long nFrequency);
};

_COM_SMARTPTR_TYPEDEF(ISettingsHelper, __uuidof(ISettingsHelper));
_COM_SMARTPTR_TYPEDEF(IFrequencyHelper, __uuidof(IFrequencyHelper));

inline void HelperCheck(HRESULT hr, IUnknown* pUnk, REFIID iid)
{
    if (FAILED(hr))
        _com_issue_errorex(hr, pUnk, iid);
}

inline _bstr_t ISettingsHelper::GetSetting(const _bstr_t& section, const _bstr_t& key, const _bstr_t& def)
{
    BSTR bstrValue = NULL;
    HelperCheck(raw_GetSetting(section, key, def, &bstrValue), this, __uuidof(ISettingsHelper));
    return _bstr_t(bstrValue, false);
}

inline void ISettingsHelper::SaveSetting(const _bstr_t& section, const _bstr_t& key, const _bstr_t& value)
{
    HelperCheck(raw_SaveSetting(section, key, value), this, __uuidof(ISettingsHelper));
}

inline _bstr_t IFrequencyHelper::FormatFrequency(long nFrequency, long nDecimals, long nSeparator)
{
    BSTR bstrText = NULL;
    HelperCheck(raw_FormatFrequency(nFrequency, nDecimals, nSeparator, &bstrText), this,
                __uuidof(IFrequencyHelper));
    return _bstr_t(bstrText, false);
}

inline long IFrequencyHelper::ParseFrequency(const _bstr_t& text)
{
    long nFrequency = 0;
    HelperCheck(raw_ParseFrequency(text, &nFrequency), this, __uuidof(IFrequencyHelper));
    return nFrequency;
}

inline long IFrequencyHelper::GetStandardOffset(long nFrequency)
{
    long nOffset = 0;
    HelperCheck(raw_GetStandardOffset(nFrequency, &nOffset), this, __uuidof(IFrequencyHelper));
    return nOffset;
}

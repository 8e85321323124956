// SettingsHelper: a user's choices, kept in the registry under
// HKCU\Software\Vorn\Settings\<section>, one text value per key.
#include "HelperObject.h"
#include "ListWindowFacts.h"

namespace {

// Reads and writes per-user text settings in the registry behind a COM interface. Both public
// methods validate the names first, then build the section's key path and open the key for that
// one call, so no handle or cached value outlives it. Reading falls back to the caller's default
// when nothing usable is stored, while other registry errors become failed HRESULTs with a
// message.
const WCHAR g_szSettingsRoot[] = L"" SETTINGS_ROOT_KEY "\\";
const WCHAR g_szSource[] = L"Vorn.SettingsHelper";

class CSettingsHelper : public CHelperObject<ISettingsHelper>
{
public:
    STDMETHODIMP GetSetting(BSTR bstrSection, BSTR bstrKey, BSTR bstrDefault, BSTR* pbstrValue) override
    {
        if (pbstrValue == NULL)
            return Fail(E_POINTER, g_szSource, L"GetSetting needs a place for its result.");
        *pbstrValue = NULL;
        // The result is already NULL here, so a caller that gets a failure has no string to free.
        HRESULT hr = CheckNames(bstrSection, bstrKey);
        if (FAILED(hr))
            return hr;

        HKEY hKey = NULL;
        LONG nResult = RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(bstrSection).c_str(), 0,
                                     KEY_QUERY_VALUE, &hKey);
        if (nResult == ERROR_SUCCESS)
        {
            nResult = ReadText(hKey, bstrKey, pbstrValue);
            RegCloseKey(hKey);
        }
        // A missing section, a missing key and a non-text value all arrive as this one code, so
        // the default is applied in one place.
        if (nResult == ERROR_FILE_NOT_FOUND)
            return CopyDefault(bstrDefault, pbstrValue);
        if (nResult != ERROR_SUCCESS)
            return Fail(HRESULT_FROM_WIN32(nResult), g_szSource, L"The setting could not be read from the registry.");
        return S_OK;
    }

    STDMETHODIMP SaveSetting(BSTR bstrSection, BSTR bstrKey, BSTR bstrValue) override
    {
        HRESULT hr = CheckNames(bstrSection, bstrKey);
        if (FAILED(hr))
            return hr;
        HKEY hKey = NULL;
        // Creates the section on its first save and opens it on later ones.
        LONG nResult = RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(bstrSection).c_str(), 0, NULL, 0,
                                       KEY_SET_VALUE, NULL, &hKey, NULL);
        if (nResult == ERROR_SUCCESS)
        {
            UINT nChars = SysStringLen(bstrValue);
            std::wstring value(bstrValue != NULL ? bstrValue : L"", nChars);
            // The size is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8. A
            // NULL value is stored as empty text, 2 bytes.
            nResult = RegSetValueExW(hKey, bstrKey, 0, REG_SZ, (const BYTE*)value.c_str(),
                                     (DWORD)((nChars + 1) * sizeof(WCHAR)));
            RegCloseKey(hKey);
        }
        if (nResult != ERROR_SUCCESS)
            return Fail(HRESULT_FROM_WIN32(nResult), g_szSource, L"The setting could not be saved in the registry.");
        return S_OK;
    }

private:
    // SysStringLen gives 0 for NULL as well as for empty, so later code can use both names without
    // a NULL check.
    HRESULT CheckNames(BSTR bstrSection, BSTR bstrKey)
    {
        if (SysStringLen(bstrSection) == 0)
            return Fail(E_INVALIDARG, g_szSource, L"A setting needs a section name.");
        if (SysStringLen(bstrKey) == 0)
            return Fail(E_INVALIDARG, g_szSource, L"A setting needs a key name.");
        return S_OK;
    }

    static std::wstring SectionKey(BSTR bstrSection)
    {
        return std::wstring(g_szSettingsRoot) + std::wstring(bstrSection, SysStringLen(bstrSection));
    }

    // Asks for type and size first, then fetches the data; on success the caller owns the string.
    static LONG ReadText(HKEY hKey, BSTR bstrKey, BSTR* pbstrValue)
    {
        DWORD dwType = 0, cbData = 0;
        LONG nResult = RegQueryValueExW(hKey, bstrKey, NULL, &dwType, NULL, &cbData);
        if (nResult != ERROR_SUCCESS)
            return nResult;
        if (dwType != REG_SZ && dwType != REG_EXPAND_SZ)
            return ERROR_FILE_NOT_FOUND;   // not a text setting: the default applies
        // Stored text may lack a terminator, so one extra zero character ends it: 8 bytes give 4 +
        // 1 characters.
        std::wstring buffer(cbData / sizeof(WCHAR) + 1, L'\0');
        nResult = RegQueryValueExW(hKey, bstrKey, NULL, NULL, (BYTE*)&buffer[0], &cbData);
        if (nResult != ERROR_SUCCESS)
            return nResult;
        *pbstrValue = SysAllocString(buffer.c_str());
        return *pbstrValue != NULL ? ERROR_SUCCESS : ERROR_OUTOFMEMORY;
    }

    // A NULL default comes back as an allocated empty string, not as NULL.
    static HRESULT CopyDefault(BSTR bstrDefault, BSTR* pbstrValue)
    {
        *pbstrValue = SysAllocStringLen(bstrDefault, SysStringLen(bstrDefault));
        return *pbstrValue != NULL ? S_OK : E_OUTOFMEMORY;
    }
};

} // namespace

HRESULT CreateSettingsHelper(REFIID iid, void** ppv)
{
    return CreateHelperObject<CSettingsHelper>(iid, ppv);
}

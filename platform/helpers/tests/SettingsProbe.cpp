// settings_probe save <section> <key> <value>: saves a setting and exits 0.
// settings_probe expect <section> <key> <value>: exits 0 when the setting
// read in this new process is the value (default "<none>").
#include <ole2.h>
#include <string.h>
#include "HelperComponents.h"

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    int nExit = 1;
    CoInitialize(NULL);
    try
    {
        ISettingsHelperPtr pSettings;
        HRESULT hr = CoCreateInstance(__uuidof(SettingsHelper), NULL, HELPER_CLSCTX,
                                      __uuidof(ISettingsHelper), (void**)&pSettings);
        if (SUCCEEDED(hr))
        {
            if (strcmp(argv[1], "save") == 0)
            {
                pSettings->SaveSetting(argv[2], argv[3], argv[4]);
                nExit = 0;
            }
            else if (strcmp(argv[1], "expect") == 0)
                nExit = strcmp((const char*)pSettings->GetSetting(argv[2], argv[3], "<none>"), argv[4]) == 0 ? 0 : 1;
        }
    }
    catch (const _com_error&)
    {
        nExit = 3;
    }
    CoUninitialize();
    return nExit;
}

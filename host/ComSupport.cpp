// Run-time support of the COM wrapper classes (_bstr_t and the helper
// interfaces' wrappers) that the compiler's headers declare but leave out:
// string conversion in the ANSI code page and raising _com_error with the
// component's error information.
#include <comdef.h>

// Raises the error with the component's error information when the
// component says it keeps some for this interface.
void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* pUnk, REFIID riid)
{
    IErrorInfo* pErrorInfo = NULL;
    ISupportErrorInfo* pSupport = NULL;
    if (pUnk != NULL && SUCCEEDED(pUnk->QueryInterface(IID_ISupportErrorInfo, (void**)&pSupport)))
    {
        if (pSupport->InterfaceSupportsErrorInfo(riid) == S_OK && GetErrorInfo(0, &pErrorInfo) != S_OK)
            pErrorInfo = NULL;
        pSupport->Release();
    }
    _com_raise_error(hr, pErrorInfo);
}

namespace _com_util {

BSTR WINAPI ConvertStringToBSTR(const char* pSrc)
{
    if (pSrc == NULL)
        return NULL;
    int nChars = MultiByteToWideChar(CP_ACP, 0, pSrc, -1, NULL, 0);
    BSTR bstr = SysAllocStringLen(NULL, nChars > 0 ? nChars - 1 : 0);
    if (bstr == NULL)
        _com_issue_error(E_OUTOFMEMORY);
    if (nChars > 0)
        MultiByteToWideChar(CP_ACP, 0, pSrc, -1, bstr, nChars);
    return bstr;
}

char* WINAPI ConvertBSTRToString(BSTR pSrc)
{
    if (pSrc == NULL)
        return NULL;
    int nLength = (int)SysStringLen(pSrc);
    int nBytes = WideCharToMultiByte(CP_ACP, 0, pSrc, nLength, NULL, 0, NULL, NULL);
    char* psz = new char[nBytes + 1];
    WideCharToMultiByte(CP_ACP, 0, pSrc, nLength, psz, nBytes, NULL, NULL);
    psz[nBytes] = '\0';
    return psz;
}

} // namespace _com_util

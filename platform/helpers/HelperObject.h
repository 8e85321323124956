// Shared plumbing of the helper components: reference counting, IDispatch
// through the type library built into this DLL, error information, and the
// module's object and lock counts.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <new>
#include <string>
#include "helpers_i.h"

// Set by DllMain at process attach; GetHelperTypeInfo uses it to find the DLL's own path, from
// which the type library is loaded.
extern HINSTANCE g_hHelperInstance;
extern LONG g_nHelperObjects;   // live objects and locks keep the DLL loaded

// Type information of one interface, loaded once from this DLL's type library.
HRESULT GetHelperTypeInfo(REFIID iid, ITypeInfo** ppTypeInfo);

// Leaves error information for the caller and returns hr.
HRESULT ReportHelperError(HRESULT hr, REFIID iid, LPCWSTR pszSource, LPCWSTR pszDescription);

// A derived class adds just the methods of TInterface, which must be a dual interface because
// IDispatch is answered with its pointer. Both bases descend from IUnknown, and the one set of
// overrides here serves both, so a reference taken through either pointer counts on the same
// object.
template <class TInterface>
class CHelperObject : public TInterface, public ISupportErrorInfo
{
public:
    // The count starts at one, so the creator already owns a reference and has to release it. The
    // module count goes up with it, which makes DllCanUnloadNow answer S_FALSE while the object
    // lives.
    CHelperObject() : m_nRefs(1) { InterlockedIncrement(&g_nHelperObjects); }
    // Virtual because Release deletes through this base class, and the derived part must be
    // destroyed too.
    virtual ~CHelperObject() { InterlockedDecrement(&g_nHelperObjects); }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        // IUnknown is always answered with the TInterface pointer, since COM compares IUnknown
        // pointers to tell whether two interfaces belong to one object. A cast straight to
        // IUnknown would be ambiguous with two bases.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(TInterface))
            *ppv = static_cast<TInterface*>(this);
        else if (iid == IID_ISupportErrorInfo)
            *ppv = static_cast<ISupportErrorInfo*>(this);
        else
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_nRefs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because m_nRefs is gone once the object has deleted
        // itself.
        LONG nRefs = InterlockedDecrement(&m_nRefs);
        if (nRefs == 0)
            delete this;
        return nRefs;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* pnCount) override
    {
        if (pnCount == NULL)
            return E_POINTER;
        *pnCount = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT nIndex, LCID, ITypeInfo** ppTypeInfo) override
    {
        if (ppTypeInfo == NULL)
            return E_POINTER;
        *ppTypeInfo = NULL;
        // Index 0 is the one valid index, in step with the count of 1 from GetTypeInfoCount.
        if (nIndex != 0)
            return DISP_E_BADINDEX;
        return GetHelperTypeInfo(__uuidof(TInterface), ppTypeInfo);
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* pNames, UINT nNames, LCID, DISPID* pIds) override
    {
        ITypeInfo* pTypeInfo = NULL;
        HRESULT hr = GetHelperTypeInfo(__uuidof(TInterface), &pTypeInfo);
        if (SUCCEEDED(hr))
        {
            hr = DispGetIDsOfNames(pTypeInfo, pNames, nNames, pIds);
            pTypeInfo->Release();
        }
        return hr;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams,
                        VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* pnArgErr) override
    {
        ITypeInfo* pTypeInfo = NULL;
        HRESULT hr = GetHelperTypeInfo(__uuidof(TInterface), &pTypeInfo);
        if (SUCCEEDED(hr))
        {
            // DispInvoke calls through the function table that the type information describes, so
            // it must get the TInterface pointer and not one to another base.
            hr = DispInvoke(static_cast<TInterface*>(this), pTypeInfo, id, wFlags, pParams,
                            pResult, pExcepInfo, pnArgErr);
            pTypeInfo->Release();
        }
        return hr;
    }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override
    {
        // S_FALSE is a success code: it says that error information is not offered for that
        // interface.
        return iid == __uuidof(TInterface) ? S_OK : S_FALSE;
    }

protected:
    HRESULT Fail(HRESULT hr, LPCWSTR pszSource, LPCWSTR pszDescription)
    {
        return ReportHelperError(hr, __uuidof(TInterface), pszSource, pszDescription);
    }

private:
    LONG m_nRefs;
};

// Creates the object of one class for the class factory.
typedef HRESULT (*HelperCreateFunc)(REFIID iid, void** ppv);
HRESULT CreateSettingsHelper(REFIID iid, void** ppv);
HRESULT CreateFrequencyHelper(REFIID iid, void** ppv);

template <class T>
HRESULT CreateHelperObject(REFIID iid, void** ppv)
{
    T* pObject = new (std::nothrow) T;
    if (pObject == NULL)
        return E_OUTOFMEMORY;
    // On success the count goes from 1 to 2 here and back to 1 below, leaving the caller's
    // reference. If the interface is refused, QueryInterface has set *ppv to NULL and the Release
    // takes the count from 1 to 0, which deletes the object.
    HRESULT hr = pObject->QueryInterface(iid, ppv);
    pObject->Release();
    return hr;
}

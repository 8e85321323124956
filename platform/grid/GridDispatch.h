// The grid's default automation interface: one IDispatch whose members are
// the grid operations, each a property get, a property put or a method with
// fixed argument types (coerced with VariantChangeType as callers expect).
#pragma once

#include "GridModel.h"

#include <oleauto.h>

class CGridDispatch : public IDispatch {
public:
    CGridDispatch();

    CGridModel& GetModel() { return m_model; }

    // Objects alive in this server, for DllCanUnloadNow.
    static LONG GetObjectCount() { return s_nObjects; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                               DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                        DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                        UINT* puArgErr) override;

private:
    virtual ~CGridDispatch();

    LONG m_nRefs = 1;
    CGridModel m_model;
    static LONG s_nObjects;
};

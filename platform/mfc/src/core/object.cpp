// Objects, runtime classes and their registration by module.
#include "afximpl.h"
#include <vector>

namespace {

// The module is worked out once, at registration, so a lookup only compares handles.
struct ClassRecord
{
    CRuntimeClass* pClass;
    HMODULE hModule;
};

// Process-wide, as modules are; reached through a function so that the
// static initialisers of any module can use it.
struct ClassRegistry
{
    CRITICAL_SECTION lock;
    std::vector<ClassRecord> records;
    ClassRegistry() { InitializeCriticalSection(&lock); }
};

ClassRegistry& Registry()
{
    static ClassRegistry* pRegistry = new ClassRegistry;   // outlives every module's statics
    return *pRegistry;
}

class RegistryLock
{
public:
    RegistryLock() { EnterCriticalSection(&Registry().lock); }
    ~RegistryLock() { LeaveCriticalSection(&Registry().lock); }
};

HMODULE ModuleOfAddress(const void* p)
{
    HMODULE hModule = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)p, &hModule);
    return hModule;
}

// The caller must hold RegistryLock. If one module registers a name twice, the earlier record
// wins.
CRuntimeClass* FindInModule(HMODULE hModule, LPCSTR lpszClassName)
{
    for (const ClassRecord& record : Registry().records) {
        if (record.hModule == hModule && lstrcmpA(record.pClass->m_lpszClassName, lpszClassName) == 0)
            return record.pClass;
    }
    return NULL;
}

} // namespace

void AfxRegisterClass(CRuntimeClass* pClass)
{
    RegistryLock lock;
    // The class object is static data of the module that declares it, so its address tells the
    // module.
    Registry().records.push_back(ClassRecord{ pClass, ModuleOfAddress(pClass) });
}

void AfxUnregisterClass(CRuntimeClass* pClass)
{
    RegistryLock lock;
    std::vector<ClassRecord>& records = Registry().records;
    for (size_t i = 0; i < records.size(); i++) {
        if (records[i].pClass == pClass) {
            // erase keeps the order of the other records, on which AfxFirstClassOfModule and
            // FindInModule depend.
            records.erase(records.begin() + i);
            return;
        }
    }
}

CRuntimeClass* AfxFirstClassOfModule(HMODULE hModule)
{
    RegistryLock lock;
    for (const ClassRecord& record : Registry().records) {
        if (record.hModule == hModule)
            return record.pClass;
    }
    return NULL;
}

// A static object of this type registers its class while the module is being initialised; its
// destructor removes the record again, so that no pointer into an unloaded module stays behind.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass)
{
    AfxRegisterClass(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    AfxUnregisterClass(m_pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    // A class without a creation function, such as CObject, gives NULL.
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Compares addresses, not names, and begins with this class, so a class counts as derived from
    // itself. The walk ends after CObject, whose _GetBaseClass gives NULL.
    for (const CRuntimeClass* pClass = this; pClass != NULL;
         pClass = pClass->m_pfnGetBaseClass ? (*pClass->m_pfnGetBaseClass)() : NULL) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    HMODULE modules[256];
    // The chain lock is taken and released inside this call, before the registry lock, so the two
    // are not held together here.
    int nModules = AfxGetChainModules(modules, 256);
    RegistryLock lock;
    // Module order decides between equal names: the application's class wins over an extension
    // library's, whichever was registered first.
    for (int i = 0; i < nModules; i++) {
        if (CRuntimeClass* pClass = FindInModule(modules[i], lpszClassName))
            return pClass;
    }
    return NULL;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != NULL ? pClass->CreateObject() : NULL;
}

// CObject

const CRuntimeClass CObject::classCObject = { "CObject", (int)sizeof(CObject), 0xFFFF, NULL,
                                               &CObject::_GetBaseClass, NULL };
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

CRuntimeClass* PASCAL CObject::_GetBaseClass()
{
    return NULL;
}

CObject::CObject()
{
}

CObject::~CObject()
{
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::AssertValid() const
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    // GetRuntimeClass is virtual, so the test starts from the object's actual class.
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

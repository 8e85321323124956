// Core classes of the MFC layer: objects and run-time classes, strings,
// collections, time, file status and exceptions.
//
// Not done (no caller needs it):
// - Serialization: no CArchive, DECLARE_SERIAL or Serialize; run-time
//   classes carry no schema.
// - Diagnostics: no CDumpContext or Dump, and DEBUG_NEW is plain new, so a
//   _DEBUG run reports no leaks at its end. ASSERT, VERIFY, ASSERT_VALID
//   and TRACE are MFC's.
// - CFile is GetStatus alone: no opening, reading or writing of files.
// - Collections: CByteArray, CStringArray, CPtrList and CMapPtrToPtr only;
//   none of the template collections (CArray, CList, CMap) or the others.
// - Text is ANSI in the process's code page; no UNICODE build.
#pragma once

#ifndef _WINDOWS_
#include <windows.h>
#endif
#include <oleauto.h>
#include <stdarg.h>
#include <stdlib.h>
#include <new>
#include <string.h>
#include <time.h>
#include <tchar.h>

// mfc42.dll exports its classes; every other module imports them.
#ifdef _AFX_BUILDING_MFC
#define AFX_MFC_CLASS __declspec(dllexport)
#else
#define AFX_MFC_CLASS __declspec(dllimport)
#endif
#define AFX_MFC_API AFX_MFC_CLASS
#define AFX_MFC_DATA AFX_MFC_CLASS
#define AFX_CORE_DATA AFX_MFC_DATA
#define AFX_DATA AFX_MFC_DATA
#define AFXAPI
#define AFX_CDECL __cdecl
#ifndef PASCAL
#define PASCAL
#endif

// An extension DLL (built with _AFXEXT) exports its classes; the modules
// that use it import them.
#ifdef _AFXEXT
#define AFX_EXT_CLASS __declspec(dllexport)
#else
#define AFX_EXT_CLASS __declspec(dllimport)
#endif
#define AFX_EXT_API AFX_EXT_CLASS
#define AFX_EXT_DATA AFX_EXT_CLASS

#define afx_msg
#define AFX_MSG_CALL

// As MFC defines them. With _DEBUG a failed assertion asks whether to stop
// (Abort), debug (Retry) or go on (Ignore), and TRACE formats its text for
// the debugger (OutputDebugString). Without it, ASSERT's expression is not
// evaluated (VERIFY's still is), and TRACE does nothing: its arguments are
// checked by the compiler but not evaluated.
#undef ASSERT
#ifdef _DEBUG
#define ASSERT(f) \
    do { if (!(f) && AfxAssertFailedLine(__FILE__, __LINE__)) AfxDebugBreak(); } while (0)
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(p) AfxAssertValidObject(p, __FILE__, __LINE__)
#define TRACE ::AfxTrace
#define TRACE0(sz) ::AfxTrace(_T("%s"), _T(sz))
#define TRACE1(sz, p1) ::AfxTrace(_T(sz), p1)
#define TRACE2(sz, p1, p2) ::AfxTrace(_T(sz), p1, p2)
#define TRACE3(sz, p1, p2, p3) ::AfxTrace(_T(sz), p1, p2, p3)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define TRACE 1 ? (void)0 : ::AfxTrace
#define TRACE0(sz) ((void)0)
#define TRACE1(sz, p1) ((void)0)
#define TRACE2(sz, p1, p2) ((void)0)
#define TRACE3(sz, p1, p2, p3) ((void)0)
#endif
#define AfxDebugBreak() ::DebugBreak()
#define DEBUG_NEW new
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))
#define AFX_INLINE inline

class CObject;
class CString;
struct CRuntimeClass;

// An opaque type: code outside the collections can hold a position and pass it back, but cannot
// read through it. NULL means there is no position.
typedef struct __POSITION {} *POSITION;
// Marks an iteration that has not reached its first element. It must differ from NULL, which ends
// an iteration.
#define BEFORE_START_POSITION ((POSITION)-1L)

/////////////////////////////////////////////////////////////////////////////
// Run-time classes

struct AFX_MFC_CLASS CRuntimeClass
{
    // The fields are filled by position in _IMPLEMENT_RUNTIMECLASS, so their order there and here
    // must agree, and the struct must stay an aggregate without constructors.
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                          // 0xFFFF when not serializable
    CObject* (PASCAL* m_pfnCreateObject)();  // NULL when not creatable
    // A function and not a pointer to the base's record, since the address of data imported from
    // another DLL is not a compile-time constant.
    CRuntimeClass* (PASCAL* m_pfnGetBaseClass)();
    // Left NULL by the implementation macro.
    CRuntimeClass* m_pNextClass;

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Finds a class by name in the application, every extension module
    // on the library chain and this library, in that order.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
};

// Registers a run-time class with the module that holds it, for the lookup
// by name; the registration ends when that module unloads.
struct AFX_MFC_CLASS AFX_CLASSINIT
{
    // Runs while the module's static objects are constructed, so lookup by name should not be
    // relied on from other static constructors.
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
    ~AFX_CLASSINIT();
    CRuntimeClass* m_pClass;
};

// RUNTIME_CLASS(CFile) becomes the address of CFile::classCFile. The cast drops const because the
// lookup functions and GetRuntimeClass deal in non-const pointers.
#define RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))

// The expansion ends in a public section, so members declared after it are public unless another
// access label follows.
#define DECLARE_DYNAMIC(class_name) \
protected: \
    static CRuntimeClass* PASCAL _GetBaseClass(); \
public: \
    static const CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const;

// Adds the static CreateObject whose address IMPLEMENT_DYNCREATE stores in the run-time class; the
// two macros must be used as a pair.
#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

// Belongs in exactly one source file per class, as it defines the static record. The static
// AFX_CLASSINIT at its end enters the class in the registry of the module that contains that file.
#define _IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass* PASCAL class_name::_GetBaseClass() \
        { return RUNTIME_CLASS(base_class_name); } \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class class_name), wSchema, pfnNew, \
        &class_name::_GetBaseClass, NULL }; \
    CRuntimeClass* class_name::GetRuntimeClass() const \
        { return RUNTIME_CLASS(class_name); } \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// Passes NULL as the creation function, which marks the class as not creatable by name.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    _IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

// Needs a default constructor, because the object is made with a plain new class_name. The caller
// gets a heap object.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    _IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

/////////////////////////////////////////////////////////////////////////////
// CObject

class AFX_MFC_CLASS CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Virtual, so an object may be deleted through a CObject pointer.
    virtual ~CObject();
    virtual void AssertValid() const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;
protected:
    // Protected, so a CObject exists only as the base of another class.
    CObject();
    static CRuntimeClass* PASCAL _GetBaseClass();
private:
    // With copying deleted here, a derived class cannot be copied unless it defines its own copy
    // operations.
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;
};

/////////////////////////////////////////////////////////////////////////////
// Exceptions. MFC throws pointers to heap objects; the catcher calls
// Delete(), which frees the object when it was allocated for the throw.

class AFX_MFC_CLASS CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    virtual ~CException();

    void Delete();
    // Writes into the caller's buffer lpszError, whose size is nMaxError; pnHelpContext is
    // optional.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

class AFX_MFC_CLASS CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException();
    explicit CSimpleException(BOOL bAutoDelete);
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
protected:
    virtual LPCTSTR GetMessageText() const;
};

class AFX_MFC_CLASS CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
protected:
    virtual LPCTSTR GetMessageText() const;
};

class AFX_MFC_CLASS CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);
protected:
    virtual LPCTSTR GetMessageText() const;
};

class AFX_MFC_CLASS CResourceException : public CSimpleException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    explicit CResourceException(BOOL bAutoDelete);
protected:
    virtual LPCTSTR GetMessageText() const;
};

// TRUE when the user chose to debug (Retry); Abort ends the process.
AFX_MFC_API BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
// Asserts that pOb is not NULL, then lets the object check itself.
AFX_MFC_API void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);

// Must not return: CArrayStore::Reallocate goes on to use its new block right after the check that
// calls this.
AFX_MFC_API void AFXAPI AfxThrowMemoryException();
AFX_MFC_API void AFXAPI AfxThrowNotSupportedException();
AFX_MFC_API void AFXAPI AfxThrowResourceException();

// The exception that a CATCH block takes is deleted when the block ends,
// as MFC's macros do, unless THROW_LAST passes it on.
struct AFX_EXCEPTION_LINK
{
    AFX_EXCEPTION_LINK() : m_pException(NULL) {}
    // Runs when the block ends in any way, including a return or a new exception thrown from
    // inside the handler.
    ~AFX_EXCEPTION_LINK() { if (m_pException != NULL) m_pException->Delete(); }
    CException* m_pException;
private:
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    void operator=(const AFX_EXCEPTION_LINK&) = delete;
};

// The link is declared outside the try so that it outlives the handler. This opens two scopes, and
// END_CATCH closes both, so each TRY needs its END_CATCH.
#define TRY { AFX_EXCEPTION_LINK _afxExceptionLink; try {
// The leading brace closes the try block or the handler before it. Handlers are tried in order, so
// a derived exception class has to be caught before its base; CATCH_ALL goes last.
#define CATCH(class_name, e) } catch (class_name* e) { _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH } }
#define END_CATCH_ALL } }
#define THROW(e) throw (e)
// Clearing the link first keeps its destructor from deleting the exception that is on its way out.
// Passing on the caught e with THROW instead would leave the link set, and the next handler would
// receive a deleted object.
#define THROW_LAST() (_afxExceptionLink.m_pException = NULL, throw)

/////////////////////////////////////////////////////////////////////////////
// CString: reference-counted ANSI string; the object is one pointer to the
// characters, so a CString can be used wherever an LPCTSTR is expected.

struct CStringData
{
    // The header sits directly in front of the characters in one block, so the object itself needs
    // only one pointer.
    long nRefs;         // -1 for the shared empty string
    int nDataLength;
    int nAllocLength;
    // this + 1 is the first byte after the header, where the text begins.
    char* data() { return (char*)(this + 1); }
};

class AFX_MFC_CLASS CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(char ch, int nRepeat = 1);
    CString(LPCSTR lpsz);               // MAKEINTRESOURCE(id) loads string id
    CString(LPCSTR lpch, int nLength);
    CString(LPCWSTR lpsz);
    CString(const unsigned char* psz);
    ~CString();

    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();
    char GetAt(int nIndex) const { ASSERT(nIndex >= 0 && nIndex < GetLength()); return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCTSTR() const { return m_pchData; }

    const CString& operator=(const CString& stringSrc);
    const CString& operator=(char ch);
    const CString& operator=(LPCSTR lpsz);
    const CString& operator=(LPCWSTR lpsz);
    const CString& operator=(const unsigned char* psz);

    const CString& operator+=(const CString& string);
    const CString& operator+=(char ch);
    const CString& operator+=(LPCTSTR lpsz);

    friend AFX_MFC_API CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend AFX_MFC_API CString AFXAPI operator+(const CString& string, char ch);
    friend AFX_MFC_API CString AFXAPI operator+(char ch, const CString& string);
    friend AFX_MFC_API CString AFXAPI operator+(const CString& string, LPCTSTR lpsz);
    friend AFX_MFC_API CString AFXAPI operator+(LPCTSTR lpsz, const CString& string);

    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCTSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCTSTR lpszTargets);

    int Replace(char chOld, char chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    // A CString argument arrives as its text, as MFC's one-pointer CString
    // does when it goes through "...".
    template<class... Args>
    void Format(LPCTSTR lpszFormat, const Args&... args)
        { FormatArgs(lpszFormat, FormatArg(args)...); }
    // The format text comes from the string table. Arguments are converted by FormatArg exactly as
    // in the overload above.
    template<class... Args>
    void Format(UINT nFormatID, const Args&... args)
        { CString strFormat; strFormat.LoadString(nFormatID); FormatArgs(strFormat, FormatArg(args)...); }
    void FormatV(LPCTSTR lpszFormat, va_list argList);

    // Loads string nID from the first module of the resource chain that
    // holds it: the application, then each extension module.
    BOOL LoadString(UINT nID);

    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    // Gives direct access to the characters. The stored length does not follow what is written
    // there, so ReleaseBuffer has to be called before GetLength and other members are used again.
    LPTSTR GetBuffer(int nMinBufLength);
    // The default of -1 means that the caller gives no length and the text is measured up to its
    // terminating null.
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPTSTR LockBuffer();
    void UnlockBuffer();

private:
    // Points at the first character and not at the header, which is what lets a CString stand
    // where an LPCTSTR is expected.
    LPTSTR m_pchData;

    // As a non-template, this overload is preferred for a CString, which thus becomes a plain
    // pointer before it reaches the variable arguments.
    static LPCTSTR FormatArg(const CString& str) { return str.m_pchData; }
    // Everything else passes through unchanged; a string literal arrives as a reference to an
    // array and decays to a pointer in the call.
    template<class T>
    static const T& FormatArg(const T& arg) { return arg; }
    // Needs the C calling convention, because only the caller knows how many arguments were
    // pushed. The types must match the format, as nothing checks them.
    void AFX_CDECL FormatArgs(LPCTSTR lpszFormat, ...);

    // Steps back one header from the text: with a 12-byte header and characters at address 112,
    // the header is at 100.
    CStringData* GetData() const { return ((CStringData*)m_pchData) - 1; }
    void Init();
    void AllocBuffer(int nLen);
    void AssignCopy(int nSrcLen, LPCTSTR lpszSrcData);
    void ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void Release();
    static void PASCAL Release(CStringData* pData);
    static CString PASCAL Concat(int nLen1, LPCTSTR p1, int nLen2, LPCTSTR p2);
};

// The comparisons rest on Compare. The overloads for LPCTSTR avoid building a temporary CString
// for a literal.
inline bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
inline bool operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
inline bool operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
inline bool operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
inline bool operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
inline bool operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
inline bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
inline bool operator<(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) < 0; }
// With the plain pointer on the left, the CString on the right does the comparing, so the test is
// turned round: s1 < s2 is asked as s2.Compare(s1) > 0.
inline bool operator<(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
inline bool operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
inline bool operator>(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) > 0; }
inline bool operator>(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
inline bool operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
inline bool operator<=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) <= 0; }
inline bool operator<=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
inline bool operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
inline bool operator>=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) >= 0; }
inline bool operator>=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

/////////////////////////////////////////////////////////////////////////////
// Arrays

// The storage and operations of the typed arrays below: elements of TYPE,
// handed in as ARG_TYPE, constructed in place. Not an MFC class itself; each
// array keeps its own name and run-time class.
template<class TYPE, class ARG_TYPE>
class CArrayStore : public CObject
{
public:
    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    // Gives -1 for an empty array, so a loop that runs while i <= GetUpperBound() does nothing.
    int GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // The default nGrowBy of -1 keeps the present growth step.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    TYPE GetAt(int nIndex) const { ASSERT(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { ElementAt(nIndex) = newElement; }
    TYPE& ElementAt(int nIndex) { ASSERT(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void SetAtGrow(int nIndex, ARG_TYPE newElement) { StoreAtGrow(nIndex, newElement); }
    // Returns the index of the new element, which is the size before the call.
    int Add(ARG_TYPE newElement) { return StoreAtGrow(m_nSize, newElement); }
    int Append(const CArrayStore& src);
    void Copy(const CArrayStore& src);
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    // Protected, so the store is usable only as a base. It allocates nothing until the first
    // element arrives.
    CArrayStore() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArrayStore() { SetSize(0); }

    // The element comes by value: the argument it was made from may live in
    // this array, and growing moves the array. Returns nIndex.
    int StoreAtGrow(int nIndex, TYPE element);

    // Raw memory from malloc in which only the first m_nSize slots hold constructed objects. The
    // slots from there to m_nMaxSize are unconstructed and must not be assigned to or destroyed.
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    // Elements added per growth; 0 or less lets GrownCapacity work out a step from the size.
    int m_nGrowBy;

private:
    int GrownCapacity(int nNewSize) const;
    void Reallocate(int nNewMax);
};

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;
    // Size 0 also gives the storage back, so RemoveAll and the destructor need nothing beyond this
    // branch.
    if (nNewSize <= 0) {
        for (int i = 0; i < m_nSize; i++)
            m_pData[i].~TYPE();
        free(m_pData);
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    // Capacity grows only here, and it does not shrink when the new size is smaller.
    if (nNewSize > m_nMaxSize)
        Reallocate(GrownCapacity(nNewSize));
    // Each new slot is constructed in place; TYPE() with parentheses also sets plain types to
    // zero, so new bytes in a CByteArray are 0.
    for (int i = m_nSize; i < nNewSize; i++)
        new (&m_pData[i]) TYPE();
    for (int i = nNewSize; i < m_nSize; i++)
        m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::FreeExtra()
{
    // Size 0 is left out because malloc(0) may return NULL, which Reallocate would take for lack
    // of memory.
    if (m_nSize != m_nMaxSize && m_nSize > 0)
        Reallocate(m_nSize);
}

template<class TYPE, class ARG_TYPE>
int CArrayStore<TYPE, ARG_TYPE>::StoreAtGrow(int nIndex, TYPE element)
{
    // An index past the end fills the gap with default elements: storing at 5 in an array of 2
    // gives size 6, with slots 2 to 4 default. A negative index is not caught.
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = element;
    return nIndex;
}

template<class TYPE, class ARG_TYPE>
int CArrayStore<TYPE, ARG_TYPE>::Append(const CArrayStore& src)
{
    int nOldSize = m_nSize;
    // Both sizes are read before SetSize. Appending an array of 3 to itself keeps nSrc at 3 and
    // copies slots 0 to 2 into 3 to 5; reading src.m_nSize afterwards would give 6.
    int nSrc = src.m_nSize;     // src may be this array
    SetSize(nOldSize + nSrc);
    for (int i = 0; i < nSrc; i++)
        m_pData[nOldSize + i] = src.m_pData[i];
    // This is the index at which the appended elements begin.
    return nOldSize;
}

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::Copy(const CArrayStore& src)
{
    if (this == &src)
        return;
    // Resizing first gives each target slot a constructed object, so plain assignment is enough
    // below. An empty source also frees this array's storage.
    SetSize(src.m_nSize);
    for (int i = 0; i < src.m_nSize; i++)
        m_pData[i] = src.m_pData[i];
}

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nCount <= 0 || nIndex < 0)
        return;
    TYPE element(newElement);   // newElement may live in the array
    int nOldSize = m_nSize;
    // An index past the end widens the array up to it: inserting one element at 5 in an array of 3
    // gives size 6, with slots 3 and 4 default.
    SetSize((nIndex >= nOldSize ? nIndex : nOldSize) + nCount);
    // Moving from the top down reads each element before its slot is overwritten. Inserting 2 at
    // index 1 of 3 elements moves slot 2 to 4 and then slot 1 to 3.
    for (int i = m_nSize - 1; i >= nIndex + nCount; i--)
        m_pData[i] = m_pData[i - nCount];
    for (int i = nIndex; i < nIndex + nCount; i++)
        m_pData[i] = element;
}

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    // A range that reaches past the end is refused as a whole and not cut to fit, without any sign
    // to the caller.
    if (nIndex < 0 || nCount <= 0 || nIndex + nCount > m_nSize)
        return;
    // Closes the gap by assignment from the bottom up: removing 2 at index 1 of 5 moves slot 3 to
    // 1 and 4 to 2, and then slots 3 and 4 are destroyed.
    for (int i = nIndex; i + nCount < m_nSize; i++)
        m_pData[i] = m_pData[i + nCount];
    for (int i = m_nSize - nCount; i < m_nSize; i++)
        m_pData[i].~TYPE();
    // The capacity stays as it was, even when the last element goes; SetSize(0) is what frees the
    // storage.
    m_nSize -= nCount;
}

template<class TYPE, class ARG_TYPE>
int CArrayStore<TYPE, ARG_TYPE>::GrownCapacity(int nNewSize) const
{
    int nGrow = m_nGrowBy;
    if (nGrow <= 0) {
        // The automatic step is an eighth of the size, held between 4 and 1024. An empty array
        // goes to 4 on the first Add and to 8 on the fifth; a full array of 100 grows by 12 to
        // 112.
        nGrow = m_nSize / 8;
        nGrow = (nGrow < 4) ? 4 : ((nGrow > 1024) ? 1024 : nGrow);
    }
    int nNewMax = m_nMaxSize + nGrow;
    // A large request wins over the step, so SetSize(50) on an empty array allocates exactly 50.
    return nNewSize > nNewMax ? nNewSize : nNewMax;
}

template<class TYPE, class ARG_TYPE>
void CArrayStore<TYPE, ARG_TYPE>::Reallocate(int nNewMax)
{
    // nNewMax must be at least m_nSize, since all present elements are copied across.
    TYPE* pNewData = (TYPE*)malloc(nNewMax * sizeof(TYPE));
    // Throwing before the old block is touched leaves the array with its elements intact.
    if (pNewData == NULL)
        AfxThrowMemoryException();
    for (int i = 0; i < m_nSize; i++) {
        // Elements are copy-constructed because the new memory is raw, and each original is
        // destroyed at once, so pointers and references into the old block become invalid.
        new (&pNewData[i]) TYPE(m_pData[i]);
        m_pData[i].~TYPE();
    }
    free(m_pData);
    m_pData = pNewData;
    m_nMaxSize = nNewMax;
}

class AFX_MFC_CLASS CByteArray : public CArrayStore<BYTE, BYTE>
{
    DECLARE_DYNAMIC(CByteArray)
};

class AFX_MFC_CLASS CStringArray : public CArrayStore<CString, LPCTSTR>
{
    DECLARE_DYNAMIC(CStringArray)
public:
    using CArrayStore<CString, LPCTSTR>::Add;
    // The using line above is needed because this overload would otherwise hide the inherited Add
    // for LPCTSTR. The string is handed on as a CString, without a detour through a bare pointer.
    int Add(const CString& newElement) { return StoreAtGrow(m_nSize, newElement); }
};

/////////////////////////////////////////////////////////////////////////////
// Lists and maps

struct CPlex;

class AFX_MFC_CLASS CPtrList : public CObject
{
    DECLARE_DYNAMIC(CPtrList)
protected:
    // A POSITION in this list is the address of such a node, as the casts below show.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList();

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    void*& GetHead() { ASSERT(m_pNodeHead != NULL); return m_pNodeHead->data; }
    void* GetHead() const { ASSERT(m_pNodeHead != NULL); return m_pNodeHead->data; }
    void*& GetTail() { ASSERT(m_pNodeTail != NULL); return m_pNodeTail->data; }
    void* GetTail() const { ASSERT(m_pNodeTail != NULL); return m_pNodeTail->data; }

    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* newElement);
    POSITION AddTail(void* newElement);
    void AddHead(CPtrList* pNewList);
    void AddTail(CPtrList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    void*& GetNext(POSITION& rPosition);
    void* GetNext(POSITION& rPosition) const;
    void*& GetPrev(POSITION& rPosition);
    void* GetPrev(POSITION& rPosition) const;
    void*& GetAt(POSITION position) { ASSERT(position != NULL); return ((CNode*)position)->data; }
    void* GetAt(POSITION position) const { ASSERT(position != NULL); return ((CNode*)position)->data; }
    void SetAt(POSITION pos, void* newElement) { GetAt(pos) = newElement; }
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, void* newElement);
    POSITION InsertAfter(POSITION position, void* newElement);
    POSITION Find(void* searchValue, POSITION startAfter = NULL) const;
    POSITION FindIndex(int nIndex) const;

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);
};

class AFX_MFC_CLASS CMapPtrToPtr : public CObject
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
protected:
    // One key and its value, with a link to the next entry.
    struct CAssoc
    {
        CAssoc* pNext;
        void* key;
        void* value;
    };
public:
    explicit CMapPtrToPtr(int nBlockSize = 10);
    ~CMapPtrToPtr();

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Reports through its result whether the key is present, so a stored NULL can be told from a
    // missing key.
    BOOL Lookup(void* key, void*& rValue) const;
    void*& operator[](void* key);
    // Writes through the reference from operator[], which therefore has to make an entry for a key
    // that is not there yet. Use Lookup for a query that must not add one.
    void SetAt(void* key, void* newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(void* key);
    void RemoveAll();

    // An empty map gives NULL, so a loop that runs while the position is not NULL never starts.
    // Otherwise the marker leaves it to GetNextAssoc to find the first entry.
    POSITION GetStartPosition() const { return (m_nCount == 0) ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

protected:
    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    // Also hands back nHash, so a caller that goes on to insert need not compute it again.
    CAssoc* GetAssocAt(void* key, UINT& nHash) const;
    UINT HashKey(void* key) const;
};

/////////////////////////////////////////////////////////////////////////////
// Time

class AFX_MFC_CLASS CTimeSpan
{
public:
    CTimeSpan() : m_timeSpan(0) {}
    CTimeSpan(time_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // The getters each give the whole span in one unit and drop the remainder: 90061 seconds are 1
    // day, 25 total hours or 1501 total minutes.
    LONG GetDays() const { return (LONG)(m_timeSpan / (24 * 3600)); }
    LONG GetTotalHours() const { return (LONG)(m_timeSpan / 3600); }
    LONG GetTotalMinutes() const { return (LONG)(m_timeSpan / 60); }
    LONG GetTotalSeconds() const { return (LONG)m_timeSpan; }
    time_t GetTimeSpan() const { return m_timeSpan; }

    bool operator==(CTimeSpan t) const { return m_timeSpan == t.m_timeSpan; }
    bool operator!=(CTimeSpan t) const { return m_timeSpan != t.m_timeSpan; }
    bool operator<(CTimeSpan t) const { return m_timeSpan < t.m_timeSpan; }
    bool operator>(CTimeSpan t) const { return m_timeSpan > t.m_timeSpan; }
private:
    time_t m_timeSpan;
};

class AFX_MFC_CLASS CTime
{
public:
    static CTime PASCAL GetCurrentTime();

    // A default CTime holds 0, the start of time_t counting, and not the current time.
    CTime() : m_time(0) {}
    CTime(time_t time) : m_time(time) {}
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& sysTime, int nDST = -1);
    CTime(const FILETIME& fileTime, int nDST = -1);

    const CTime& operator=(time_t t) { m_time = t; return *this; }

    time_t GetTime() const { return m_time; }
    BOOL GetAsSystemTime(SYSTEMTIME& timeDest) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    CString Format(LPCTSTR pFormat) const;

    // Two times differ by a span, while a time moved by a span is again a time; the result types
    // keep the two apart.
    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan timeSpan) const { return CTime(m_time - timeSpan.GetTimeSpan()); }
    CTime operator+(CTimeSpan timeSpan) const { return CTime(m_time + timeSpan.GetTimeSpan()); }

    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }
private:
    // Fills the structure that the caller supplies.
    struct tm* GetLocalTm(struct tm* ptm) const;
    time_t m_time;
};

/////////////////////////////////////////////////////////////////////////////
// Files: the status of a file by name

struct CFileStatus
{
    CTime m_ctime;          // creation
    CTime m_mtime;          // last modification
    CTime m_atime;          // last access
    LONG m_size;            // bytes
    // Bits of CFile::Attribute combined in one byte.
    BYTE m_attribute;       // CFile::Attribute values
    BYTE _m_padding;
    TCHAR m_szFullName[_MAX_PATH];
};

class AFX_MFC_CLASS CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum Attribute {
        // The values are single bits and can be combined: 0x21 is a read-only file with the
        // archive bit. As normal is 0, it has to be tested by equality and not with &.
        normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04,
        volume = 0x08, directory = 0x10, archive = 0x20
    };

    // Fills rStatus for the file named lpszFileName; FALSE when it does not exist.
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
};

/////////////////////////////////////////////////////////////////////////////
// Global helpers

AFX_MFC_API HINSTANCE AFXAPI AfxGetInstanceHandle();
AFX_MFC_API HINSTANCE AFXAPI AfxGetResourceHandle();
// Changes state that outlasts the call, so a caller that needs it only for a while should save
// AfxGetResourceHandle() first and restore it afterwards.
AFX_MFC_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
// The first module of the resource chain (application, then the extension
// modules) that holds the resource; the application's when none does.
AFX_MFC_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
AFX_MFC_API LPCTSTR AFXAPI AfxGetAppName();
AFX_MFC_API BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep = '\n');
// Formats like printf and hands the text to the debugger; the TRACE macros
// of _DEBUG code call it.
AFX_MFC_API void AFX_CDECL AfxTrace(LPCTSTR lpszFormat, ...);

#include "afxres.h"

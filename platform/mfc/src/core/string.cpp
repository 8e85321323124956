// CString: reference-counted ANSI strings with copy on write.
#include "afximpl.h"
#include <stdio.h>
#include <stdlib.h>
#include <mbstring.h>
#include <new>

namespace {

// The shared empty string: a header with nRefs -1 and one zero character.
struct EmptyString
{
    // The terminator has to follow the header directly, where data() looks for the characters.
    CStringData data;
    char chNil;
};
// The negative count keeps Release from freeing this static object, and the zero capacity makes
// writers of non-empty text allocate a block of their own first.
EmptyString g_empty = { { -1, 0, 0 }, 0 };

LPTSTR EmptyChars()
{
    return g_empty.data.data();
}

// Treats NULL as an empty string, which is how the assignments and concatenations accept null
// pointers.
int SafeStrlen(LPCTSTR lpsz)
{
    return lpsz != NULL ? lstrlenA(lpsz) : 0;
}

// A pointer whose value fits in 16 bits is taken as a string resource number, as made by
// MAKEINTRESOURCE.
BOOL IsResourceId(LPCSTR lpsz)
{
    return lpsz != NULL && IS_INTRESOURCE(lpsz);
}

} // namespace

// Overwrites the pointer without releasing what it held, so it suits just new strings and those
// already released.
void CString::Init()
{
    m_pchData = EmptyChars();
}

CString::CString()
{
    Init();
}

// Shares the source's block by raising its count. A negative count marks a locked buffer or the
// shared empty string, neither of which may be counted, so there the characters are copied.
CString::CString(const CString& stringSrc)
{
    if (stringSrc.GetData()->nRefs >= 0) {
        m_pchData = stringSrc.m_pchData;
        InterlockedIncrement(&GetData()->nRefs);
    } else {
        Init();
        *this = stringSrc.m_pchData;
    }
}

// A repeat count below one gives an empty string.
CString::CString(char ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1) {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

// Accepts text, NULL for an empty string, or a resource number in place of a pointer, which is
// loaded through LoadString.
CString::CString(LPCSTR lpsz)
{
    Init();
    // This test has to come before the length is taken, since a resource number cannot be read as
    // an address.
    if (IsResourceId(lpsz)) {
        LoadString(LOWORD((DWORD_PTR)lpsz));
        return;
    }
    int nLen = SafeStrlen(lpsz);
    if (nLen != 0) {
        AllocBuffer(nLen);
        memcpy(m_pchData, lpsz, nLen);
    }
}

CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (nLength > 0) {
        AllocBuffer(nLength);
        memcpy(m_pchData, lpch, nLength);
    }
}

CString::CString(LPCWSTR lpsz)
{
    Init();
    *this = lpsz;
}

CString::CString(const unsigned char* psz)
{
    Init();
    *this = (LPCSTR)psz;
}

CString::~CString()
{
    Release();
}

// Points the string at a new, unshared block with the length and terminator set but the characters
// still unfilled. It does not release the old block; the caller does that first or works on a
// fresh string.
void CString::AllocBuffer(int nLen)
{
    if (nLen == 0) {
        Init();
        return;
    }
    // One byte more than nLen holds the terminator, which the capacity in nAllocLength leaves out.
    CStringData* pData = (CStringData*)malloc(sizeof(CStringData) + nLen + 1);
    if (pData == NULL)
        AfxThrowMemoryException();
    pData->nRefs = 1;
    pData->data()[nLen] = '\0';
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    m_pchData = pData->data();
}

// Blocks with a negative count are neither counted down nor freed. For the others, the holder that
// brings the count to zero frees the block.
void PASCAL CString::Release(CStringData* pData)
{
    if (pData->nRefs >= 0 && InterlockedDecrement(&pData->nRefs) <= 0)
        free(pData);
}

// Gives up this string's reference and falls back to the shared empty string, so the object stays
// usable.
void CString::Release()
{
    if (GetData() != &g_empty.data) {
        Release(GetData());
        Init();
    }
}

void CString::Empty()
{
    Release();
}

// Gives the string its own copy of a shared block before characters are changed in place; without
// it the change would show in each string sharing the block.
void CString::CopyBeforeWrite()
{
    if (GetData()->nRefs > 1) {
        CStringData* pData = GetData();
        Release();
        AllocBuffer(pData->nDataLength);
        memcpy(m_pchData, pData->data(), pData->nDataLength + 1);
    }
}

// Makes room for nLen characters in an unshared block. The old text may be lost, so this is for
// callers that overwrite the whole string.
void CString::AllocBeforeWrite(int nLen)
{
    if (GetData()->nRefs > 1 || nLen > GetData()->nAllocLength) {
        Release();
        AllocBuffer(nLen);
    }
}

// Copies characters in, reusing the present block when it is unshared and large enough; the
// capacity then stays as it was.
void CString::AssignCopy(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen == 0) {
        Release();
        return;
    }
    // The source may lie inside this string's own buffer.
    CString copy(lpszSrcData, nSrcLen);
    AllocBeforeWrite(nSrcLen);
    memcpy(m_pchData, copy.m_pchData, nSrcLen);
    GetData()->nDataLength = nSrcLen;
    m_pchData[nSrcLen] = '\0';
}

// Normally shares the source's block. If either side is locked, or the source is the shared empty
// string, AssignCopy copies the characters instead, so a locked buffer is not shared.
const CString& CString::operator=(const CString& stringSrc)
{
    if (m_pchData != stringSrc.m_pchData) {
        if ((GetData()->nRefs < 0 && GetData() != &g_empty.data) || stringSrc.GetData()->nRefs < 0) {
            AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
        } else {
            // The old reference is dropped before the new one is counted; the test above has made
            // sure that the two blocks differ.
            Release();
            m_pchData = stringSrc.m_pchData;
            if (GetData() != &g_empty.data)
                InterlockedIncrement(&GetData()->nRefs);
        }
    }
    return *this;
}

const CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(SafeStrlen(lpsz), lpsz);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz)
{
    return *this = (LPCSTR)psz;
}

const CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

// Converts to the ANSI code page in two calls, the first to measure and the second to write. The
// length passed leaves out the terminator, which AllocBuffer has already placed.
const CString& CString::operator=(LPCWSTR lpsz)
{
    int nSrc = lpsz != NULL ? lstrlenW(lpsz) : 0;
    if (nSrc == 0) {
        Release();
        return *this;
    }
    int nLen = ::WideCharToMultiByte(CP_ACP, 0, lpsz, nSrc, NULL, 0, NULL, NULL);
    CString result;
    result.AllocBuffer(nLen);
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, nSrc, result.m_pchData, nLen, NULL, NULL);
    return *this = result;
}

// Shared by the operators below; it allocates once for the exact total length.
CString PASCAL CString::Concat(int nLen1, LPCTSTR p1, int nLen2, LPCTSTR p2)
{
    CString result;
    int nNewLen = nLen1 + nLen2;
    if (nNewLen != 0) {
        result.AllocBuffer(nNewLen);
        memcpy(result.m_pchData, p1, nLen1);
        memcpy(result.m_pchData + nLen1, p2, nLen2);
    }
    return result;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    return CString::Concat(string1.GetLength(), string1, string2.GetLength(), string2);
}

CString AFXAPI operator+(const CString& string, LPCTSTR lpsz)
{
    return CString::Concat(string.GetLength(), string, SafeStrlen(lpsz), lpsz);
}

CString AFXAPI operator+(LPCTSTR lpsz, const CString& string)
{
    return CString::Concat(SafeStrlen(lpsz), lpsz, string.GetLength(), string);
}

CString AFXAPI operator+(const CString& string, char ch)
{
    return CString::Concat(string.GetLength(), string, 1, &ch);
}

CString AFXAPI operator+(char ch, const CString& string)
{
    return CString::Concat(1, &ch, string.GetLength(), string);
}

// Appends in place when the block is unshared and has room, otherwise builds a new one. The old
// block stays until the assignment, so the source may lie inside this string.
void CString::ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen == 0)
        return;
    const int nOldLen = GetData()->nDataLength, nNewLen = nOldLen + nSrcLen;
    if (GetData()->nRefs > 1 || nNewLen > GetData()->nAllocLength) {
        // A string that outgrows its own buffer gets twice the room, so that
        // a long text built by repeated appends costs linear time, not
        // quadratic (a clipboard text of many thousand rows).
        const int nDoubled = 2 * GetData()->nAllocLength;
        // With capacity 10 and length 10, appending 3 gives a block of 20, while appending 15
        // needs 25 and gets exactly that. A shared block is copied at the exact new length.
        const int nRoom = GetData()->nRefs > 1 || nNewLen > nDoubled ? nNewLen : nDoubled;
        CString result;
        result.AllocBuffer(nRoom);
        memcpy(result.m_pchData, m_pchData, nOldLen);
        memcpy(result.m_pchData + nOldLen, lpszSrcData, nSrcLen);
        result.GetData()->nDataLength = nNewLen;
        result.m_pchData[nNewLen] = '\0';
        *this = result;
    } else {
        memcpy(m_pchData + GetData()->nDataLength, lpszSrcData, nSrcLen);
        GetData()->nDataLength += nSrcLen;
        m_pchData[GetData()->nDataLength] = '\0';
    }
}

const CString& CString::operator+=(LPCTSTR lpsz)
{
    ConcatInPlace(SafeStrlen(lpsz), lpsz);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CString& CString::operator+=(const CString& string)
{
    // The extra reference also keeps the characters in place while the string is appended to
    // itself.
    CString keep(string);   // string may be *this
    ConcatInPlace(keep.GetLength(), keep.m_pchData);
    return *this;
}

// The index must be below the length, so the terminator cannot be replaced here. Copying first
// keeps other holders of the block unchanged.
void CString::SetAt(int nIndex, char ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// NULL compares like an empty string, here and in the three methods below.
int CString::Compare(LPCTSTR lpsz) const
{
    return strcmp(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    return _stricmp(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::Collate(LPCTSTR lpsz) const
{
    return strcoll(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::CollateNoCase(LPCTSTR lpsz) const
{
    return _stricoll(m_pchData, lpsz != NULL ? lpsz : "");
}

// A start past the end gives a negative count, which the other overload turns into zero.
CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength() - nFirst);
}

// Brings start and count into range instead of failing. For a string of length 5, Mid(3, 10) takes
// the last 2 characters and Mid(7, 1) is empty.
CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > GetLength())
        nFirst = GetLength();
    if (nFirst + nCount > GetLength())
        nCount = GetLength() - nFirst;
    // The whole string is asked for, so the copy constructor can share the block.
    if (nFirst == 0 && nCount == GetLength())
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

// The count is limited first, so that the start cannot become negative: Right(2) of 5 characters
// is Mid(3, 2).
CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > GetLength())
        nCount = GetLength();
    return Mid(GetLength() - nCount, nCount);
}

// Keeps the leading run of characters found in the set; SpanExcluding keeps the run before the
// first such character.
CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    return Left((int)strspn(m_pchData, lpszCharSet));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    return Left((int)strcspn(m_pchData, lpszCharSet));
}

// Works on the buffer itself, hence the private copy first.
void CString::MakeUpper()
{
    CopyBeforeWrite();
    ::CharUpperBuffA(m_pchData, GetLength());
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    ::CharLowerBuffA(m_pchData, GetLength());
}

void CString::MakeReverse()
{
    CopyBeforeWrite();
    _strrev(m_pchData);
}

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
BOOL IsTrimSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

} // namespace

// Looks for the new end before writing, so a shared block is not copied when there is nothing to
// trim. The capacity is unchanged.
void CString::TrimRight()
{
    int nLen = GetLength();
    while (nLen > 0 && IsTrimSpace(m_pchData[nLen - 1]))
        nLen--;
    if (nLen != GetLength()) {
        CopyBeforeWrite();
        m_pchData[nLen] = '\0';
        GetData()->nDataLength = nLen;
    }
}

void CString::TrimRight(char chTarget)
{
    char set[2] = { chTarget, '\0' };
    TrimRight(set);
}

// Each character of lpszTargets counts on its own; their order does not matter.
void CString::TrimRight(LPCTSTR lpszTargets)
{
    int nLen = GetLength();
    while (nLen > 0 && strchr(lpszTargets, m_pchData[nLen - 1]) != NULL)
        nLen--;
    if (nLen != GetLength()) {
        CopyBeforeWrite();
        m_pchData[nLen] = '\0';
        GetData()->nDataLength = nLen;
    }
}

// Removing the front means moving the text, so the rest is taken as a new string by Mid.
void CString::TrimLeft()
{
    int nFirst = 0;
    while (nFirst < GetLength() && IsTrimSpace(m_pchData[nFirst]))
        nFirst++;
    if (nFirst != 0)
        *this = Mid(nFirst);
}

void CString::TrimLeft(char chTarget)
{
    char set[2] = { chTarget, '\0' };
    TrimLeft(set);
}

void CString::TrimLeft(LPCTSTR lpszTargets)
{
    int nFirst = 0;
    while (nFirst < GetLength() && strchr(lpszTargets, m_pchData[nFirst]) != NULL)
        nFirst++;
    if (nFirst != 0)
        *this = Mid(nFirst);
}

// Returns the number of characters replaced.
int CString::Replace(char chOld, char chNew)
{
    int nCount = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < GetLength(); i++) {
        if (m_pchData[i] == chOld) {
            // The block is copied at the first hit, so a string without chOld stays shared. The
            // loop reads m_pchData anew each time and so goes on in the copy.
            if (nCount++ == 0)
                CopyBeforeWrite();
            m_pchData[i] = chNew;
        }
    }
    return nCount;
}

// Builds the result separately while searching the unchanged original, so inserted text is not
// searched again. Matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
// A null lpszNew deletes the matches.
int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    int nOldLen = SafeStrlen(lpszOld);
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrlen(lpszNew);
    CString result;
    int nCount = 0;
    LPCTSTR pStart = m_pchData;
    LPCTSTR pEnd = m_pchData + GetLength();
    while (pStart < pEnd) {
        LPCTSTR pFound = strstr(pStart, lpszOld);
        if (pFound == NULL)
            break;
        result.ConcatInPlace((int)(pFound - pStart), pStart);
        result.ConcatInPlace(nNewLen, lpszNew);
        pStart = pFound + nOldLen;
        nCount++;
    }
    if (nCount != 0) {
        // Adds the text behind the last match; without a match the string is left alone.
        result.ConcatInPlace((int)(pEnd - pStart), pStart);
        *this = result;
    }
    return nCount;
}

// Moves the kept characters towards the front in one pass. nKept cannot overtake i, so no unread
// character is overwritten. Removing 'a' from "banana" leaves "bnn" and returns 3.
int CString::Remove(char chRemove)
{
    CopyBeforeWrite();
    int nKept = 0;
    for (int i = 0; i < GetLength(); i++) {
        if (m_pchData[i] != chRemove)
            m_pchData[nKept++] = m_pchData[i];
    }
    int nRemoved = GetLength() - nKept;
    if (nRemoved != 0) {
        m_pchData[nKept] = '\0';
        GetData()->nDataLength = nKept;
    }
    return nRemoved;
}

// The index is limited to the range from 0 to the length, so a large one appends. Returns the new
// length; a null pstr inserts nothing.
int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > GetLength())
        nIndex = GetLength();
    *this = Left(nIndex) + pstr + Mid(nIndex);
    return GetLength();
}

int CString::Insert(int nIndex, char ch)
{
    char sz[2] = { ch, '\0' };
    return Insert(nIndex, sz);
}

// Returns the length that remains. Delete(4, 10) on "abcdef" is cut to 2 characters and leaves
// "abcd", so the result is 4.
int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < GetLength()) {
        if (nIndex + nCount > GetLength())
            nCount = GetLength() - nIndex;
        *this = Left(nIndex) + Mid(nIndex + nCount);
    }
    return GetLength();
}

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    LPCTSTR p = strchr(m_pchData + nStart, ch);
    // strchr also finds the terminator, so a search for the zero character is answered with -1.
    // The index counts from the start of the string, not from nStart.
    return (p == NULL || ch == '\0') ? -1 : (int)(p - m_pchData);
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    // Unlike the search for a character, nStart may equal the length here; an empty lpszSub is
    // then found at that position.
    if (nStart < 0 || nStart > GetLength() || lpszSub == NULL)
        return -1;
    LPCTSTR p = strstr(m_pchData + nStart, lpszSub);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::ReverseFind(char ch) const
{
    LPCTSTR p = strrchr(m_pchData, ch);
    return (p == NULL || ch == '\0') ? -1 : (int)(p - m_pchData);
}

// Returns the index of the first character that is in the set, or -1.
int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    LPCTSTR p = strpbrk(m_pchData, lpszCharSet);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

// Measures the output first, then formats into a block of that size. An error or an empty output
// leaves the string empty. The text is built in a separate string, so the arguments may point into
// this one.
void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    va_list args;
    // Each formatting call uses up its va_list, so both passes work on their own copy and argList
    // stays untouched.
    va_copy(args, argList);
    int nLen = _vscprintf(lpszFormat, args);
    va_end(args);
    if (nLen <= 0) {
        Empty();
        return;
    }
    CString result;
    result.AllocBuffer(nLen);
    va_copy(args, argList);
    _vsnprintf(result.m_pchData, nLen + 1, lpszFormat, args);
    va_end(args);
    *this = result;
}

void AFX_CDECL CString::FormatArgs(LPCTSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    FormatV(lpszFormat, argList);
    va_end(argList);
}

// On failure the string is emptied and does not keep its old text.
BOOL CString::LoadString(UINT nID)
{
    HINSTANCE hInst = AfxFindStringResourceHandle(nID);
    if (hInst == NULL || !AfxLoadStringFrom(hInst, nID, *this)) {
        Empty();
        return FALSE;
    }
    return TRUE;
}

// The caller owns the BSTR and frees it with SysFreeString. An empty string gives a BSTR of length
// zero, not NULL.
BSTR CString::AllocSysString() const
{
    int nLen = ::MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), NULL, 0);
    BSTR bstr = ::SysAllocStringLen(NULL, nLen);
    if (bstr == NULL)
        AfxThrowMemoryException();
    ::MultiByteToWideChar(CP_ACP, 0, m_pchData, GetLength(), bstr, nLen);
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    // Allocated before the old BSTR is freed, so an exception leaves *pbstr as it was. The
    // returned value is the same BSTR as *pbstr, not a second one to free.
    BSTR bstrNew = AllocSysString();
    ::SysFreeString(*pbstr);
    *pbstr = bstrNew;
    return bstrNew;
}

// Returns a writable, unshared buffer with room for at least nMinBufLength characters and the
// terminator, keeping the present text. The recorded length does not follow what the caller
// writes, so ReleaseBuffer must be called afterwards. The shared empty string is replaced even for
// a request of 0, because it must not be written to.
LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    if (GetData()->nRefs > 1 || nMinBufLength > GetData()->nAllocLength || GetData() == &g_empty.data) {
        CStringData* pOldData = GetData();
        int nOldLen = pOldData->nDataLength;
        // The new block must at least hold the old text, which is copied into it below.
        if (nMinBufLength < nOldLen)
            nMinBufLength = nOldLen;
        CStringData* pData = (CStringData*)malloc(sizeof(CStringData) + nMinBufLength + 1);
        if (pData == NULL)
            AfxThrowMemoryException();
        pData->nRefs = 1;
        pData->nAllocLength = nMinBufLength;
        pData->nDataLength = nOldLen;
        memcpy(pData->data(), pOldData->data(), nOldLen + 1);
        Release(pOldData);
        m_pchData = pData->data();
    }
    return m_pchData;
}

// Sets the length after direct writing; -1 means up to the first zero character. The search stops
// at the capacity, so a buffer filled without a terminator gets its full capacity as length.
void CString::ReleaseBuffer(int nNewLength)
{
    if (GetData() == &g_empty.data)
        return;
    if (GetData()->nRefs < 0)
        GetData()->nRefs = 1;   // an unlocked buffer
    if (nNewLength == -1)
        nNewLength = (int)strnlen(m_pchData, GetData()->nAllocLength);
    ASSERT(nNewLength <= GetData()->nAllocLength);
    if (nNewLength > GetData()->nAllocLength)
        nNewLength = GetData()->nAllocLength;
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

// Sets the length at once, so ReleaseBuffer is not needed to record it. Characters beyond the old
// text are not initialised.
LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    GetBuffer(nNewLength);
    if (GetData() != &g_empty.data) {
        GetData()->nDataLength = nNewLength;
        m_pchData[nNewLength] = '\0';
    }
    return m_pchData;
}

// The copy is allocated at the exact length, and assigning it lets go of the larger block.
void CString::FreeExtra()
{
    if (GetData()->nDataLength != GetData()->nAllocLength) {
        CString copy(m_pchData, GetLength());
        *this = copy;
    }
}

// GetBuffer first makes the block private; the negative count then makes later copies duplicate
// the characters instead of sharing them, until UnlockBuffer restores the count to 1.
LPTSTR CString::LockBuffer()
{
    LPTSTR lpsz = GetBuffer(0);
    if (GetData() != &g_empty.data)
        GetData()->nRefs = -1;
    return lpsz;
}

void CString::UnlockBuffer()
{
    if (GetData() != &g_empty.data)
        GetData()->nRefs = 1;
}

// Fields count from zero, and an empty field is still a field. In "a;b;;d" with ';', index 2 gives
// an empty string and TRUE, while index 4 finds no fourth separator and gives FALSE.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep)
{
    rString.Empty();
    if (lpszFullString == NULL)
        return FALSE;
    while (iSubString--) {
        lpszFullString = strchr(lpszFullString, chSep);
        if (lpszFullString == NULL)
            return FALSE;
        lpszFullString++;
    }
    LPCTSTR lpchEnd = strchr(lpszFullString, chSep);
    int nLen = lpchEnd == NULL ? lstrlenA(lpszFullString) : (int)(lpchEnd - lpszFullString);
    rString = CString(lpszFullString, nLen);
    return TRUE;
}

// Formats the whole message first, so its length is not bound to a fixed buffer.
void AFX_CDECL AfxTrace(LPCTSTR lpszFormat, ...)
{
    CString str;
    va_list argList;
    va_start(argList, lpszFormat);
    str.FormatV(lpszFormat, argList);
    va_end(argList);
    ::OutputDebugStringA(str);
}

// Strings, collections, times, file status and exceptions.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CStringTest, CopiesShareUntilWritten)
{
    CString a("alpha");
    CString b = a;
    // The casts compare buffer addresses. Comparing the CString objects would only compare their
    // text.
    EXPECT_EQ((LPCTSTR)a, (LPCTSTR)b) << "copies share the buffer";
    // Writing gives b a buffer of its own first, so a keeps its lower case letter.
    b.SetAt(0, 'A');
    EXPECT_STREQ("alpha", a);
    EXPECT_STREQ("Alpha", b);
    // Source and target are the same buffer here, so the text must survive the growth of the
    // buffer it is read from.
    a += a;
    EXPECT_STREQ("alphaalpha", a);
    a = a.Mid(2, 3);
    EXPECT_STREQ("pha", a);
}

TEST(CStringTest, EditingOperations)
{
    // Each operation edits the string in place and returns what is to be checked. Where a call
    // also returns a count, the count is put in front of the text, so "2a,b,c" means two
    // replacements.
    struct Case { const char* text; std::string (*op)(CString&); const char* expected; };
    // Out of range positions are clamped: Left(-1) is empty, Mid(-2, 2) starts at 0 and gives
    // "he", and Insert at 99 appends. An empty search text replaces nothing and returns 0. In
    // "23-11-1" the five results are 2, 3, -1, 1 and -1; the last search starts behind the only
    // 'a'.
    const Case cases[] = {
        { "  x y  \t", [](CString& s) { s.TrimRight(); return std::string(s); }, "  x y" },
        { "  x y  ", [](CString& s) { s.TrimLeft(); return std::string(s); }, "x y  " },
        { "xxabxx", [](CString& s) { s.TrimRight('x'); s.TrimLeft("x"); return std::string(s); }, "ab" },
        { "a.b.c", [](CString& s) { int n = s.Replace(".", "::"); return std::to_string(n) + std::string(s); }, "2a::b::c" },
        { "a.b.c", [](CString& s) { int n = s.Replace('.', ','); return std::to_string(n) + std::string(s); }, "2a,b,c" },
        { "aaa", [](CString& s) { int n = s.Replace("a", ""); return std::to_string(n) + std::string(s); }, "3" },
        { "abc", [](CString& s) { int n = s.Replace("", "x"); return std::to_string(n) + std::string(s); }, "0abc" },
        { "hello", [](CString& s) { return std::string(s.Left(2) + "|" + s.Right(2) + "|" + s.Mid(3) + "|" + s.Mid(9)); }, "he|lo|lo|" },
        { "hello", [](CString& s) { return std::string(s.Left(-1) + "|" + s.Mid(-2, 2) + "|" + s.Right(99)); }, "|he|hello" },
        { "a1b2", [](CString& s) { return std::to_string(s.Find('b')) + std::to_string(s.Find("2")) + std::to_string(s.Find('z')) + std::to_string(s.FindOneOf("21")) + std::to_string(s.Find('a', 1)); }, "23-11-1" },
        { "path\\to\\file", [](CString& s) { return std::to_string(s.ReverseFind('\\')); }, "7" },
        { "MiXed", [](CString& s) { s.MakeUpper(); CString t(s); t.MakeLower(); return std::string(s + t); }, "MIXEDmixed" },
        { "abcdef", [](CString& s) { s.Delete(1, 2); s.Insert(0, "<"); s.Insert(99, '>'); return std::string(s); }, "<adef>" },
        { "a-b-c", [](CString& s) { int n = s.Remove('-'); return std::to_string(n) + std::string(s); }, "2abc" },
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(c.expected, c.op(s)) << "input \"" << c.text << "\"";
    }
}

TEST(CStringTest, FormatComparisonsAndBuffers)
{
    CString s;
    s.Format("%s=%d/%.2f", "x", 42, 1.5);
    EXPECT_STREQ("x=42/1.50", s);
    CString big;
    // The width of 600 makes a long result from a short format, so the buffer must be sized from
    // the formatted output and not from the format text.
    big.Format("%0600d", 7);
    EXPECT_EQ(600, big.GetLength());
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE(CString("abc") != CString("abd"));
    EXPECT_TRUE(CString("abc") < "abd");
    EXPECT_EQ(0, CString("ABC").CompareNoCase("abc"));
    EXPECT_NE(0, CString("ABC").Compare("abc"));
    // Asks for room for 64 characters, which may then be written directly. The recorded length is
    // out of date until ReleaseBuffer, which without an argument counts up to the terminating
    // null, here 15.
    LPTSTR p = s.GetBuffer(64);
    strcpy(p, "filled in place");
    s.ReleaseBuffer();
    EXPECT_EQ(15, s.GetLength());
    EXPECT_STREQ("filled in place", s);
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty string still converts to a valid pointer to a terminated text.
    EXPECT_STREQ("", empty);
}

TEST(CStringTest, FormatTakesCStringArgumentsAsTheirText)
{
    const CString strName("Mühlbruck"), strEmpty;
    CString s;
    s.Format("%s|%s|%d|%s", strName, strEmpty, 7, "literal");
    EXPECT_STREQ("Mühlbruck||7|literal", s);
    // The result may replace an argument's own text.
    s.Format("<%s>", s);
    EXPECT_STREQ("<Mühlbruck||7|literal>", s);
    char szBuffer[8] = "buf";
    s.Format("%s%5.1f%s", szBuffer, 2.5, CString('x', 3));
    EXPECT_STREQ("buf  2.5xxx", s);
}

TEST(CStringTest, SystemStringsRoundTrip)
{
    CString s("M\xFChlbruck caf\xE9");     // ANSI (code page 1252)
    BSTR bstr = s.AllocSysString();
    ASSERT_NE(nullptr, bstr);
    EXPECT_EQ((UINT)s.GetLength(), SysStringLen(bstr));
    EXPECT_EQ(0x00FC, bstr[1]);
    CString back(bstr);
    EXPECT_STREQ(s, back);
    SysFreeString(bstr);
}

TEST(Collections, ArraysGrowInsertAndRemove)
{
    CStringArray strings;
    strings.Add("b");
    strings.Add(CString("d"));
    strings.InsertAt(0, "a");
    // Inserts two copies, turning a, b, d into a, b, c, c, d. RemoveAt(2, 2) below takes out
    // exactly these two.
    strings.InsertAt(2, "c", 2);
    ASSERT_EQ(5, strings.GetSize());
    EXPECT_STREQ("a", strings[0]);
    EXPECT_STREQ("c", strings[2]);
    EXPECT_STREQ("d", strings.GetAt(4));
    strings.RemoveAt(2, 2);
    EXPECT_EQ(3, strings.GetSize());
    EXPECT_STREQ("d", strings[2]);
    // Writing behind the end extends the array from 3 to 6 elements, and the skipped elements 3
    // and 4 become empty strings.
    strings.SetAtGrow(5, "f");
    EXPECT_EQ(6, strings.GetSize());
    EXPECT_TRUE(strings[4].IsEmpty());

    CByteArray bytes;
    for (int i = 0; i < 1000; i++)
        bytes.Add((BYTE)i);
    EXPECT_EQ(1000, bytes.GetSize());
    // The cast to BYTE keeps the low eight bits: 999 - 3 * 256 = 231.
    EXPECT_EQ(231, bytes[999]);
    // Shrinking first matters, because element 4 held the value 4 before. Reading 0 after growing
    // again shows that old contents do not come back.
    bytes.SetSize(3);
    bytes.SetSize(5);
    EXPECT_EQ(0, bytes[4]) << "grown elements start at zero";
    CByteArray copy;
    copy.Copy(bytes);
    EXPECT_EQ(5, copy.GetSize());
    EXPECT_EQ(2, copy[2]);
}

TEST(Collections, ListKeepsOrderThroughPositions)
{
    // The block size of 2 makes the list allocate its nodes in several blocks for six entries.
    CPtrList list(2);
    int values[5] = { 0, 1, 2, 3, 4 };
    for (int& v : values)
        list.AddTail(&v);
    // The list now holds the same pointer at both ends, since duplicates are allowed: 4 0 1 2 3 4.
    list.AddHead(&values[4]);
    POSITION pos = list.Find(&values[2]);
    ASSERT_NE(nullptr, pos);
    list.RemoveAt(pos);
    // Removing 2 left 4 0 1 3 4. Inserting 3 behind the first entry gives 4 3 0 1 3 4, the order
    // expected below.
    list.InsertAfter(list.FindIndex(0), &values[3]);
    std::string order;
    for (POSITION p = list.GetHeadPosition(); p != NULL;)
        order += std::to_string(*(int*)list.GetNext(p));
    EXPECT_EQ("430134", order);
    EXPECT_EQ(6, list.GetCount());
    EXPECT_EQ(&values[4], list.RemoveTail());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
}

TEST(Collections, MapLooksUpRemovesAndIterates)
{
    CMapPtrToPtr map(10);
    // The keys are multiples of 16, spaced like aligned addresses, and each value is the key
    // divided by 16.
    for (INT_PTR i = 1; i <= 100; i++)
        map.SetAt((void*)(i * 16), (void*)i);
    EXPECT_EQ(100, map.GetCount());
    void* value = NULL;
    EXPECT_TRUE(map.Lookup((void*)(50 * 16), value));
    EXPECT_EQ((void*)50, value);
    EXPECT_FALSE(map.Lookup((void*)1, value));
    EXPECT_TRUE(map.RemoveKey((void*)(50 * 16)));
    EXPECT_FALSE(map.RemoveKey((void*)(50 * 16)));
    // The key exists already, so this replaces its value and adds no entry.
    map[(void*)(7 * 16)] = (void*)700;
    INT_PTR nSum = 0;
    int nCount = 0;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        void* key;
        // Moves pos on as it fetches. The order of the entries is not defined, so only their
        // number and sum are checked.
        map.GetNextAssoc(pos, key, value);
        nSum += (INT_PTR)value;
        nCount++;
    }
    EXPECT_EQ(99, nCount);
    // The values 1 to 100 add up to 5050. Key 50 was removed and the value 7 became 700, which
    // leaves 5693.
    EXPECT_EQ(5050 - 50 - 7 + 700, nSum);
}

TEST(FileStatus, ReportsModificationTimeOfExistingFilesOnly)
{
    char szDir[MAX_PATH], szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    GetTempFileNameA(szDir, "mfc", 0, szPath);
    // GetTempFileNameA has already created the file to reserve its name, so CREATE_ALWAYS opens it
    // and empties it.
    HANDLE hFile = CreateFileA(szPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD nWritten;
    WriteFile(hFile, "12345", 5, &nWritten, NULL);
    // The third member is the day of the week, which the conversion ignores, so this is 15 March
    // 2024, 12:30:45 UTC.
    SYSTEMTIME st = { 2024, 3, 0, 15, 12, 30, 45, 0 };
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    // Set after the write, which would otherwise replace it with the current time.
    SetFileTime(hFile, NULL, NULL, &ft);
    CloseHandle(hFile);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(szPath, status));
    EXPECT_EQ(5, status.m_size);
    EXPECT_EQ(CTime(ft).GetTime(), status.m_mtime.GetTime());
    SYSTEMTIME back;
    ASSERT_TRUE(status.m_mtime.GetAsSystemTime(back));
    FILETIME ftLocal;
    FileTimeToLocalFileTime(&ft, &ftLocal);
    SYSTEMTIME stLocal;
    FileTimeToSystemTime(&ftLocal, &stLocal);
    EXPECT_EQ(stLocal.wHour, back.wHour);
    EXPECT_EQ(45, back.wSecond);
    DeleteFileA(szPath);
    EXPECT_FALSE(CFile::GetStatus(szPath, status));
    EXPECT_FALSE(CFile::GetStatus("", status));
}

TEST(TimeTest, ComparesAndSubtracts)
{
    CTime t1(2020, 1, 2, 3, 4, 5);
    // One day and one second, so the difference is 86400 + 1 seconds.
    CTime t2 = t1 + CTimeSpan(1, 0, 0, 1);
    EXPECT_TRUE(t2 > t1);
    EXPECT_EQ(86401, (t2 - t1).GetTotalSeconds());
    EXPECT_EQ(2020, t1.GetYear());
    EXPECT_EQ(5, t1.GetSecond());
    CTime zero;
    zero = 0;
    EXPECT_EQ(0, zero.GetTime());
}

TEST(Exceptions, ThrownAsPointersAndDeletedByTheCatcher)
{
    try {
        AfxThrowNotSupportedException();
        // Reached only if the call above returns without throwing.
        FAIL();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)));
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        char sz[128];
        EXPECT_TRUE(e->GetErrorMessage(sz, sizeof sz));
        // Called in place of the delete operator, because only the exception itself knows whether
        // it was allocated or is shared.
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        e->Delete();    // the shared object survives
    }
    // Throws once more after the Delete above, and through a base class handler, to show that the
    // object is still usable.
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        e->Delete();
    }
}

// Counts the deletions of the exceptions it throws.
class CCountedException : public CException
{
public:
    // A running total for all objects, so each test that uses it resets it first and then expects
    // it to rise by one per exception.
    static int s_nDeleted;
    ~CCountedException() override { ++s_nDeleted; }
};
int CCountedException::s_nDeleted = 0;

// Exists so that a handler for the base class can catch a more derived object. The inherited
// destructor counts it once.
class CCountedFileException : public CCountedException
{
};

TEST(Exceptions, CaughtByTheMacrosAreDeletedOnceWhenTheBlockEnds)
{
    CCountedException::s_nDeleted = 0;
    TRY {
        throw new CCountedException;
    } CATCH(CCountedException, e) {
        // The macro deletes the exception when the block ends, so the handler neither deletes it
        // nor keeps using it afterwards.
        EXPECT_EQ(0, CCountedException::s_nDeleted) << "alive inside its block";
    } END_CATCH
    EXPECT_EQ(1, CCountedException::s_nDeleted);

    // The handler that matches is the one that deletes.
    TRY {
        throw new CCountedFileException;
    } CATCH(CMemoryException, e) {
        // A handler of another type must be passed over without touching the exception.
        ADD_FAILURE() << "not a memory exception";
    } AND_CATCH(CCountedException, e) {
        // The class declares no runtime class of its own, so IsKindOf could not tell it from its
        // base.
        EXPECT_TRUE(dynamic_cast<CCountedFileException*>(e) != NULL);
    } END_CATCH
    EXPECT_EQ(2, CCountedException::s_nDeleted);

    TRY {
        throw new CCountedException;
    } CATCH_ALL(e) {
    } END_CATCH_ALL
    EXPECT_EQ(3, CCountedException::s_nDeleted);

    // A static memory exception is never deleted.
    TRY {
        AfxThrowMemoryException();
    } CATCH(CMemoryException, e) {
        // This flag is what makes Delete leave the object in place.
        EXPECT_FALSE(e->m_bAutoDelete);
    } END_CATCH
}

TEST(Exceptions, ThrowLastPassesTheExceptionOnUndeleted)
{
    CCountedException::s_nDeleted = 0;
    CException* pOuter = NULL;
    TRY {
        TRY {
            throw new CCountedException;
        } CATCH(CException, e) {
            // Rethrows the same object, so the inner block must give up deleting it. Otherwise the
            // outer handler would receive a dead pointer.
            THROW_LAST();
        } END_CATCH
    } CATCH(CCountedException, e) {
        EXPECT_EQ(0, CCountedException::s_nDeleted) << "the inner block let it go";
        // Only the address is kept, to show that the outer handler ran. The object is gone after
        // END_CATCH, so the pointer is never followed.
        pOuter = e;
    } END_CATCH
    EXPECT_NE(nullptr, pOuter);
    EXPECT_EQ(1, CCountedException::s_nDeleted);

    // Another exception thrown from a handler leaves the caught one deleted.
    try {
        TRY {
            throw new CCountedException;
        } CATCH(CCountedException, e) {
            // Leaves the handler by an exception and not by reaching its end, and the caught
            // object still has to be deleted on the way out.
            AfxThrowNotSupportedException();
        } END_CATCH
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
    // One deletion comes from the rethrown exception above and one from the exception replaced
    // here.
    EXPECT_EQ(2, CCountedException::s_nDeleted);
}

} // namespace

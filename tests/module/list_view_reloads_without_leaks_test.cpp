// A hundred reloads of the sample list through the change prompt leave the
// process's heap, its kernel handles and its windows where they were.
#include "HostedList.h"

#include <psapi.h>

namespace {

const time_t kListTime = 1700000000;
const int kWarmUpReloads = 5;
const int kReloads = 100;
// Heap bytes that a hundred reloads may add (caches of the layers below):
// far less than one list's records (the sample's 2,000 rows take 400 kB).
const size_t kHeapSlack = 128 * 1024;
const size_t kPagefileSlack = 8 * 1024 * 1024;

// Bytes of the busy blocks of every heap of the process.
size_t HeapBytesInUse()
{
    HANDLE heaps[256];
    DWORD nHeaps = GetProcessHeaps(256, heaps);
    size_t nBytes = 0;
    for (DWORD i = 0; i < nHeaps && i < 256; ++i) {
        PROCESS_HEAP_ENTRY entry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                nBytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return nBytes;
}

// Wine answers GetProcessHandleCount with 0: the handles are counted by
// asking for each handle value.
int KernelHandleCount()
{
    const ULONG_PTR kLastHandleValue = 0x40000;
    int nCount = 0;
    for (ULONG_PTR nValue = 4; nValue <= kLastHandleValue; nValue += 4) {
        DWORD dwFlags;
        nCount += GetHandleInformation((HANDLE)nValue, &dwFlags) != FALSE;
    }
    return nCount;
}

int ThreadWindowCount()
{
    int nCount = 0;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        int& nCount = *reinterpret_cast<int*>(lParam);
        ++nCount;
        EnumChildWindows(hWnd, [](HWND, LPARAM lParam) -> BOOL {
            ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        }, lParam);
        return TRUE;
    }, (LPARAM)&nCount);
    return nCount;
}

size_t PagefileUsage()
{
    PROCESS_MEMORY_COUNTERS counters = { sizeof counters };
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

struct CUsage
{
    size_t nHeapBytes = HeapBytesInUse();
    int nHandles = KernelHandleCount();
    int nWindows = ThreadWindowCount();
    size_t nPagefile = PagefileUsage();
};

class ReloadLoop : public HostedListTest {
protected:
    void Reload(int nTimes)
    {
        for (int i = 0; i < nTimes; ++i) {
            SetListTime(kListTime + ++m_nReloads);
            TickTwice();
        }
    }
    int m_nReloads = 0;
};

TEST_F(ReloadLoop, HundredReloadsOfTheSampleListLeaveNothingBehind) {
    ASSERT_TRUE(CopyFileA(SAMPLE_LIST_PATH, m_folder.AddFile("~result.mdb").c_str(), FALSE))
        << SAMPLE_LIST_PATH;
    SetListTime(kListTime);
    WriteSelection(kListTime);
    ASSERT_NE(Open(), nullptr);
    const int nRows = m_pView->m_nRows;
    ASSERT_GT(nRows, 1000);
    m_boxes.m_nAnswer = IDYES;

    Reload(kWarmUpReloads);
    CUsage before;
    Reload(kReloads);
    CUsage after;

    ASSERT_EQ(m_boxes.m_boxes.size(), (size_t)(kWarmUpReloads + kReloads)) << "one prompt per change";
    for (const CMessageBoxAnswerer::Box& box : m_boxes.m_boxes)
        ASSERT_EQ(box.caption, "Trekora List") << box.text;
    printf("after %d reloads: heap %zu -> %zu bytes, handles %d -> %d, windows %d -> %d, "
           "pagefile %zu -> %zu bytes\n", kReloads, before.nHeapBytes, after.nHeapBytes,
           before.nHandles, after.nHandles, before.nWindows, after.nWindows, before.nPagefile,
           after.nPagefile);
    EXPECT_EQ(m_pView->m_nRows, nRows);
    EXPECT_LT(after.nHeapBytes, before.nHeapBytes + kHeapSlack)
        << before.nHeapBytes << " -> " << after.nHeapBytes;
    EXPECT_EQ(after.nHandles, before.nHandles);
    EXPECT_EQ(after.nWindows, before.nWindows);
    EXPECT_LT(after.nPagefile, before.nPagefile + kPagefileSlack)
        << before.nPagefile << " -> " << after.nPagefile;
}

} // namespace

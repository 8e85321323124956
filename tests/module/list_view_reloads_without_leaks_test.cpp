// A hundred reloads of the sample list through the change prompt leave the
// process's heap, its kernel handles and its windows where they were: the
// heap within a few dozen bytes a reload, so that a reload that leaves one
// small block behind fails.
#include "HostedList.h"

#include <psapi.h>

namespace {

const time_t kListTime = 1700000000;
const int kWarmUpReloads = 5;
const int kReloads = 100;
// Heap bytes that a hundred reloads may add (the layers below keep some
// blocks of their own): a third of a block of 129 bytes a reload.
const size_t kHeapSlack = 40 * kReloads;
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
    // Each change is offered once and taken. The prompt is checked as it
    // comes and then forgotten: a log of every prompt would grow with the
    // reloads itself.
    void Reload(int nTimes)
    {
        for (int i = 0; i < nTimes; ++i) {
            SetListTime(kListTime + ++m_nReloads);
            TickTwice();
            RunIdleWork();
            ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << "one prompt for reload " << m_nReloads;
            ASSERT_EQ(m_boxes.m_boxes[0].caption, "Trekora List") << m_boxes.m_boxes[0].text;
            m_boxes.m_boxes.clear();
        }
    }
    // What the host's message loop does when its queue is empty: the idle
    // work frees the temporary window objects made for the handles seen
    // meanwhile (the prompt's box among them).
    void RunIdleWork()
    {
        for (LONG lCount = 0; AfxGetApp()->OnIdle(lCount); ++lCount)
            ;
    }
    int m_nReloads = 0;
};

TEST_F(ReloadLoop, HundredReloadsOfTheSampleListLeaveNothingBehind) {
    ASSERT_TRUE(CopyFileA(SAMPLE_LIST_PATH, m_folder.AddFile("~result.mdb").c_str(), FALSE))
        << SAMPLE_LIST_PATH;
    SetListTime(kListTime);
    WriteSelection(kListTime);
    ASSERT_NE(Open(), nullptr);
    const int nRows = Grid().GetRowCount();
    ASSERT_GT(nRows, 1000);
    m_boxes.m_nAnswer = IDYES;

    ASSERT_NO_FATAL_FAILURE(Reload(kWarmUpReloads));
    CUsage before;
    ASSERT_NO_FATAL_FAILURE(Reload(kReloads));
    CUsage after;

    printf("after %d reloads: heap %zu -> %zu bytes, handles %d -> %d, windows %d -> %d, "
           "pagefile %zu -> %zu bytes\n", kReloads, before.nHeapBytes, after.nHeapBytes,
           before.nHandles, after.nHandles, before.nWindows, after.nWindows, before.nPagefile,
           after.nPagefile);
    EXPECT_EQ(Grid().GetRowCount(), nRows);
    EXPECT_LT(after.nHeapBytes, before.nHeapBytes + kHeapSlack)
        << before.nHeapBytes << " -> " << after.nHeapBytes;
    EXPECT_EQ(after.nHandles, before.nHandles);
    EXPECT_EQ(after.nWindows, before.nWindows);
    EXPECT_LT(after.nPagefile, before.nPagefile + kPagefileSlack)
        << before.nPagefile << " -> " << after.nPagefile;
}

} // namespace

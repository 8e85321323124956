// The driver's read-ahead: rows come to the client in the order read, a
// row taken stays as it is until the next is taken, the rows read ahead
// stay within their count and bytes, and stopping ends the reading thread
// wherever it is.
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "read_ahead.h"

namespace {

// Fills row n with its number as text and nBytes bytes more.
void FillRow(CReadRow& row, int n, size_t nBytes) {
    row.Clear(1);
    row.m_values[0].m_nText = row.Append(std::to_string(n), false);
    row.m_values[0].m_nTextSize = (uint32_t)std::to_string(n).size();
    row.m_bytes.append(nBytes, 'x');
}

std::string TextOf(const CReadRow& row) { return std::string(row.Text(row.m_values[0])); }

// A reader of rows 1 .. nLast (row 0 is filled before the start), whose
// reading thread tells when it has read a given number of rows.
class CCountingReader {
public:
    CCountingReader(int nLast, size_t nBytes) : m_nLast(nLast), m_nBytes(nBytes) {}
    bool operator()(CReadRow& row) {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = ++m_nRead;
        if (n > m_nLast) row.End(SQL_SUCCESS);
        else FillRow(row, n, m_nBytes);
        m_changed.notify_all();
        return n <= m_nLast;
    }
    void WaitFor(int nRead) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_nRead >= nRead; });
    }
    int Read() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nRead;
    }

private:
    const int m_nLast;
    const size_t m_nBytes;
    int m_nRead = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

void Start(CReadAhead& readAhead, CCountingReader& reader, size_t nBytes) {
    FillRow(readAhead.FirstRow(), 0, nBytes);
    readAhead.Start(std::ref(reader));
}

TEST(ReadAheadRing, GivesEveryRowInOrderThenTheEnd) {
    // Small rows, and rows of a quarter of the bytes allowed, whose budget stops the reader first.
    for (size_t nBytes : {size_t(0), CReadAhead::kBytes / 4}) {
        const int nLast = nBytes ? 100 : 10000;
        CReadAhead readAhead;
        CCountingReader reader(nLast, nBytes);
        Start(readAhead, reader, nBytes);
        for (int n = 0; n <= nLast; n++) {
            const CReadRow& row = readAhead.Take();
            ASSERT_FALSE(row.m_bEnd) << n;
            ASSERT_EQ(TextOf(row), std::to_string(n));
            ASSERT_EQ(row.m_bytes.size(), std::to_string(n).size() + nBytes) << n;
        }
        EXPECT_TRUE(readAhead.Take().m_bEnd);
        EXPECT_TRUE(readAhead.Take().m_bEnd) << "after the end, the end again";
        readAhead.Stop();
    }
}

TEST(ReadAheadRing, KeepsARowTakenAsItIsWhileTheReaderFillsTheRest) {
    CReadAhead readAhead;
    CCountingReader reader(100000, 0);
    Start(readAhead, reader, 0);
    // With the ring full, the client gives back a block of rows and holds
    // the next; their places are filled again, the ring full behind the row held.
    reader.WaitFor(CReadAhead::kRows - 1);
    for (size_t n = 0; n < CReadAhead::kBlock; n++) readAhead.Take();
    const CReadRow& held = readAhead.Take();
    reader.WaitFor(int(CReadAhead::kRows + CReadAhead::kBlock - 1));
    EXPECT_EQ(TextOf(held), std::to_string(CReadAhead::kBlock));
    readAhead.Stop();
}

TEST(ReadAheadRing, ReadsNoMoreRowsThanItsRingHolds) {
    CReadAhead readAhead;
    CCountingReader reader(100000, 0);
    Start(readAhead, reader, 0);
    reader.WaitFor(CReadAhead::kRows - 1);
    // A client that took a few rows frees their places, but fewer than a
    // block of them: the reader waits until it can read a block.
    for (size_t n = 0; n < CReadAhead::kBlock - 1; n++) readAhead.Take();
    readAhead.Stop();
    EXPECT_EQ(reader.Read(), (int)CReadAhead::kRows - 1);
}

TEST(ReadAheadRing, ReadsNoMoreBytesThanItsBudget) {
    const size_t nBytes = CReadAhead::kBytes / 4;
    CReadAhead readAhead;
    CCountingReader reader(100, nBytes);
    Start(readAhead, reader, nBytes);
    // The first row and the three after it hold the bytes allowed.
    reader.WaitFor(3);
    readAhead.Stop();
    EXPECT_EQ(reader.Read(), 3);
}

TEST(ReadAheadRing, StopsWhereverTheReaderIs) {
    // Before the client took a row, while the reader waits for room, and with the reader done.
    for (int nLast : {100000, 10}) {
        CReadAhead readAhead;
        CCountingReader reader(nLast, 0);
        Start(readAhead, reader, 0);
        if (nLast == 10) reader.WaitFor(nLast + 1);
        readAhead.Stop();
        EXPECT_FALSE(readAhead.IsRunning()) << nLast;
    }
    CReadAhead readAhead;
    CCountingReader reader(100000, 0);
    Start(readAhead, reader, 0);
    reader.WaitFor(CReadAhead::kRows - 1);
    readAhead.Stop();
    EXPECT_FALSE(readAhead.IsRunning());
}

}  // namespace

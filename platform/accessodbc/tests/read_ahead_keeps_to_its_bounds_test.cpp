// The driver's read-ahead: rows come to the client in the order read, a
// row taken stays as it is until the next is taken, the rows read ahead
// stay within their count and bytes, and stopping ends the reading thread
// wherever it is.
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

#include "read_ahead.h"

namespace {

// Fills row n with its number as text and nBytes bytes more.
void FillRow(CReadRow& row, int n, size_t nBytes) {
    row.Clear(1);
    row.m_values[0].m_nType = SQLITE_TEXT;
    row.m_values[0].m_nSize = (uint32_t)std::to_string(n).size();
    row.m_values[0].m_at.m_nText = row.Append(std::to_string(n), false);
    row.m_bytes.append(nBytes, 'x');
}

std::string TextOf(const CReadRow& row) { return std::string(row.Text(row.m_values[0])); }

// A reader of rows 1 .. nLast (row 0 is filled before the start), whose
// reading thread tells when it has read a given number of rows, and which
// notes the place in the ring that each row was read into.
class CCountingReader {
public:
    CCountingReader(int nLast, size_t nBytes) : m_nLast(nLast), m_nBytes(nBytes) {}
    bool operator()(CReadRow& row) {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = ++m_nRead;
        m_places.push_back(&row);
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
    // The rows read into the place at pRow, in order; the place is known by
    // its address alone, which need not hold a row any more.
    std::vector<int> RowsReadInto(const CReadRow* pRow) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<int> rows;
        for (size_t i = 0; i < m_places.size(); i++)
            if (m_places[i] == pRow) rows.push_back((int)i + 1);
        return rows;
    }

private:
    const int m_nLast;
    const size_t m_nBytes;
    int m_nRead = 0;
    std::vector<const CReadRow*> m_places;      // of row n at n - 1
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// A read-ahead started on rows 0 .. nLast of nBytes bytes more each.
class ReadAheadRing : public ::testing::Test {
protected:
    void Start(int nLast, size_t nBytes) {
        m_readAhead.Stop();
        m_pReader = std::make_unique<CCountingReader>(nLast, nBytes);
        FillRow(m_readAhead.FirstRow(), 0, nBytes);
        m_readAhead.Start(std::ref(*m_pReader));
    }
    // Takes nRows rows; the last of them.
    const CReadRow& Take(size_t nRows = 1) {
        for (size_t n = 1; n < nRows; n++) m_readAhead.Take();
        return m_readAhead.Take();
    }

    std::unique_ptr<CCountingReader> m_pReader;     // outlives the reading thread
    CReadAhead m_readAhead;
};

TEST_F(ReadAheadRing, GivesEveryRowInOrderThenTheEnd) {
    // Small rows, and rows of a quarter of the bytes allowed, whose budget stops the reader first.
    for (size_t nBytes : {size_t(0), CReadAhead::kBytes / 4}) {
        const int nLast = nBytes ? 100 : 10000;
        Start(nLast, nBytes);
        for (int n = 0; n <= nLast; n++) {
            const CReadRow& row = Take();
            ASSERT_FALSE(row.m_bEnd) << n;
            ASSERT_EQ(TextOf(row), std::to_string(n));
            ASSERT_EQ(row.m_bytes.size(), std::to_string(n).size() + nBytes) << n;
        }
        EXPECT_TRUE(Take().m_bEnd);
        EXPECT_TRUE(Take().m_bEnd) << "after the end, the end again";
    }
}

TEST_F(ReadAheadRing, KeepsARowTakenAsItIsWhileTheReaderFillsTheRest) {
    Start(100000, 0);
    // With the ring full, the client gives back a block of rows and holds
    // the next; their places are filled again, the ring full behind the row held.
    m_pReader->WaitFor(CReadAhead::kRows - 1);
    const CReadRow& held = Take(CReadAhead::kBlock + 1);
    ASSERT_EQ(TextOf(held), std::to_string(CReadAhead::kBlock));
    m_pReader->WaitFor(int(CReadAhead::kRows + CReadAhead::kBlock - 1));
    // Looked at once the reader has stopped, so that no write into the row
    // held can come after the look: its place took its own row alone.
    m_readAhead.Stop();
    EXPECT_EQ(m_pReader->RowsReadInto(&held), std::vector<int>{(int)CReadAhead::kBlock});
}

TEST_F(ReadAheadRing, ReadsNoMoreRowsThanItsRingHolds) {
    Start(100000, 0);
    m_pReader->WaitFor(CReadAhead::kRows - 1);
    // A client that took a few rows frees their places, but fewer than a
    // block of them: the reader waits until it can read a block.
    Take(CReadAhead::kBlock - 1);
    m_readAhead.Stop();
    EXPECT_EQ(m_pReader->Read(), (int)CReadAhead::kRows - 1);
}

TEST_F(ReadAheadRing, ReadsNoMoreBytesThanItsBudget) {
    Start(100, CReadAhead::kBytes / 4);
    // The first row and the three after it hold the bytes allowed.
    m_pReader->WaitFor(3);
    m_readAhead.Stop();
    EXPECT_EQ(m_pReader->Read(), 3);
}

TEST_F(ReadAheadRing, StopsWhereverTheReaderIs) {
    const struct { const char* pszWhere; int nLast; int nWaitFor; } cases[] = {
        {"before the client took a row", 100000, 0},
        {"waiting for room", 100000, CReadAhead::kRows - 1},
        {"done", 10, 11},
    };
    for (const auto& c : cases) {
        Start(c.nLast, 0);
        m_pReader->WaitFor(c.nWaitFor);
        m_readAhead.Stop();
        EXPECT_FALSE(m_readAhead.IsRunning()) << c.pszWhere;
    }
}

}  // namespace

#include "read_ahead.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <pthread.h>

namespace {

// A row that held a long value gives its memory back rather than keep it
// for every row that comes through its place in the ring.
const size_t kKeptRowBytes = 64 << 10;

}  // namespace

bool ParseCpuList(const char* pszList, cpu_set_t& cpus) {
    CPU_ZERO(&cpus);
    if (pszList == nullptr || *pszList == '\0') return false;
    const char* p = pszList;
    for (;;) {
        char* pEnd = nullptr;
        if (!isdigit((unsigned char)*p)) break;
        const unsigned long nFirst = strtoul(p, &pEnd, 10);
        unsigned long nLast = nFirst;
        p = pEnd;
        if (*p == '-') {
            if (!isdigit((unsigned char)*++p)) break;
            nLast = strtoul(p, &pEnd, 10);
            p = pEnd;
        }
        if (nLast < nFirst || nLast >= CPU_SETSIZE) break;
        for (unsigned long nCpu = nFirst; nCpu <= nLast; nCpu++) CPU_SET(nCpu, &cpus);
        if (*p == '\0') return true;
        if (*p++ != ',') break;
    }
    CPU_ZERO(&cpus);
    return false;
}

uint32_t CReadRow::Append(std::string_view bytes, bool bTerminate) {
    uint32_t nOffset = (uint32_t)m_bytes.size();
    m_bytes.append(bytes);
    if (bTerminate) m_bytes.push_back('\0');
    return nOffset;
}

void CReadRow::Clear(size_t nColumns) {
    if (m_bytes.capacity() > kKeptRowBytes) std::string().swap(m_bytes);
    m_bytes.clear();
    m_values.resize(nColumns);      // a value gets its type and what the type uses as it is read
    m_bEnd = false;
}

void CReadRow::End(SQLRETURN nEnd, std::string strState, std::string strMessage, int nNative) {
    Clear(0);
    m_bEnd = true;
    m_nEnd = nEnd;
    m_strState = std::move(strState);
    m_strMessage = std::move(strMessage);
    m_nNative = nNative;
}

CReadRow& CReadAhead::FirstRow() {
    m_rows.resize(kRows);
    return m_rows[0];
}

void CReadAhead::Start(CReadFunction readRow) {
    m_nRead = 1;
    m_nTaken = m_nReleased = m_nHandedOver = 0;
    m_nTakenBytes = 0;
    m_nUnreadBytes = m_rows[0].m_bytes.size();
    m_bEnded = m_rows[0].m_bEnd;
    m_bStopping = false;
    if (m_bEnded) return;
    // Read here, as the environment is this thread's; the reading thread
    // moves before it reads.
    m_bOwnCpus = ParseCpuList(getenv(kReadAheadCpusVariable), m_cpus);
    m_thread = std::thread(&CReadAhead::Read, this, std::move(readRow));
}

// The free places after the rows read are the reader's alone until they are
// counted as read: a block of them is filled without the lock and handed
// over at once, so the lock is taken once a block rather than once a row.
void CReadAhead::Read(CReadFunction readRow) {
    // A list that the process may not use leaves the thread where it started.
    if (m_bOwnCpus) pthread_setaffinity_np(pthread_self(), sizeof m_cpus, &m_cpus);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_bStopping) {
        if (!HasRoom()) {
            m_bReaderWaits = true;
            m_rowsFree.wait(lock, [this] { return m_bStopping || HasRoomForBlock(); });
            m_bReaderWaits = false;
            continue;
        }
        const uint64_t nFirst = m_nRead;
        const size_t nPlaces = std::min(FreeRows(), kBlock);
        const size_t nBytesFree = kBytes - m_nUnreadBytes;
        lock.unlock();
        size_t nRows = 0, nBytes = 0;
        bool bMore = true;
        while (bMore && nRows < nPlaces && nBytes < nBytesFree && !m_bStopping) {
            CReadRow& row = m_rows[(nFirst + nRows) % kRows];
            bMore = readRow(row);
            nRows++;
            nBytes += row.m_bytes.size();
        }
        lock.lock();
        m_nRead += nRows;
        assert(m_nRead - m_nReleased <= kRows);
        m_nUnreadBytes += nBytes;
        m_bEnded = !bMore;
        if (m_bClientWaits && IsBlockReady()) m_rowsRead.notify_one();
        if (m_bEnded) return;
    }
}

void CReadAhead::WakeReaderIfRoom() {
    if (m_bReaderWaits && HasRoomForBlock()) m_rowsFree.notify_one();
}

// The rows handed over and not yet taken are the client's to take without
// the lock; it is taken to give places back a block at a time, and to wait
// for more rows.
const CReadRow& CReadAhead::Take() {
    if (m_nTaken < m_nHandedOver && m_nTaken - m_nReleased < kBlock) {
        const CReadRow& row = m_rows[m_nTaken++ % kRows];
        assert(m_nTaken >= m_nReleased + 1);
        m_nTakenBytes += row.m_bytes.size();
        return row;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    GiveBackTaken();
    if (m_bEnded && m_nTaken == m_nRead) return m_rows[(m_nTaken - 1) % kRows];    // the end again
    if (m_nTaken == m_nRead) {
        m_bClientWaits = true;
        m_rowsRead.wait(lock, [this] { return IsBlockReady(); });
        m_bClientWaits = false;
    }
    m_nHandedOver = m_nRead;
    const CReadRow& row = m_rows[m_nTaken++ % kRows];
    assert(m_nRead >= m_nTaken && m_nTaken >= m_nReleased + 1);
    m_nTakenBytes += row.m_bytes.size();
    GiveBackTaken();
    return row;
}

// Under the lock: the rows before the last one taken are done with, and the
// bytes of those taken are no longer unread.
void CReadAhead::GiveBackTaken() {
    m_nReleased = m_nTaken > 0 ? m_nTaken - 1 : 0;
    m_nUnreadBytes -= m_nTakenBytes;
    m_nTakenBytes = 0;
    WakeReaderIfRoom();
}

void CReadAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bStopping = true;
        m_rowsFree.notify_one();
    }
    if (m_thread.joinable()) m_thread.join();
    std::vector<CReadRow>().swap(m_rows);
}

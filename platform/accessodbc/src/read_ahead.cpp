#include "read_ahead.h"

#include <cassert>

namespace {

// A row that held a long value gives its memory back rather than keep it
// for every row that comes through its place in the ring.
const size_t kKeptRowBytes = 64 << 10;

}  // namespace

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
    m_nTaken = m_nReleased = 0;
    m_nUnreadBytes = m_rows[0].m_bytes.size();
    m_bEnded = m_rows[0].m_bEnd;
    m_bStopping = false;
    if (!m_bEnded) m_thread = std::thread(&CReadAhead::Read, this, std::move(readRow));
}

void CReadAhead::Read(CReadFunction readRow) {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_bStopping) {
        if (!HasRoom()) {
            m_bReaderWaits = true;
            m_rowsFree.wait(lock, [this] { return m_bStopping || HasRoomForBlock(); });
            m_bReaderWaits = false;
            continue;
        }
        // The place is the reader's alone until it is counted as read.
        CReadRow& row = m_rows[m_nRead % kRows];
        lock.unlock();
        bool bMore = readRow(row);
        lock.lock();
        m_nRead++;
        assert(m_nRead - m_nReleased <= kRows);
        m_nUnreadBytes += row.m_bytes.size();
        m_bEnded = !bMore;
        if (m_bClientWaits && IsBlockReady()) m_rowsRead.notify_one();
        if (m_bEnded) return;
    }
}

void CReadAhead::WakeReaderIfRoom() {
    if (m_bReaderWaits && HasRoomForBlock()) m_rowsFree.notify_one();
}

const CReadRow& CReadAhead::Take() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_nReleased = m_nTaken;
    WakeReaderIfRoom();
    if (m_bEnded && m_nTaken == m_nRead) return m_rows[(m_nTaken - 1) % kRows];    // the end again
    if (m_nTaken == m_nRead) {
        m_bClientWaits = true;
        m_rowsRead.wait(lock, [this] { return IsBlockReady(); });
        m_bClientWaits = false;
    }
    const CReadRow& row = m_rows[m_nTaken++ % kRows];
    assert(m_nRead >= m_nTaken && m_nTaken >= m_nReleased + 1);
    m_nUnreadBytes -= row.m_bytes.size();
    WakeReaderIfRoom();
    return row;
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

// A statement's rows read ahead on a thread of their own, as a block cursor
// reads them: while the client handles one row, the next are stepped to and
// their values made ready in a bounded ring of rows that the client's
// fetches take from in order.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <sched.h>
#include <sql.h>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One value of a row as the client reads it, small: the client's thread
// reads every row that the reading thread wrote.
struct CReadValue {
    int m_nType = 0;            // SQLITE_NULL, SQLITE_INTEGER ...
    uint32_t m_nSize = 0;       // bytes of a text in the client's code page, of a blob
    union {
        long long m_nInteger = 0;
        double m_dReal;
        // Offsets into the row's bytes: the text or blob as SQLite holds it
        // (zero-terminated), and the text the client gets for it as SQL_C_CHAR
        // (a blob's: two hexadecimal digits a byte).
        struct { uint32_t m_nStored, m_nText; } m_at;
    };
};

// A row read ahead, or the end of the rows: how the step after the last row ended.
struct CReadRow {
    std::vector<CReadValue> m_values;
    std::string m_bytes;
    bool m_bEnd = false;
    SQLRETURN m_nEnd = SQL_SUCCESS;
    std::string m_strState, m_strMessage;     // the end's diagnostic when it failed
    int m_nNative = 0;

    // A text's or blob's bytes as SQLite holds them: a text's are followed
    // by its terminating zero and then, when it differs, the client's text.
    std::string_view Stored(const CReadValue& value) const {
        const bool bAsStored = value.m_nType == SQLITE_BLOB || value.m_at.m_nText == value.m_at.m_nStored;
        return {StoredText(value), bAsStored ? value.m_nSize : value.m_at.m_nText - value.m_at.m_nStored - 1};
    }
    const char* StoredText(const CReadValue& value) const { return m_bytes.data() + value.m_at.m_nStored; }
    std::string_view Text(const CReadValue& value) const {
        return {m_bytes.data() + value.m_at.m_nText, value.m_nType == SQLITE_BLOB ? 2 * value.m_nSize : value.m_nSize};
    }
    // Appends bytes; returns their offset.
    uint32_t Append(std::string_view bytes, bool bTerminate);
    void Clear(size_t nColumns);
    void End(SQLRETURN nEnd, std::string strState = {}, std::string strMessage = {}, int nNative = 0);
};

// The CPUs of a list such as "0-2,5", the form of taskset and of the
// kernel's Cpus_allowed_list; false, with nothing set, for an empty list or
// one that is not such a list.
bool ParseCpuList(const char* pszList, cpu_set_t& cpus);

// The reading threads run on the CPUs this variable lists, when it lists
// any that the process may use; otherwise on those of the thread that
// starts them. A session that keeps its program on one CPU, beside the
// program's wineserver, gives the reading the others.
constexpr char kReadAheadCpusVariable[] = "ACCESSODBC_READ_AHEAD_CPUS";

class CReadAhead {
public:
    // Rows held at most, and bytes of values the rows not yet taken hold at
    // most (a row bigger than that is still read, alone).
    static constexpr size_t kRows = 256;
    static constexpr size_t kBytes = 4 << 20;
    // A reader stopped by a full ring resumes when this many rows are free
    // again, and a client that found no row waits for as many: the two
    // threads hand rows over in blocks, not a wake-up for each row.
    static constexpr size_t kBlock = 64;

    // Reads one row into the row given, or its end; false after the end.
    typedef std::function<bool(CReadRow&)> CReadFunction;

    CReadAhead() = default;
    ~CReadAhead() { Stop(); }
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // The row the caller fills before Start, as the first row read.
    CReadRow& FirstRow();
    // Reads the rows after the first on a thread of their own.
    void Start(CReadFunction readRow);
    // The next row, in order, or the end; the row stays as it is until the
    // next Take or Stop.
    const CReadRow& Take();
    // Stops the reading thread and waits for it; the rows read are dropped.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    // Whether a step in progress should give up (Stop waits for it).
    bool IsStopping() const { return m_bStopping.load(std::memory_order_relaxed); }

private:
    void Read(CReadFunction readRow);
    size_t FreeRows() const { return kRows - (size_t)(m_nRead - m_nReleased); }
    bool HasRoom() const { return FreeRows() > 0 && m_nUnreadBytes < kBytes; }
    bool HasRoomForBlock() const { return FreeRows() >= kBlock && m_nUnreadBytes <= kBytes / 2; }
    // Rows to hand over: a block, the end, or as many as the ring takes.
    bool IsBlockReady() const {
        return m_nRead > m_nTaken && (m_bEnded || m_nRead - m_nTaken >= kBlock || !HasRoom());
    }
    void WakeReaderIfRoom();
    void GiveBackTaken();

    std::vector<CReadRow> m_rows;       // a ring of kRows
    std::mutex m_lock;
    std::condition_variable m_rowsRead, m_rowsFree;
    // Counts from the start, read >= taken >= released, and at most kRows
    // apart: the places from released to read are the rows held.
    uint64_t m_nRead = 0;               // rows (and the end) put in the ring
    // The reader reads m_nTaken only while the client waits for rows.
    uint64_t m_nTaken = 0;              // of them taken by the client
    uint64_t m_nReleased = 0;           // of them that the client has given back
    size_t m_nUnreadBytes = 0;          // held by the rows not given back
    uint64_t m_nHandedOver = 0;         // the client's: rows read when it last looked
    size_t m_nTakenBytes = 0;           // the client's: bytes of the rows taken since it gave back
    bool m_bEnded = false;
    bool m_bReaderWaits = false, m_bClientWaits = false;
    std::atomic<bool> m_bStopping{false};
    cpu_set_t m_cpus;                   // where the reading thread runs, when m_bOwnCpus
    bool m_bOwnCpus = false;
    std::thread m_thread;
};

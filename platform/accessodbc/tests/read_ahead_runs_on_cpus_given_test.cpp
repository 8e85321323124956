// Where the driver's reading threads run: on the CPUs that
// ACCESSODBC_READ_AHEAD_CPUS lists, in the list form of taskset, and where
// the thread that started them runs when the variable is unset, not such a
// list, or lists no CPU that the process may use.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "read_ahead.h"

namespace {

std::vector<int> CpusOf(const cpu_set_t& cpus) {
    std::vector<int> list;
    for (int nCpu = 0; nCpu < CPU_SETSIZE; nCpu++)
        if (CPU_ISSET(nCpu, &cpus)) list.push_back(nCpu);
    return list;
}

std::vector<int> ThisThreadsCpus() {
    cpu_set_t cpus;
    EXPECT_EQ(0, pthread_getaffinity_np(pthread_self(), sizeof cpus, &cpus));
    return CpusOf(cpus);
}

TEST(ReadAheadCpus, ListsInTasksetFormReadAsTheirCpus) {
    struct Case { const char* pszList; bool bList; std::vector<int> cpus; };
    const Case cases[] = {
        {"3", true, {3}},
        {"0-2,5", true, {0, 1, 2, 5}},
        {"4,1-1,7-8", true, {1, 4, 7, 8}},
        {"", false, {}},
        {"a", false, {}},
        {"1,", false, {}},
        {",1", false, {}},
        {"3-1", false, {}},
        {"1-", false, {}},
        {"2 3", false, {}},
        {"-1", false, {}},
        {"99999", false, {}},
    };
    for (const Case& c : cases) {
        cpu_set_t cpus;
        EXPECT_EQ(c.bList, ParseCpuList(c.pszList, cpus)) << c.pszList;
        EXPECT_EQ(c.cpus, CpusOf(cpus)) << c.pszList;
    }
    cpu_set_t cpus;
    EXPECT_FALSE(ParseCpuList(nullptr, cpus));
}

// The CPUs that the reading thread found itself on, from inside its first read.
std::vector<int> ReadingThreadsCpus(const char* pszVariable) {
    if (pszVariable == nullptr) unsetenv(kReadAheadCpusVariable);
    else setenv(kReadAheadCpusVariable, pszVariable, 1);
    std::vector<int> cpus;
    {
        CReadAhead reading;
        reading.FirstRow().Clear(0);
        reading.Start([&](CReadRow& row) {
            if (cpus.empty()) cpus = ThisThreadsCpus();
            row.End(SQL_SUCCESS);
            return false;
        });
        while (!reading.Take().m_bEnd) {}
    }
    unsetenv(kReadAheadCpusVariable);
    return cpus;
}

TEST(ReadAheadCpus, ReadingThreadRunsWhereTheVariableSays) {
    const std::vector<int> starters = ThisThreadsCpus();
    ASSERT_FALSE(starters.empty());
    // One CPU of the process's, and the rest: each as the variable's list.
    const std::string strFirst = std::to_string(starters.front());
    EXPECT_EQ(std::vector<int>{starters.front()}, ReadingThreadsCpus(strFirst.c_str()));
    if (starters.size() > 1) {
        std::string strRest;
        for (size_t i = 1; i < starters.size(); i++) strRest += (i > 1 ? "," : "") + std::to_string(starters[i]);
        EXPECT_EQ(std::vector<int>(starters.begin() + 1, starters.end()), ReadingThreadsCpus(strRest.c_str()));
    }
}

TEST(ReadAheadCpus, ReadingThreadStaysWhereItStartedWithoutAUsableList) {
    const std::vector<int> starters = ThisThreadsCpus();
    // The last: a CPU that no machine here has.
    const char* lists[] = {nullptr, "", "none", "1-", "1023"};
    for (const char* pszList : lists) {
        EXPECT_EQ(starters, ReadingThreadsCpus(pszList)) << (pszList ? pszList : "(unset)");
    }
}

}  // namespace

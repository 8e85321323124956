// The benchmarks' clock: milliseconds since the last restart.
#pragma once

#include <windows.h>

// Notes the performance counter at each restart and divides the ticks passed since by the
// counter's frequency, in floating point to keep fractions of a millisecond.
class CStopwatch
{
public:
    CStopwatch() { QueryPerformanceFrequency(&m_frequency); Restart(); }
    void Restart() { QueryPerformanceCounter(&m_start); }
    double Milliseconds() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return 1000.0 * (now.QuadPart - m_start.QuadPart) / m_frequency.QuadPart;
    }

private:
    LARGE_INTEGER m_frequency, m_start;
};

// The engine clock. Frame pacing reads a monotonic clock so that a change of the system time
// cannot stall or rush frames; the wall-clock start is kept beside it for seeding.
#include "core/Timing.h"

#include <ctime>
#include <sys/time.h>

int64_t g_TimingStart = 0;
static int64_t timing_start = 0;  // monotonic microseconds at Timing_Init
static int64_t (*s_fixedClock)() = nullptr;

static int64_t MonotonicMicros()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

void Timing_Init()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    g_TimingStart = (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
    timing_start = MonotonicMicros();
}

int64_t Timing_Time()
{
    return s_fixedClock ? s_fixedClock() : MonotonicMicros() - timing_start;
}

void Timing_SetClock(int64_t (*now)()) { s_fixedClock = now; }

int64_t Timing_Wait(int64_t us)
{
    if (s_fixedClock)
        return Timing_Time();
    int64_t last = Timing_Time();
    while (us > 0) {
        int64_t now = Timing_Time();
        us -= now - last;
        last = now;
    }
    return last;
}

void Timing_Sleep(int64_t us)
{
    if (s_fixedClock)
        return;
    int64_t last = Timing_Time();
    while (us > 0) {
        timespec want{(time_t)(us / 1000000), (long)(us % 1000000) * 1000};
        nanosleep(&want, nullptr);
        int64_t now = Timing_Time();
        us -= now - last;
        last = now;
    }
}

void CTimingSource::SetFrameRate(double rate)
{
    m_frameRate = rate;
    Reset();
}

void CTimingSource::Reset()
{
    m_total = 0;
    m_delta = 0;
    m_paused = false;
    m_last = m_frameRate > 0 ? Timing_Time() : 0;
}

void CTimingSource::Update()
{
    int64_t now;
    if (m_frameRate > 0) {
        double step = 1000000.0 / m_frameRate;
        // A vanishing rate would overflow the step; a day per update is slow enough.
        now = m_last + (step < 86400e6 ? (int64_t)step : (int64_t)86400e6);
    } else {
        now = Timing_Time();
    }
    m_delta = now - m_last;
    if (!m_paused)
        m_total += m_delta;
    m_last = now;
}

double CTimingSource::GetFPS() const
{
    if (m_frameRate > 0)
        return m_frameRate;
    if (m_delta > 0)
        return 1000000.0 / (double)m_delta;
    return 30;
}

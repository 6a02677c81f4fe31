/*
 * Checks the microsecond clock and the frame timing source built on it. A source with a frame rate
 * steps by a computed frame length, while one with rate 0 measures the real clock. Timing_Init
 * comes first in each test because it sets the start that Timing_Time counts from. Lower bounds on
 * elapsed time are exact, and upper bounds use the generous kBoundUs.
 */
#include "core/Timing.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/time.h>

namespace {

// Far longer than any step of a passing run takes, however loaded the machine; far shorter than
// a value in the wrong unit or from the wrong clock.
const int64_t kBoundUs = std::chrono::microseconds(kWaitBound).count();

} // namespace

TEST(Timing, FixedRateAdvancesAWholeFrameOfMicroseconds)
{
    Timing_Init();
    CTimingSource source;
    source.SetFrameRate(60);
    int64_t last = source.m_last;
    for (int i = 1; i <= 3; ++i) {
        source.Update();
        // A frame is 1000000 / 60 cut to 16666, so three updates add up to 49998 and not 50000.
        EXPECT_EQ(source.m_last, last + i * 16666);
        EXPECT_EQ(source.m_delta, 16666);
        EXPECT_EQ(source.m_total, i * 16666);
    }
    EXPECT_EQ(source.GetFPS(), 60);

    source.m_paused = true;
    source.Update();
    EXPECT_EQ(source.m_total, 3 * 16666) << "a paused source keeps its total";
    // The time of the last update moves on during a pause while the total stands still, so paused
    // time does not enter the total.
    EXPECT_EQ(source.m_last, last + 4 * 16666);
    EXPECT_EQ(source.m_delta, 16666);

    source.Reset();
    EXPECT_EQ(source.m_total, 0);
    EXPECT_FALSE(source.m_paused);
}

TEST(Timing, RealClockMeasuresFromZeroAfterAReset)
{
    Timing_Init();
    // With m_last at 0, the first update measures back to Timing_Init, and this sleep guarantees a
    // difference of at least 20000.
    Timing_Sleep(20000);
    CTimingSource source;
    source.SetFrameRate(0);
    EXPECT_EQ(source.m_last, 0);
    EXPECT_EQ(source.GetFPS(), 30) << "no measurement yet";
    source.Update();
    EXPECT_GE(source.m_delta, 20000) << "the first update counts from the clock's start";
    EXPECT_NEAR(source.GetFPS(), 1000000.0 / (double)source.m_delta, 1e-9);
}

TEST(Timing, WaitsAndSleeps)
{
    Timing_Init();
    int64_t start = Timing_Time();
    Timing_Sleep(-5);
    Timing_Sleep(0);
    EXPECT_LT(Timing_Time() - start, kBoundUs) << "no sleep for a time of 0 or less";
    // The wait returns a clock reading, so a target already in the past gives the present time.
    EXPECT_GE(Timing_Wait(0), start);

    start = Timing_Time();
    EXPECT_GE(Timing_Wait(5000), start + 5000);
    start = Timing_Time();
    Timing_Sleep(30000);
    EXPECT_GE(Timing_Time() - start, 30000);
}

TEST(Timing, StartKeepsTheWallClock)
{
    timeval before;
    gettimeofday(&before, nullptr);
    Timing_Init();
    int64_t wall = (int64_t)before.tv_sec * 1000000 + before.tv_usec;
    // The wall clock was read before Timing_Init, so the stored start cannot be earlier unless the
    // system clock is set back in between.
    EXPECT_GE(g_TimingStart, wall);
    EXPECT_LT(g_TimingStart - wall, kBoundUs);
    EXPECT_GE(Timing_Time(), 0);
    EXPECT_LT(Timing_Time(), kBoundUs);
}

// The engine clock: 64-bit microseconds since Timing_Init on a monotonic clock, waits and
// sleeps, and timing sources that follow the clock or advance a fixed step per update.
#pragma once

#include <cstdint>

// Wall-clock microseconds (since 1970) at Timing_Init; Timing_Time() + g_TimingStart is the
// wall-clock time now (random seeding uses it).
extern int64_t g_TimingStart;

// Takes the start time; called once at start-up before anything reads the clock.
void Timing_Init();
// Microseconds since Timing_Init (monotonic: never goes back).
int64_t Timing_Time();
// Busy-waits for us microseconds; returns the last clock reading.
int64_t Timing_Wait(int64_t us);
// Sleeps for us microseconds, sleeping again for any remainder; returns at once for 0 or less.
void Timing_Sleep(int64_t us);
// Replaces the clock Timing_Time reads with a fixed one that moves only when its owner says
// (headless runs and tests); waits and sleeps then return at once. Null restores the real clock.
void Timing_SetClock(int64_t (*now)());

// A timer that follows the real clock (frame rate 0 or less) or advances 1,000,000 / rate
// microseconds per Update (a fixed frame rate).
class CTimingSource {
public:
    // Stores the rate and resets the source.
    void SetFrameRate(double rate);
    // Clears total, delta and paused; last becomes the clock now with a fixed rate, else 0.
    void Reset();
    // Advances last to the new time; delta is the step taken; total grows by it unless paused.
    void Update();
    // The fixed rate; else 1,000,000 / delta when delta is above 0; else 30.
    double GetFPS() const;

    int64_t m_total = 0;      // microseconds accumulated while not paused
    int64_t m_last = 0;       // time of the last update
    bool m_paused = false;
    double m_frameRate = 0;   // above 0: fixed frames per second; else the real clock
    int64_t m_delta = 0;      // microseconds between the last two updates
};

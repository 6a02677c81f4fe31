// The fixed clock of headless runs and tests: while it is set, the contract's clock
// (Platform_GetTime) reads its time, which moves only when its owner moves it, and the event
// wait returns at once.
#pragma once

#include <cstdint>

// Sets the clock to us microseconds (and starts using it).
void FixedClock_Set(int64_t us);
// Moves the clock on by us microseconds.
void FixedClock_Advance(int64_t us);
// Goes back to the real clock.
void FixedClock_Release();
// True while the fixed clock is in use; its time.
bool FixedClock_IsSet();
int64_t FixedClock_Now();

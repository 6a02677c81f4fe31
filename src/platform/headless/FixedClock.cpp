// The fixed clock: a time that moves only when told to.
#include "platform/headless/FixedClock.h"

namespace {
bool s_set = false;
int64_t s_now = 0;
} // namespace

void FixedClock_Set(int64_t us)
{
    s_set = true;
    s_now = us;
}

void FixedClock_Advance(int64_t us) { s_now += us; }

void FixedClock_Release() { s_set = false; }

bool FixedClock_IsSet() { return s_set; }

int64_t FixedClock_Now() { return s_now; }

// Math.random's private generator over the C library's random_r.

#include "js/MathRandom.h"

#include <cstdlib>
#include <cstring>

namespace {

// 128 bytes select the same generator type as rand's default state.
constexpr size_t STATE_BYTES = 128;

char s_state[STATE_BYTES];
random_data s_data;
bool s_ready = false;

void Prepare(unsigned seed)
{
    // NOTE: initstate_r reads the old state pointer of the record, which must start zeroed.
    memset(&s_data, 0, sizeof s_data);
    initstate_r(seed, s_state, STATE_BYTES, &s_data);
    s_ready = true;
}

} // namespace

void JS_Math_SeedRandom(unsigned seed)
{
    if (!s_ready)
        Prepare(seed);
    else
        srandom_r(seed, &s_data);
}

int32_t JS_Math_NextRandom()
{
    if (!s_ready)
        Prepare(1);
    int32_t value = 0;
    random_r(&s_data, &value);
    return value;
}

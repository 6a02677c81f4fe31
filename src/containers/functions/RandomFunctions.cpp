// The random script functions over the engine's WELL512 generator. Real draws scale
// fKZRandom(1); integer draws take a 63-bit number made of two generator words, so their range
// is not limited to 32 bits. Ranges are worked out in unsigned 64-bit arithmetic, so even the
// widest integer arguments cannot overflow.

#include "containers/functions/RandomFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Random.h"
#include "core/Timing.h"

#include <cmath>

namespace {

// Two words: the first the low 32 bits, the second without its top bit the high 31.
uint64_t Draw63()
{
    uint64_t lo = KZRandom();
    uint64_t hi = KZRandom() & 0x7FFFFFFFu;
    return (hi << 32) | lo;
}

// An integer from 0 to n inclusive, or from n to 0 for a negative n.
double IRandom(int64_t n)
{
    // |n + 1| or |n - 1|, which for the extreme values only fits unsigned.
    uint64_t span = n >= 0 ? (uint64_t)n + 1 : (uint64_t)(-(n + 1)) + 2;
    uint64_t r = Draw63() % span;
    return n >= 0 ? (double)r : -(double)r;
}

// An integer from min(a, b) to max(a, b) inclusive.
double IRandomRange(int64_t a, int64_t b)
{
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    uint64_t span = (uint64_t)hi - (uint64_t)lo + 1; // 0 when the range is all 2^64 values
    uint64_t r = Draw63();
    if (span != 0)
        r %= span;
    return (double)(int64_t)((uint64_t)lo + r);
}

uint32_t Randomize()
{
    uint64_t t = (uint64_t)(Timing_Time() + g_TimingStart);
    uint32_t lo = (uint32_t)t;
    uint32_t hi = (uint32_t)(t >> 32);
    uint32_t seed = ((lo << 16) | (lo >> 16)) ^ (hi + lo);
    return InitRandom(seed);
}

void F_Random(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, KZQSL_random(KZGetReal(a, 0))); }

void F_RandomRange(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double from = KZGetReal(a, 0);
    double to = KZGetReal(a, 1);
    Result_SetReal(r, KZQSL_random_range(from, to));
}

void F_IRandom(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, IRandom(KZGetInt64(a, 0))); }

void F_IRandomRange(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    int64_t from = KZGetInt64(a, 0);
    int64_t to = KZGetInt64(a, 1);
    Result_SetReal(r, IRandomRange(from, to));
}

void F_RandomUseOldVersion(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    ChangeToOldPoly(KZGetInt32(a, 0) > 0);
    Result_SetReal(r, 0);
}

void F_RandomSetSeed(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    InitRandom(KZGetUint32(a, 0));
    Result_SetReal(r, 0);
}

void F_RandomGetSeed(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, g_nRandSeed); }

void F_Randomize(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, Randomize()); }

// In registration order: the order fixes the functions' indices.
const SFunctionEntry s_functions[] = {
    {"random", F_Random, 1},
    {"random_range", F_RandomRange, 2},
    {"irandom", F_IRandom, 1},
    {"irandom_range", F_IRandomRange, 2},
    {"random_use_old_version", F_RandomUseOldVersion, 1},
    {"random_set_seed", F_RandomSetSeed, 1},
    {"random_get_seed", F_RandomGetSeed, 0},
    {"randomize", F_Randomize, 0},
    {"randomise", F_Randomize, 0},
};

} // namespace

void InitRandomFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

double KZQSL_random(double n) { return fKZRandom(1) * n; }

double KZQSL_random_range(double a, double b) { return std::fabs(b - a) * fKZRandom(1) + (a < b ? a : b); }

double KZQSL_irandom(int n) { return IRandom(n); }

double KZQSL_irandom_range(int a, int b) { return IRandomRange(a, b); }

int64_t iScript_Random(int64_t n)
{
    if (n == 0)
        return 0;
    uint64_t magnitude = n > 0 ? (uint64_t)n : (uint64_t)(-(n + 1)) + 1;
    int64_t r = (int64_t)(Draw63() % magnitude); // below 2^63: fits
    return n > 0 ? r : -r;
}

/*
 * Checks the script functions that draw random numbers and set the seed: repeatable sequences, the
 * range of each draw, extreme integer arguments, and the direct C++ entry points. Every draw
 * advances one shared generator, so the tests that compare sequences seed it right before each
 * run, either by script call or with InitRandom. Draws collects repeated calls into a list, which
 * the tests then compare or scan for bounds.
 */
#include "containers/MathCall.h"
#include "containers/functions/RandomFunctions.h"
#include "core/Random.h"

#include <cmath>
#include <unistd.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using RandomFunctions = MathFamily;

// Calls the function n times with the same arguments and keeps the results in call order, so two
// lists are equal only if the sequences are.
std::vector<double> Draws(const char* function, const std::vector<KZRValue>& args, int n)
{
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Real(Call(function, args)));
    return out;
}

TEST_F(RandomFunctions, SeedsRepeatTheSequence)
{
    EXPECT_EQ(Real(Call("random_set_seed", {Num(12345)})), 0);
    EXPECT_EQ(Real(Call("random_get_seed", {})), 12345);
    std::vector<double> first = Draws("random", {Num(100)}, 20);
    Call("random_set_seed", {Num(12345)});
    EXPECT_EQ(Draws("random", {Num(100)}, 20), first);

    // The seed is held as an unsigned 32-bit number, so -1 wraps to 4294967295 and is read back as
    // that positive value.
    Call("random_set_seed", {Num(-1)});
    EXPECT_EQ(Real(Call("random_get_seed", {})), 4294967295.0);
    EXPECT_EQ(g_nRandSeed, 4294967295u);
}

// A range case. The integral flag also chooses the check on the ends: whole-number draws must hit
// both, fractional ones must stay below a positive upper bound.
struct SRange {
    const char* function;
    std::vector<KZRValue> args;
    double lo, hi;  // inclusive bounds
    bool integral;
};

TEST_F(RandomFunctions, DrawsStayInTheirRanges)
{
    const SRange cases[] = {
        {"irandom", {Num(3.9)}, 0, 3, true}, // truncated to 3
        {"irandom", {Num(-1)}, -1, 0, true},
        {"irandom", {Num(0)}, 0, 0, true},
        {"irandom_range", {Num(5), Num(2)}, 2, 5, true},
        {"irandom_range", {Num(7), Num(7)}, 7, 7, true},
        {"irandom_range", {Int64(-3), Int64(-1)}, -3, -1, true},
        {"random_range", {Num(3), Num(1)}, 1, 3, false},
        {"random", {Num(-2)}, -2, 0, false},
        {"random", {Num(0)}, 0, 0, false},
    };
    // A fixed seed makes the 400 draws the same on every run, so the demand that both ends appear
    // cannot fail by chance.
    InitRandom(99);
    for (const SRange& c : cases) {
        bool sawLo = false, sawHi = false;
        for (double v : Draws(c.function, c.args, 400)) {
            EXPECT_GE(v, c.lo) << c.function;
            EXPECT_LE(v, c.hi) << c.function;
            if (c.integral) {
                EXPECT_EQ(v, std::floor(v)) << c.function;
            }
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        if (c.integral) {
            EXPECT_TRUE(sawLo && sawHi) << c.function << " covers both ends";
        } else if (c.lo != c.hi) {
            // A negative argument runs from 0 down, as in random(-2), so there the upper bound 0
            // is a permitted draw and is left out of this check.
            EXPECT_FALSE(sawHi && c.hi > 0) << c.function << " never reaches the upper bound";
        }
    }
}

// The widest arguments neither overflow nor divide by zero.
TEST_F(RandomFunctions, ExtremeIntegerRanges)
{
    for (int i = 0; i < 50; ++i) {
        // The span of these bounds does not fit in a signed 64-bit integer. The comparison is
        // loose on purpose: any int64 result meets it, and the point is that the call completes.
        double v = Real(Call("irandom_range", {Int64(INT64_MIN), Int64(INT64_MAX)}));
        EXPECT_GE(v, -9223372036854775808.0);
        v = Real(Call("irandom", {Num(1e300)}));
        EXPECT_GE(v, 0);
        // INT64_MIN has no positive counterpart in 64 bits, so its magnitude cannot simply be
        // taken by negating it.
        v = Real(Call("irandom", {Int64(INT64_MIN)}));
        EXPECT_LE(v, 0);
    }
    // Draws above 32 bits come from the 63-bit number.
    bool above32 = false;
    // Only about 4 in a million values below 1e15 are under 2^32, so one draw above it among 50 is
    // all but certain.
    for (int i = 0; i < 50; ++i)
        above32 |= Real(Call("irandom", {Num(1e15)})) > 4294967296.0;
    EXPECT_TRUE(above32);
    EXPECT_EQ(iScript_Random(0), 0);
    EXPECT_LT(iScript_Random(-5), 1);
}

TEST_F(RandomFunctions, RandomizeSeedsFromTheClock)
{
    double seed = Real(Call("randomize", {}));
    EXPECT_EQ(seed, (double)g_nRandSeed);
    // The pause lets the clock move on, since two equal readings would give equal seeds.
    usleep(2);
    double other = Real(Call("randomise", {}));
    EXPECT_NE(seed, other);
}

TEST_F(RandomFunctions, OldVersionKeepsTheSequence)
{
    InitRandom(5);
    std::vector<double> standard = Draws("random", {Num(1)}, 10);
    Call("random_use_old_version", {Num(1)});
    InitRandom(5);
    EXPECT_EQ(Draws("random", {Num(1)}, 10), standard); // the masks differ in a bit never used
    // The switch lasts beyond the call, so it is put back for the tests that follow.
    Call("random_use_old_version", {Num(0)});
}

TEST_F(RandomFunctions, DirectEntryPoints)
{
    InitRandom(3);
    // Same seed, opposite order of bounds: equal results show that the bounds are sorted before
    // the draw is scaled.
    double a = KZQSL_irandom_range(10, 20);
    InitRandom(3);
    EXPECT_EQ(Real(Call("irandom_range", {Num(20), Num(10)})), a);
    EXPECT_GE(KZQSL_random_range(-1, 1), -1);
    EXPECT_LE(KZQSL_irandom(2), 2);
    EXPECT_LT(KZQSL_random(1), 1);
}

} // namespace

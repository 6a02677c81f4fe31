/*
 * Pins the exact output of the random generator: the sixteen state words a seed produces, the
 * first draws after it and the bounds of the ranged calls. State and index are globals shared by
 * all tests, so each test seeds with InitRandom before it draws.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<uint32_t> State()
{
    return std::vector<uint32_t>(state, state + 16);
}

std::vector<uint32_t> Draw(int n)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(KZRandom());
    }
    return out;
}

} // namespace

TEST(Random, SeedingFillsTheStateFromTheCongruentialSequence)
{
    EXPECT_EQ(InitRandom(0), 0u);
    EXPECT_EQ(State(), (std::vector<uint32_t>{38, 162, 567, 1890, 6210, 20317, 849, 2811, 9218, 30140, 32927,
                                              42028, 6212, 20324, 872, 2886}));
    EXPECT_EQ(g_nRandSeed, 0u);
    EXPECT_EQ(g_RndIndex, 0);

    // Word 0 comes from an arithmetic shift of a negative step, masked to 31 bits.
    Draw(3);
    // The draws above have moved g_RndIndex, so this also shows that seeding sets it back to 0.
    InitRandom(2101988);
    // The first word is 2^31 - 17034, which is -17034 after masking.
    EXPECT_EQ(State(), (std::vector<uint32_t>{2147466614, 42716, 8459, 27662, 24835, 15603, 50991, 35481,
                                              50368, 33447, 43726, 11757, 38432, 60005, 64917, 15422}));
    EXPECT_EQ(g_nRandSeed, 2101988u);
    EXPECT_EQ(g_RndIndex, 0);
}

TEST(Random, Well512Outputs)
{
    InitRandom(0);
    EXPECT_EQ(Draw(5), (std::vector<uint32_t>{0xcf0c5fec, 0xe6e40fce, 0x4d8d590e, 0xee447205, 0x8ca676e8}));
    // Each draw steps the index down by one, modulo 16: 15, 14, 13, 12, 11.
    EXPECT_EQ(g_RndIndex, 11);
    InitRandom(2101988);
    EXPECT_EQ(Draw(5), (std::vector<uint32_t>{0xfe0c6a71, 0xb943ce39, 0x1f57e079, 0x12de2997, 0xae808ead}));
}

TEST(Random, OldMaskDrawsTheSameSequence)
{
    InitRandom(77);
    const std::vector<uint32_t> standard = Draw(200);
    InitRandom(77);
    ChangeToOldPoly(true);
    const std::vector<uint32_t> old = Draw(200);
    // The mask is global too, so it is put back for the tests that follow.
    ChangeToOldPoly(false);
    EXPECT_EQ(old, standard);
}

TEST(Random, RangesStayInBounds)
{
    InitRandom(2101988);
    bool seen[6] = {};
    for (int i = 0; i < 2000; ++i) {
        const uint32_t a = KZRandom(6);
        // A negative range counts by its magnitude, so -6 also yields 0 to 5.
        const uint32_t b = KZRandom(-6);
        ASSERT_LT(a, 6u);
        ASSERT_LT(b, 6u);
        seen[a] = seen[b] = true;
        const double f = fKZRandom(3.5);
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 3.5);
        const int r = iKZRandom();
        ASSERT_GE(r, 0);
    }
    for (bool s : seen) {
        EXPECT_TRUE(s);
    }
    // The magnitude of INT_MIN, 2^31, does not fit an int, so the bound is unsigned.
    EXPECT_LT(KZRandom(INT_MIN), 0x80000000u);

    // A zero range draws nothing instead of dividing by zero.
    const int index = g_RndIndex;
    EXPECT_EQ(KZRandom(0), 0u);
    EXPECT_EQ(g_RndIndex, index);
}

// The generator behind Math.random: the C library's own additive generator (the algorithm of
// rand, a 128-byte state) on a private state, so that its sequence equals rand's after srand
// with the same seed while no other caller of the C library's generator can shift it. Used in
// every mode: the game loop seeds it.
#pragma once

#include <cstdint>

// The seed the game loop gives at start-up and after every game restart.
constexpr unsigned JS_MATH_RANDOM_SEED = 2101988;

// Seeds the generator (as srand would seed rand).
void JS_Math_SeedRandom(unsigned seed);
// The next value, 0 to 2147483647, as rand gives it; an unseeded generator starts as seed 1.
int32_t JS_Math_NextRandom();

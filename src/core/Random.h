// The engine's one pseudo-random generator: WELL512 with a switch to the older tempering mask.
// Game thread only; not thread-safe.
#pragma once

#include <cstdint>

// The generator state: 16 words, at program load the state that InitRandom(0) makes.
extern uint32_t state[16];
// The current state index, 0 to 15.
extern int g_RndIndex;
// The last seed given to InitRandom.
extern uint32_t g_nRandSeed;

// Seeds the generator from a linear congruential sequence; returns the seed.
uint32_t InitRandom(uint32_t seed);
// Selects the older tempering mask 0xDA442D20 (true) or 0xDA442D24 (false) from the next draw on.
void ChangeToOldPoly(bool old);
// The next WELL512 output word.
uint32_t KZRandom();
// The next word with its top bit cleared (0 to 2^31 - 1).
int iKZRandom();
// A uniform real in [0, bound) for a positive bound.
double fKZRandom(double bound);
// The next word modulo |n|, so 0 to |n| - 1; 0 without drawing when n is 0.
uint32_t KZRandom(int n);

// WELL512 pseudo-random numbers shared by every script function and engine feature that needs
// chance. Old projects select the earlier tempering mask through ChangeToOldPoly so that they
// draw the sequences they always drew.
#include "core/Random.h"

// What InitRandom(0) produces: a run that never seeds draws from this state.
uint32_t state[16] = {38, 162, 567, 1890, 6210, 20317, 849, 2811,
                      9218, 30140, 32927, 42028, 6212, 20324, 872, 2886};
int g_RndIndex = 0;
uint32_t g_nRandSeed = 0;

static bool s_nRandomPoly = false;

uint32_t InitRandom(uint32_t seed)
{
    g_nRandSeed = seed;
    // Word 0 keeps 31 bits of the first step (arithmetic shift); the others are 16-bit.
    const uint32_t x0 = seed * 214013u + 2531011u;
    state[0] = static_cast<uint32_t>(static_cast<int32_t>(x0) >> 16) & 0x7FFFFFFFu;
    for (int k = 1; k < 16; ++k) {
        state[k] = (state[k - 1] * 214013u + 2531011u) >> 16;
    }
    g_RndIndex = 0;
    return seed;
}

void ChangeToOldPoly(bool old)
{
    s_nRandomPoly = old;
}

uint32_t KZRandom()
{
    const uint32_t mask = s_nRandomPoly ? 0xDA442D20u : 0xDA442D24u;
    int i = g_RndIndex;
    uint32_t a = state[i];
    uint32_t c = state[(i + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(i + 9) & 15];
    c ^= c >> 11;
    a = state[i] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & mask);
    i = (i + 15) & 15;
    g_RndIndex = i;
    a = state[i];
    state[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[i];
}

int iKZRandom()
{
    return static_cast<int>(KZRandom() & 0x7FFFFFFFu);
}

double fKZRandom(double bound)
{
    const double unit = static_cast<double>(KZRandom()) * (1.0 / 4294967296.0);
    return bound == 1.0 ? unit : unit * bound;
}

uint32_t KZRandom(int n)
{
    // NOTE: a zero range would divide by zero; it gives 0 and leaves the sequence alone.
    if (n == 0) {
        return 0;
    }
    const uint32_t range = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return KZRandom() % range;
}

// The sprite benchmarks' frame: 10,000 rotated, scaled, tinted sprites spread over an 800 x 600
// room, the placement of each one.
#pragma once

#include <cstdint>

constexpr int kBenchSpritesPerFrame = 10000;

// The i-th sprite of a frame whose turn is turn degrees.
struct SBenchSpritePlacement {
    float x, y, scale, angle;
    uint32_t tint;
    SBenchSpritePlacement(int i, float turn)
        : x((float)(i % 100) * 8.0f), y((float)(i / 100) * 6.0f), scale(0.5f + (float)(i % 7) * 0.25f),
          angle(turn + (float)i), tint(0x808080u | (uint32_t)(i * 2654435761u & 0x7F7F7Fu))
    {
    }
};

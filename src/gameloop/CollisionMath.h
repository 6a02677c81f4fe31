// Rounding of room coordinates to the integer pixels of bounding boxes and precise tests.
// Results are kept within +-2^29 so that the arithmetic done on box edges (edge + 1, sums and
// differences of edges) never overflows; no room comes near that size, and single precision
// has lost whole pixels long before it.
#pragma once

#include <cmath>
#include <cstdint>

constexpr int32_t COLLISION_COORD_LIMIT = 1 << 29;

// A whole number of type double brought into the coordinate range; NaN gives 0.
inline int32_t Collision_Clamp(double v)
{
    if (v != v)
        return 0;
    if (v < -(double)COLLISION_COORD_LIMIT)
        return -COLLISION_COORD_LIMIT;
    if (v > (double)COLLISION_COORD_LIMIT)
        return COLLISION_COORD_LIMIT;
    return (int32_t)v;
}

// lrint: to the nearest integer, ties to even.
inline int32_t Collision_Round(float v) { return Collision_Clamp(std::nearbyint((double)v)); }

// Toward zero.
inline int32_t Collision_Trunc(float v) { return Collision_Clamp(std::trunc((double)v)); }

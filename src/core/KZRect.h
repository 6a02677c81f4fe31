// The engine's rectangle: bounding boxes of sprites and instances, inclusive integer edges.
#pragma once

#include <cstdint>

struct tagKZRECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

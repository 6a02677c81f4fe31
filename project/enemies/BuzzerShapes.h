// obj_Buzzer's exported drawing: eight frames of six shapes out of twelve, A to L, all animating.
// Frames 5 to 7 draw what frame 0 draws and frame 4 what frame 1 draws; frame 3 has K and L of
// its own and draws its three sprite-39 shapes first.
#pragma once

#include "EnemyDraw.h"

#include <iterator>

// Shapes A to L {fill sprite, animating, dx, dy, sx, sy, r, outline colour}.
inline constexpr SEnemyShape kBuzzerShapes[] = {
    {20, true, -17, -13, 0.5, 0.5, 0, 12596200}, // A
    {20, true, -17, 15, 0.5, 0.5, 0, 12596200}, // B
    {39, true, 25, 3, 0.24, 0.53, 270, 14757031}, // C
    {39, true, 16, 19, 0.24, 0.53, 231, 14757031}, // D
    {39, true, 16, -15, 0.24, 0.43, -49, 14757031}, // E
    {22, true, 2, 1, 0.5, 0.5, 0, 2621317}, // F
    {39, true, 12, 11, 0.24, 0.53, 250, 14757031}, // G
    {39, true, 15, -8, 0.24, 0.43, -72, 14757031}, // H
    {39, true, 7, 14, 0.24, 0.53, 231, 14757031}, // I
    {39, true, 12, -11, 0.24, 0.43, -49, 14757031}, // J
    {39, true, 15, -4, 0.24, 0.43, -83, 14757031}, // K
    {39, true, 15, 10, 0.24, 0.53, 264, 14757031}, // L
};

// Each frame's shapes in drawing order, a row per frame (A is 0 ... L is 11).
inline constexpr uint8_t kBuzzerFrames[8 * 6] = {
    0, 1, 2, 3, 4, 5,
    0, 1, 2, 6, 7, 5,
    0, 1, 2, 8, 9, 5,
    10, 2, 11, 0, 1, 5,
    0, 1, 2, 6, 7, 5,
    0, 1, 2, 3, 4, 5,
    0, 1, 2, 3, 4, 5,
    0, 1, 2, 3, 4, 5,
};

// Lines per case 20 (frame k's statements from line 2 + 20k, closed on 20(k + 1)).
inline constexpr SEnemyDrawEvent kBuzzerDraw = {
    "qsl_Object_obj_Buzzer_Draw_0", 8, 6, 20, 160, kBuzzerShapes, (int)std::size(kBuzzerShapes), kBuzzerFrames, false};
static_assert(EnemyDraw_Valid(kBuzzerDraw));

// The event's floor result, kept between runs.
extern KZRValue gs_ret95;

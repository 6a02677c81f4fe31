// obj_SeaDaddy's exported drawing: one frame of 30 shapes, of which 1 to 4 and 28 to 30 animate
// (the ones outlined in 2487551).
#pragma once

#include "EnemyDraw.h"

#include <iterator>

// Shapes 1 to 30 {fill sprite, animating, dx, dy, sx, sy, r, outline colour}; a whole sx or sy
// is an integer constant of the export, any other a double.
inline constexpr SEnemyShape kSeaDaddyShapes[] = {
    {20, true, 24, -173, 0.5, 0.5, 192, 2487551}, // 1
    {20, true, 3, -206, 0.5, 0.5, 212, 2487551}, // 2
    {10, true, -44, -230, 0.55, -0.36, -38, 2487551}, // 3
    {20, true, 30, -119, 0.5, 0.5, 198, 2487551}, // 4
    {35, false, -163, -192, 0.58, 0.85, 108, 12596200}, // 5
    {20, false, -199, -193, 0.42, 0.64, -39, 14757031}, // 6
    {10, false, -105, -222, 1, -0.71, -59, 14757031}, // 7
    {10, false, -73, -233, 1, -0.6, -43, 12596200}, // 8
    {10, false, -94, -201, -1, 0.66, 85, 14757031}, // 9
    {10, false, -51, -213, -1, 0.59, 85, 14757031}, // 10
    {10, false, -39, -175, -1, 0.64, 57, 12596200}, // 11
    {10, false, -24, -190, -1, 0.57, 66, 12596200}, // 12
    {10, false, -3, -173, 0.81, 0.57, 17, 12596200}, // 13
    {16, false, -37, -138, -0.78, -0.98, 163, 12596200}, // 14
    {10, false, 0, -106, 1, 1, 13, 14757031}, // 15
    {16, false, -51, -94, 0.75, 1, 211, 14757031}, // 16
    {16, false, -66, -63, -0.66, 1, 40, 12596200}, // 17
    {10, false, -14, -61, 1, 1, 19, 12596200}, // 18
    {10, false, 7, -25, 1, 0.9, -32, 14757031}, // 19
    {16, false, -43, -12, -0.78, 0.9, 179, 12596200}, // 20
    {10, false, -20, 36, 0.9, 1, 39, 14757031}, // 21
    {10, false, 3, 37, 1, 1, 37, 14757031}, // 22
    {10, false, 12, 62, 0.85, 1, 37, 12596200}, // 23
    {10, false, 24, 104, 0.98, 0.33, -35, 14757031}, // 24
    {10, false, 24, 126, 0.89, 0.51, -45, 12596200}, // 25
    {10, false, -10, 127, 0.63, 0.54, 44, 14757031}, // 26
    {10, false, -24, 97, 0.32, -0.25, -62, 12596200}, // 27
    {10, true, 35, -44, 0.87, 0.54, -5, 2487551}, // 28
    {12, true, -106, -226, -0.37, 0.39, 131, 2487551}, // 29
    {20, true, -9, 95, -0.24, 0.56, -32, 2487551}, // 30
};
inline constexpr std::array<uint8_t, 30> kSeaDaddyFrame = EnemyDraw_InOrder<30>();

// Shape k's statements on lines 3k - 1 and 3k, the break on 92; only floor(frame) 0 draws.
inline constexpr SEnemyDrawEvent kSeaDaddyDraw = {"qsl_Object_obj_SeaDaddy_Draw_0", 1, 30, 92, 92, kSeaDaddyShapes,
                                                  (int)std::size(kSeaDaddyShapes), kSeaDaddyFrame.data(), false};
static_assert(EnemyDraw_Valid(kSeaDaddyDraw));

// The event's floor result, kept between runs.
extern KZRValue gs_ret98;

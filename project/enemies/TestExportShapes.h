// obj_test_export_1_1_1_1's exported drawing: five frames of the same twenty shape positions, in
// ascending order. Each position keeps its sprite, animating flag, scales and colour (the first
// table); only its offsets and angle depend on the frame (the second). Frame 4 repeats frame 0.
#pragma once

#include "EnemyDraw.h"

// Positions 0 to 19 {fill sprite, animating, sx, sy, outline colour}: twelve animating wings,
// four still wings, four drops.
inline constexpr SEnemyShape kTestExportPositions[20] = {
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 0
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 1
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 2
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 3
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 4
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 5
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 6
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 7
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 8
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 9
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 1533439}, // 10
    {.fill = 20, .animating = true, .sx = 0.5, .sy = 0.5, .colour = 14757031}, // 11
    {.fill = 20, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 12
    {.fill = 20, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 13
    {.fill = 20, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 14
    {.fill = 20, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 15
    {.fill = 12, .animating = false, .sx = 0.35, .sy = 0.35, .colour = 2621317}, // 16
    {.fill = 12, .animating = false, .sx = 0.39, .sy = 0.32, .colour = 2621317}, // 17
    {.fill = 12, .animating = false, .sx = 0.35, .sy = 0.34, .colour = 2621317}, // 18
    {.fill = 12, .animating = false, .sx = 0.36, .sy = 0.39, .colour = 2621317}, // 19
};

// {dx, dy, r} of each position in frames 0 to 4.
inline constexpr SEnemyPlacement kTestExportPlacements[20][5] = {
    {{-8, -14, 120}, {-8, -14, 120}, {-8, -14, 120}, {-11, -20, 120}, {-8, -14, 120}}, // 0
    {{0, -17, 90}, {0, -21, 90}, {0, -17, 90}, {0, -17, 90}, {0, -17, 90}}, // 1
    {{19, 0, 0}, {19, 0, 0}, {19, 0, 0}, {24, 0, 0}, {19, 0, 0}}, // 2
    {{-14, -7, 150}, {-20, -9, 150}, {-14, -7, 150}, {-14, -7, 150}, {-14, -7, 150}}, // 3
    {{9, -14, 60}, {9, -14, 60}, {9, -14, 60}, {11, -20, 60}, {9, -14, 60}}, // 4
    {{16, -8, 30}, {22, -11, 30}, {16, -8, 30}, {16, -8, 30}, {16, -8, 30}}, // 5
    {{3, 14, 270}, {3, 20, 270}, {3, 14, 270}, {3, 14, 270}, {3, 14, 270}}, // 6
    {{-5, 13, 240}, {-5, 13, 240}, {-5, 13, 240}, {-9, 18, 240}, {-5, 13, 240}}, // 7
    {{-11, 9, 210}, {-17, 11, 210}, {-11, 9, 210}, {-11, 9, 210}, {-11, 9, 210}}, // 8
    {{-15, 2, 180}, {-15, 2, 180}, {-15, 2, 180}, {-21, 1, 180}, {-15, 2, 180}}, // 9
    {{17, 9, 330}, {22, 11, 330}, {17, 9, 330}, {17, 9, 330}, {17, 9, 330}}, // 10
    {{11, 12, 300}, {11, 12, 300}, {11, 12, 300}, {14, 20, 300}, {11, 12, 300}}, // 11
    {{-5, -7, 315}, {-7, -4, 335}, {-7, -1, 5}, {-8, 2, 15}, {-5, -7, 315}}, // 12
    {{-5, 9, 45}, {-3, 6, 65}, {2, 9, 85}, {5, 10, 105}, {-5, 9, 45}}, // 13
    {{9, 10, 135}, {11, 8, 155}, {13, 0, 175}, {14, -2, 195}, {9, 10, 135}}, // 14
    {{9, -6, 225}, {8, -6, 245}, {2, -10, 265}, {-1, -10, 285}, {9, -6, 225}}, // 15
    {{12, 0, 0}, {12, 0, 0}, {12, 0, 0}, {12, 0, 0}, {12, 0, 0}}, // 16
    {{4, -8, 0}, {4, -8, 0}, {4, -8, 0}, {4, -8, 0}, {4, -8, 0}}, // 17
    {{-6, 0, 0}, {-6, 0, 0}, {-6, 0, 0}, {-6, 0, 0}, {-6, 0, 0}}, // 18
    {{5, 8, 0}, {5, 8, 0}, {5, 8, 0}, {5, 8, 0}, {5, 8, 0}}, // 19
};

inline constexpr std::array<SEnemyShape, 100> kTestExportShapes =
    EnemyDraw_Place(kTestExportPositions, kTestExportPlacements);
inline constexpr std::array<uint8_t, 100> kTestExportFrames = EnemyDraw_InOrder<100>();

// Lines per case 62 (frame k's statements from line 2 + 62k, closed on 62(k + 1)), but the last
// case closes on 309, the line after its last outline.
inline constexpr SEnemyDrawEvent kTestExportDraw = {
    "qsl_Object_obj_test_export_1_1_1_1_Draw_0", 5, 20, 62, 309, kTestExportShapes.data(), 100, kTestExportFrames.data(),
    false};
static_assert(EnemyDraw_Valid(kTestExportDraw));

// The event's floor result, kept between runs.
extern KZRValue gs_ret104;

// The exported drawing that obj_Honey and obj_test_export_1_1_1 share: three frames of 18
// shapes. The frames differ only in where shapes 6 to 9 stand and how they are turned; the two
// events differ only in their name and their floor result.
#pragma once

#include "EnemyDraw.h"

// Shapes 0 to 17 {fill sprite, animating, sx, sy, outline colour}; a whole sx or sy is an
// integer constant of the export, any other a double.
inline constexpr SEnemyShape kHoneyShapes[18] = {
    {.fill = 12, .animating = true, .sx = 1, .sy = -1, .colour = 16777215}, // 0
    {.fill = 10, .animating = true, .sx = 0.12, .sy = -0.15, .colour = 16777215}, // 1
    {.fill = 10, .animating = false, .sx = 0.25, .sy = 0.29, .colour = 2487551}, // 2
    {.fill = 10, .animating = true, .sx = -0.15, .sy = -0.15, .colour = 16777215}, // 3
    {.fill = 10, .animating = false, .sx = -0.25, .sy = -0.29, .colour = 2487551}, // 4
    {.fill = 12, .animating = true, .sx = 0.69, .sy = 0.58, .colour = 16777215}, // 5
    {.fill = 10, .animating = false, .sx = 0.26, .sy = -0.52, .colour = 2487551}, // 6
    {.fill = 10, .animating = false, .sx = 0.26, .sy = 0.52, .colour = 2487551}, // 7
    {.fill = 20, .animating = true, .sx = 0.9, .sy = 0.9, .colour = 16777215}, // 8
    {.fill = 20, .animating = true, .sx = -0.9, .sy = -0.9, .colour = 16777215}, // 9
    {.fill = 24, .animating = false, .sx = 0.69, .sy = 0.6, .colour = 2487551}, // 10
    {.fill = 39, .animating = true, .sx = 0.45, .sy = -0.28, .colour = 16777215}, // 11
    {.fill = 22, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 12
    {.fill = 22, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 13
    {.fill = 12, .animating = false, .sx = 0.5, .sy = 0.5, .colour = 2487551}, // 14
    {.fill = 12, .animating = false, .sx = 0.35, .sy = 0.31, .colour = 2487551}, // 15
    {.fill = 35, .animating = false, .sx = 0.04, .sy = 0.22, .colour = 2487551}, // 16
    {.fill = 35, .animating = false, .sx = 0.04, .sy = 0.22, .colour = 2487551}, // 17
};

// {dx, dy, r} of each shape in frames 0 to 2.
inline constexpr SEnemyPlacement kHoneyPlacements[18][3] = {
    {{-22, 0, -90}, {-22, 0, -90}, {-22, 0, -90}}, // 0
    {{49, -48, -13}, {49, -48, -13}, {49, -48, -13}}, // 1
    {{34, -27, -49}, {34, -27, -49}, {34, -27, -49}}, // 2
    {{56, 43, 189}, {56, 43, 189}, {56, 43, 189}}, // 3
    {{44, 23, 222}, {44, 23, 222}, {44, 23, 222}}, // 4
    {{44, 1, -88}, {44, 1, -88}, {44, 1, -88}}, // 5
    {{-19, 43, -61}, {-18, 36, -70}, {-9, 42, -25}}, // 6
    {{-15, -41, 241}, {-18, -37, 260}, {-14, -45, 216}}, // 7
    {{-10, 38, 17}, {-6, 23, 3}, {-7, 40, 41}}, // 8
    {{-7, -37, 163}, {-7, -30, 176}, {-4, -39, 145}}, // 9
    {{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}, // 10
    {{18, 0, -90}, {18, 0, -90}, {18, 0, -90}}, // 11
    {{28, -17, 0}, {28, -17, 0}, {28, -17, 0}}, // 12
    {{29, 21, 0}, {29, 21, 0}, {29, 21, 0}}, // 13
    {{39, 0, -89}, {39, 0, -89}, {39, 0, -89}}, // 14
    {{55, -2, -90}, {55, -2, -90}, {55, -2, -90}}, // 15
    {{60, -16, -14}, {60, -16, -14}, {60, -16, -14}}, // 16
    {{60, 11, 11}, {60, 11, 11}, {60, 11, 11}}, // 17
};

inline constexpr std::array<SEnemyShape, 54> kHoneyRecords = EnemyDraw_Place(kHoneyShapes, kHoneyPlacements);
inline constexpr std::array<uint8_t, 54> kHoneyFrames = EnemyDraw_InOrder<54>();

// Lines per case 56 (frame f's statements from line 2 + 56f, closed on 56(f + 1)).
inline constexpr SEnemyDrawEvent kHoneyDraw = {"qsl_Object_obj_Honey_Draw_0", 3, 18, 56, 168, kHoneyRecords.data(), 54,
                                               kHoneyFrames.data(), false};
inline constexpr SEnemyDrawEvent kTestExportHalfDraw = {"qsl_Object_obj_test_export_1_1_1_Draw_0", 3, 18, 56, 168,
                                                        kHoneyRecords.data(), 54, kHoneyFrames.data(), false};
static_assert(EnemyDraw_Valid(kHoneyDraw) && EnemyDraw_Valid(kTestExportHalfDraw));

// The events' floor results, kept between runs.
extern KZRValue gs_ret92;
extern KZRValue gs_ret39;

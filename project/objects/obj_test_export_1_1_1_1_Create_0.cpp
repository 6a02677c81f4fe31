// obj_test_export_1_1_1_1: Create event (code 101). Sets the drawing variables: five frames at full
// size, a frame speed of 0 and a turning speed.
#include "EnemyStep.h"

void qsl_Object_obj_test_export_1_1_1_1_Create_0(CInstance* self, CInstance* other)
{
    static constexpr SEnemyStart kStarts[] = {
        {1, slot_subImage, 0},
        {2, slot_rot, 0},
        {3, slot_frame_number, 5},
        {4, slot_frame, 0},
        {5, slot_alpha, 1},
        {6, slot_xScale, 1},
        {7, slot_yScale, 1},
        {8, slot_animationSpeed, 0.33},
        {9, slot_frameSpeed, 0},
        {11, slot_rotSpeed, 2},
    };
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_1_Create_0", kStarts[0].line);
    Enemy_Start(self, trace, kStarts);
}

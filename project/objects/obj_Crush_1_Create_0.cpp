// obj_Crush_1: Create event (code 98). Sets the drawing and animation variables: half size, eight
// poses, the speeds of sub-image and frame, not held.
#include "EnemyStep.h"

void qsl_Object_obj_Crush_1_Create_0(CInstance* self, CInstance* other)
{
    static constexpr SEnemyStart kStarts[] = {
        {0, slot_subImage, 0},
        {1, slot_rot, 0},
        {2, slot_frame_number, 8},
        {3, slot_frame, 0},
        {4, slot_alpha, 1},
        {5, slot_xScale, 0.5},
        {6, slot_yScale, 0.5},
        {7, slot_animationSpeed, 0.33},
        {8, slot_frameSpeed, 0.33},
        {9, slot_rotSpeed, 2},
        {11, slot_stall, 0},
    };
    SKZStackTrace trace("qsl_Object_obj_Crush_1_Create_0", kStarts[0].line);
    Enemy_Start(self, trace, kStarts);
}

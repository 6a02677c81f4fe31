// obj_Honey: Create event (code 89). Sets the drawing variables (three frames, mirrored on both
// axes) and a still speed pair.
#include "EnemyStep.h"

void qsl_Object_obj_Honey_Create_0(CInstance* self, CInstance* other)
{
    static constexpr SEnemyStart kStarts[] = {
        {1, slot_subImage, 0},
        {2, slot_rot, 0},
        {3, slot_frame_number, 3},
        {4, slot_frame, 0},
        {5, slot_alpha, 1},
        {6, slot_xScale, -1},
        {7, slot_yScale, -1},
        {8, slot_xSpeed, 0},
        {10, slot_ySpeed, 0},
    };
    SKZStackTrace trace("qsl_Object_obj_Honey_Create_0", kStarts[0].line);
    Enemy_Start(self, trace, kStarts);
}

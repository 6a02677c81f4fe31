// obj_Buzzer: Create event (code 92). Sets the drawing variables: three frames at full size.
#include "EnemyStep.h"

void qsl_Object_obj_Buzzer_Create_0(CInstance* self, CInstance* other)
{
    static constexpr SEnemyStart kStarts[] = {
        {1, slot_subImage, 0},
        {2, slot_rot, 0},
        {3, slot_frame_number, 3},
        {4, slot_frame, 0},
        {5, slot_alpha, 1},
        {6, slot_xScale, 1},
        {8, slot_yScale, 1},
    };
    SKZStackTrace trace("qsl_Object_obj_Buzzer_Create_0", kStarts[0].line);
    Enemy_Start(self, trace, kStarts);
}

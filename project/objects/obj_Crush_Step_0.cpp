// obj_Crush: Step event (code 87). Advances the sub-image, and unless the animation is held the
// frame: reaching frame 5 holds it there for one and a half seconds' worth of steps (alarm 0 ends
// the hold), reaching frame_number starts it again from 0.
#include "EnemyStep.h"

void qsl_Object_obj_Crush_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, slot_animationSpeed);
    trace.line = 7;
    if (QSL_True(QSL_Self(self, slot_stall)))
        return;
    trace.line = 8;
    Enemy_Advance(self, slot_frame, slot_frameSpeed);
    trace.line = 9;
    if (QSL_Ge(QSL_Real(QSL_Self(self, slot_frame)), 5) && QSL_Lt(QSL_Real(QSL_Self(self, slot_frame)), 6)) {
        trace.line = 10;
        Enemy_SetNumber(QSL_Self(self, slot_stall), 1);
        trace.line = 11;
        KZRValue speed;
        Variable_GetValue_Direct(self, g_VAR_room_speed.id, ARRAY_INDEX_NONE, &speed);
        KZRValue hold;
        hold = speed * 1.5;
        Variable_SetValue_Direct(self, g_VAR_alarm.id, 0, &hold);
    }
    trace.line = 13;
    if (Enemy_Reaches(QSL_Self(self, slot_frame), QSL_Self(self, slot_frame_number))) {
        trace.line = 14;
        Enemy_SetNumber(QSL_Self(self, slot_frame), 0);
    }
}

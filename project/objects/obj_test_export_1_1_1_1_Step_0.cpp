// obj_test_export_1_1_1_1: Step event (code 102). Advances the sub-image and the frame by the
// instance's speeds, and turns: rot grows by rotSpeed and goes back to 0 on reaching 360.
#include "EnemyStep.h"

void qsl_Object_obj_test_export_1_1_1_1_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_1_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, slot_animationSpeed);
    Enemy_StepFrame(self, trace, 6, 7, 8, slot_frameSpeed);
    trace.line = 11;
    Enemy_Advance(self, slot_rot, slot_rotSpeed);
    trace.line = 12;
    if (QSL_Ge(QSL_Real(QSL_Self(self, slot_rot)), 360)) {
        trace.line = 13;
        Enemy_SetNumber(QSL_Self(self, slot_rot), 0);
    }
}

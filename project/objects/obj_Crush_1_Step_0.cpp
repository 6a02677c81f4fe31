// obj_Crush_1: Step event (code 99). Advances the sub-image and the pose by the instance's speeds;
// the pose starts again from 0 at every 25th step.
#include "EnemyStep.h"

void qsl_Object_obj_Crush_1_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_1_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, slot_animationSpeed);
    Enemy_StepFrame(self, trace, 7, 8, 9, slot_frameSpeed);
}

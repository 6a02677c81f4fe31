// obj_SeaDaddy: Step event (code 96). Advances the sub-image and the frame by the instance's
// speeds (the frame's is 0, so it stays at its one frame).
#include "EnemyStep.h"

void qsl_Object_obj_SeaDaddy_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SeaDaddy_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, slot_animationSpeed);
    Enemy_StepFrame(self, trace, 6, 7, 8, slot_frameSpeed);
}

// obj_Buzzer: Step event (code 93). Advances the sub-image and the frame by 0.33 each.
#include "EnemyStep.h"

void qsl_Object_obj_Buzzer_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Buzzer_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, kEnemyConstantSpeed);
    Enemy_StepFrame(self, trace, 6, 7, 8, kEnemyConstantSpeed);
}

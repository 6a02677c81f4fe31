// obj_test_export_1_1_1: Step event (code 37). Advances the sub-image and the frame by 0.33 each,
// whatever speeds the instance holds.
#include "EnemyStep.h"

void qsl_Object_obj_test_export_1_1_1_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_Step_0", 1);
    Enemy_StepSubImage(self, other, trace, 1, 2, 3, kEnemyConstantSpeed);
    Enemy_StepFrame(self, trace, 6, 7, 8, kEnemyConstantSpeed);
}

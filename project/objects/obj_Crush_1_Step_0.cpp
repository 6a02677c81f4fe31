// obj_Crush_1: Step event (code 99).
#include "QSLCode.h"

void qsl_Object_obj_Crush_1_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_1_Step_0", -1);
}

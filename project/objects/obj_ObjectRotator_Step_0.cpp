// obj_ObjectRotator: Step event (code 27).
#include "QSLCode.h"

void qsl_Object_obj_ObjectRotator_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Step_0", -1);
}

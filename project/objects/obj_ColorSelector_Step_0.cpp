// obj_ColorSelector: Step event (code 11).
#include "QSLCode.h"

void qsl_Object_obj_ColorSelector_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Step_0", -1);
}

// obj_Canvas_Object: Step event (code 14).
#include "QSLCode.h"

void qsl_Object_obj_Canvas_Object_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Step_0", -1);
}

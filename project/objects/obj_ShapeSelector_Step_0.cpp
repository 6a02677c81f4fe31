// obj_ShapeSelector: Step event (code 5).
#include "QSLCode.h"

void qsl_Object_obj_ShapeSelector_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Step_0", -1);
}

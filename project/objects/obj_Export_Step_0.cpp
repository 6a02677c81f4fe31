// obj_Export: Step event (code 34).
#include "QSLCode.h"

void qsl_Object_obj_Export_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Export_Step_0", -1);
}

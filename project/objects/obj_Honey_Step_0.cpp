// obj_Honey: Step event (code 90).
#include "QSLCode.h"

void qsl_Object_obj_Honey_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Honey_Step_0", -1);
}

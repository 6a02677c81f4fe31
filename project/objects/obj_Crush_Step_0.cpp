// obj_Crush: Step event (code 87).
#include "QSLCode.h"

void qsl_Object_obj_Crush_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Step_0", -1);
}

// obj_Frame: Step event (code 64).
#include "QSLCode.h"

void qsl_Object_obj_Frame_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Step_0", -1);
}

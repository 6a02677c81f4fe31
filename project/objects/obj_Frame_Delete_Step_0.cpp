// obj_Frame_Delete: Step event (code 72).
#include "QSLCode.h"

void qsl_Object_obj_Frame_Delete_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Delete_Step_0", -1);
}

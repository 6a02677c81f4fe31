// obj_List_Bottom: Step event (code 46).
#include "QSLCode.h"

void qsl_Object_obj_List_Bottom_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Bottom_Step_0", -1);
}

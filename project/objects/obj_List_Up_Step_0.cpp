// obj_List_Up: Step event (code 40).
#include "QSLCode.h"

void qsl_Object_obj_List_Up_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Up_Step_0", -1);
}

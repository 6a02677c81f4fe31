// obj_List_Down: Step event (code 43).
#include "QSLCode.h"

void qsl_Object_obj_List_Down_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Down_Step_0", -1);
}

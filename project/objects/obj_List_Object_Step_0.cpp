// obj_List_Object: Step event (code 21).
#include "QSLCode.h"

void qsl_Object_obj_List_Object_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Step_0", -1);
}

// obj_List_Top: Step event (code 49).
#include "QSLCode.h"

void qsl_Object_obj_List_Top_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Top_Step_0", -1);
}

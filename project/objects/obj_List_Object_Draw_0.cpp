// obj_List_Object: Draw event (code 22).
#include "QSLCode.h"

void qsl_Object_obj_List_Object_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Draw_0", -1);
}

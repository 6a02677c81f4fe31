// obj_List_Down: Create event (code 42).
#include "QSLCode.h"

void qsl_Object_obj_List_Down_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Down_Create_0", -1);
}

// obj_List_Bottom: Create event (code 45).
#include "QSLCode.h"

void qsl_Object_obj_List_Bottom_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Bottom_Create_0", -1);
}

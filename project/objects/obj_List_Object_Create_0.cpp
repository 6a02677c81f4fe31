// obj_List_Object: Create event (code 19).
#include "QSLCode.h"

void qsl_Object_obj_List_Object_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Create_0", -1);
}

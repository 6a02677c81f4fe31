// obj_List_Object: Destroy event (code 20).
#include "QSLCode.h"

void qsl_Object_obj_List_Object_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Destroy_0", -1);
}

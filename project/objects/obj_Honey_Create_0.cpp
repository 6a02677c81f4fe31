// obj_Honey: Create event (code 89).
#include "QSLCode.h"

void qsl_Object_obj_Honey_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Honey_Create_0", -1);
}

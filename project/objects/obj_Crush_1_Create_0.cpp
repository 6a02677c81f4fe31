// obj_Crush_1: Create event (code 98).
#include "QSLCode.h"

void qsl_Object_obj_Crush_1_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_1_Create_0", -1);
}

// obj_Crush: Create event (code 85).
#include "QSLCode.h"

void qsl_Object_obj_Crush_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Create_0", -1);
}

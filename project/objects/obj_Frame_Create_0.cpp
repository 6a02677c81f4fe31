// obj_Frame: Create event (code 63).
#include "QSLCode.h"

void qsl_Object_obj_Frame_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Create_0", -1);
}

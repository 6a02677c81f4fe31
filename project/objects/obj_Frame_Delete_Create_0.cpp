// obj_Frame_Delete: Create event (code 71).
#include "QSLCode.h"

void qsl_Object_obj_Frame_Delete_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Delete_Create_0", -1);
}

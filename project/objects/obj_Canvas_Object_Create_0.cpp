// obj_Canvas_Object: Create event (code 13).
#include "QSLCode.h"

void qsl_Object_obj_Canvas_Object_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Create_0", -1);
}

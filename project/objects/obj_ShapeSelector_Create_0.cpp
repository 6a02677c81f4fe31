// obj_ShapeSelector: Create event (code 4).
#include "QSLCode.h"

void qsl_Object_obj_ShapeSelector_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Create_0", -1);
}

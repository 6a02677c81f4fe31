// obj_ShapeSelector: Draw event (code 6).
#include "QSLCode.h"

void qsl_Object_obj_ShapeSelector_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Draw_0", -1);
}

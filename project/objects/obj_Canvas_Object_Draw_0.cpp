// obj_Canvas_Object: Draw event (code 15).
#include "QSLCode.h"

void qsl_Object_obj_Canvas_Object_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Draw_0", -1);
}

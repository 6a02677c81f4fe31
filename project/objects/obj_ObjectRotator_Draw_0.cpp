// obj_ObjectRotator: Draw event (code 28).
#include "QSLCode.h"

void qsl_Object_obj_ObjectRotator_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Draw_0", -1);
}

// obj_ColorSelector: Draw event (code 12).
#include "QSLCode.h"

void qsl_Object_obj_ColorSelector_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Draw_0", -1);
}

// con_Canvas: Draw event (code 9).
#include "QSLCode.h"

void qsl_Object_con_Canvas_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Draw_0", -1);
}

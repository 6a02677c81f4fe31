// con_Canvas: Step event (code 8).
#include "QSLCode.h"

void qsl_Object_con_Canvas_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Step_0", -1);
}

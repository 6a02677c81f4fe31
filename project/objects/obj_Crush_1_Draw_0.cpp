// obj_Crush_1: Draw event (code 100).
#include "QSLCode.h"

void qsl_Object_obj_Crush_1_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_1_Draw_0", -1);
}

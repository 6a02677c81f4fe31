// obj_Crush: Draw event (code 88).
#include "QSLCode.h"

void qsl_Object_obj_Crush_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Draw_0", -1);
}

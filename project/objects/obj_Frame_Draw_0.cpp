// obj_Frame: Draw event (code 65).
#include "QSLCode.h"

void qsl_Object_obj_Frame_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Draw_0", -1);
}

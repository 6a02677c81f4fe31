// obj_Honey: Draw event (code 91).
#include "QSLCode.h"

void qsl_Object_obj_Honey_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Honey_Draw_0", -1);
}

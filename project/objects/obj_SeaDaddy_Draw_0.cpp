// obj_SeaDaddy: Draw event (code 97).
#include "QSLCode.h"

void qsl_Object_obj_SeaDaddy_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SeaDaddy_Draw_0", -1);
}

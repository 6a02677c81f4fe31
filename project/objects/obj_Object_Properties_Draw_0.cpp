// obj_Object_Properties: Draw event (code 75).
#include "QSLCode.h"

void qsl_Object_obj_Object_Properties_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Object_Properties_Draw_0", -1);
}

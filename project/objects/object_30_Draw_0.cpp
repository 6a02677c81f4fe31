// object_30: Draw event (code 84).
#include "QSLCode.h"

void qsl_Object_object_30_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_object_30_Draw_0", -1);
}

// obj_SeaDaddy: Step event (code 96).
#include "QSLCode.h"

void qsl_Object_obj_SeaDaddy_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SeaDaddy_Step_0", -1);
}

// object_30: Step event (code 83).
#include "QSLCode.h"

void qsl_Object_object_30_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_object_30_Step_0", -1);
}

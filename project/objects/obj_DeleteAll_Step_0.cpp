// obj_DeleteAll: Step event (code 52).
#include "QSLCode.h"

void qsl_Object_obj_DeleteAll_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Step_0", -1);
}

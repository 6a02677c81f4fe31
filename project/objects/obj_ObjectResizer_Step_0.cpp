// obj_ObjectResizer: Step event (code 31).
#include "QSLCode.h"

void qsl_Object_obj_ObjectResizer_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Step_0", -1);
}

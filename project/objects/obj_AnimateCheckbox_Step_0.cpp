// obj_AnimateCheckbox: Step event (code 77).
#include "QSLCode.h"

void qsl_Object_obj_AnimateCheckbox_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Step_0", -1);
}

// obj_textbox: Step event (code 80).
#include "QSLCode.h"

void qsl_Object_obj_textbox_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Step_0", -1);
}

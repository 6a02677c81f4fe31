// obj_Buzzer: Step event (code 93).
#include "QSLCode.h"

void qsl_Object_obj_Buzzer_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Buzzer_Step_0", -1);
}

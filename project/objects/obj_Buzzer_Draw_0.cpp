// obj_Buzzer: Draw event (code 94).
#include "QSLCode.h"

void qsl_Object_obj_Buzzer_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Buzzer_Draw_0", -1);
}

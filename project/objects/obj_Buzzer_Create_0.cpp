// obj_Buzzer: Create event (code 92).
#include "QSLCode.h"

void qsl_Object_obj_Buzzer_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Buzzer_Create_0", -1);
}

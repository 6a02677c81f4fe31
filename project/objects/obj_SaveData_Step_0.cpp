// obj_SaveData: Step event (code 58).
#include "QSLCode.h"

void qsl_Object_obj_SaveData_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SaveData_Step_0", -1);
}

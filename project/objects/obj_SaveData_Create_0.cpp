// obj_SaveData: Create event (code 57).
#include "QSLCode.h"

void qsl_Object_obj_SaveData_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SaveData_Create_0", -1);
}

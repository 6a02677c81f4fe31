// obj_Export: Create event (code 33).
#include "QSLCode.h"

void qsl_Object_obj_Export_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Export_Create_0", -1);
}

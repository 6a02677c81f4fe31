// obj_ObjectRotator: Create event (code 25).
#include "QSLCode.h"

void qsl_Object_obj_ObjectRotator_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Create_0", -1);
}

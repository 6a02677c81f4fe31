// obj_ObjectRotator: Destroy event (code 26).
#include "QSLCode.h"

void qsl_Object_obj_ObjectRotator_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Destroy_0", -1);
}

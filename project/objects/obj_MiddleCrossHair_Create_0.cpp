// obj_MiddleCrossHair: Create event (code 3).
#include "QSLCode.h"

void qsl_Object_obj_MiddleCrossHair_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_MiddleCrossHair_Create_0", -1);
}

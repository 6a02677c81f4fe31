// obj_ColorSelector: Create event (code 10).
#include "QSLCode.h"

void qsl_Object_obj_ColorSelector_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Create_0", -1);
}

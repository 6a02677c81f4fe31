// object_30: Create event (code 82).
#include "QSLCode.h"

void qsl_Object_object_30_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_object_30_Create_0", -1);
}

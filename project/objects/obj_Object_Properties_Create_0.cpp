// obj_Object_Properties: Create event (code 74).
#include "QSLCode.h"

void qsl_Object_obj_Object_Properties_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Object_Properties_Create_0", -1);
}

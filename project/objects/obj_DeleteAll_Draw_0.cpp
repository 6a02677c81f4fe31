// obj_DeleteAll: Draw event (code 53).
#include "QSLCode.h"

void qsl_Object_obj_DeleteAll_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Draw_0", -1);
}

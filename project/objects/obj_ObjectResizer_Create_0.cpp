// obj_ObjectResizer: Create event (code 29).
#include "QSLCode.h"

void qsl_Object_obj_ObjectResizer_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Create_0", -1);
}

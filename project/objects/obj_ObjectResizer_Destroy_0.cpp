// obj_ObjectResizer: Destroy event (code 30).
#include "QSLCode.h"

void qsl_Object_obj_ObjectResizer_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Destroy_0", -1);
}

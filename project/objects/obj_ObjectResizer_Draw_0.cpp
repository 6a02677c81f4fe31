// obj_ObjectResizer: Draw event (code 32).
#include "QSLCode.h"

void qsl_Object_obj_ObjectResizer_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Draw_0", -1);
}

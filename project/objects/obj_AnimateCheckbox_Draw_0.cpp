// obj_AnimateCheckbox: Draw event (code 78).
#include "QSLCode.h"

void qsl_Object_obj_AnimateCheckbox_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Draw_0", -1);
}

// obj_AnimateCheckbox: Create event (code 76).
#include "QSLCode.h"

void qsl_Object_obj_AnimateCheckbox_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Create_0", -1);
}

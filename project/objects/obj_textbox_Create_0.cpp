// obj_textbox: Create event (code 79).
#include "QSLCode.h"

void qsl_Object_obj_textbox_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Create_0", -1);
}

// obj_textbox: Draw event (code 81).
#include "QSLCode.h"

void qsl_Object_obj_textbox_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Draw_0", -1);
}

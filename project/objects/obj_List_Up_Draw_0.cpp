// obj_List_Up: Draw event (code 41).
#include "QSLList.h"

void qsl_Object_obj_List_Up_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Up_Draw_0", 1);
    QSL_OrderButtonDraw(self);
}

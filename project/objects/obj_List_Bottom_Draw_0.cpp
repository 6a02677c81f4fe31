// obj_List_Bottom: Draw event (code 47).
#include "QSLList.h"

// Hands the drawing to QSL_OrderButtonDraw, as obj_List_Down does.
void qsl_Object_obj_List_Bottom_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Bottom_Draw_0", 1);
    QSL_OrderButtonDraw(self);
}

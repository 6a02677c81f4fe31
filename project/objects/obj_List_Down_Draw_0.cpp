// obj_List_Down: Draw event (code 44).
#include "QSLList.h"

// Draws the arrow with the 180-degree turn given to QSL_OrderButtonCreate at creation.
void qsl_Object_obj_List_Down_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Down_Draw_0", 1);
    QSL_OrderButtonDraw(self);
}

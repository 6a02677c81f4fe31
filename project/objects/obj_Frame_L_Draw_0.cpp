// obj_Frame_L: Draw event (code 109).
#include "QSLList.h"

// Draws the button with QSL_OrderButtonDraw, the helper that obj_List_Down uses too.
void qsl_Object_obj_Frame_L_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_L_Draw_0", -1);
    (void)other;
    trace.line = 1;
    QSL_OrderButtonDraw(self);
}

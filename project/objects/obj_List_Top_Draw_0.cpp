// obj_List_Top: Draw event (code 50).
#include "QSLList.h"

// Leaves all the drawing to the shared order-button helper, which needs only self.
void qsl_Object_obj_List_Top_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Top_Draw_0", 1);
    QSL_OrderButtonDraw(self);
}

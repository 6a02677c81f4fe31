// obj_Frame_R: Create event (code 104).
#include "QSLList.h"

// Sets the button up through QSL_OrderButtonCreate with 270, where obj_List_Down passes 180.
void qsl_Object_obj_Frame_R_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_R_Create_0", -1);
    (void)other;
    trace.line = 1;
    QSL_OrderButtonCreate(self, 270);
}

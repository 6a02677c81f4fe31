// obj_List_Down: Create event (code 42). Its arrow is drawn turned by 180 degrees.
#include "QSLList.h"

void qsl_Object_obj_List_Down_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Down_Create_0", 1);
    QSL_OrderButtonCreate(self, 180);
}

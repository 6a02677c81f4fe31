// obj_List_Up: Create event (code 39). Its arrow is drawn unturned.
#include "QSLList.h"

void qsl_Object_obj_List_Up_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Up_Create_0", 1);
    QSL_OrderButtonCreate(self, 0);
}

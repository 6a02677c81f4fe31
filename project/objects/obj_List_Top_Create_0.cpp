// obj_List_Top: Create event (code 48). Its arrow is drawn unturned.
#include "QSLList.h"

void qsl_Object_obj_List_Top_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Top_Create_0", 1);
    QSL_OrderButtonCreate(self, 0);
}

// con_ObjectList: Create event (code 16).
#include "QSLCode.h"

void qsl_Object_con_ObjectList_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Create_0", -1);
}

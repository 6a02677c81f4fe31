// con_ObjectList: Draw event (code 18).
#include "QSLCode.h"

void qsl_Object_con_ObjectList_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Draw_0", -1);
}

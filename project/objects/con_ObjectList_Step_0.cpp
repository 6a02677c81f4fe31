// con_ObjectList: Step event (code 17).
#include "QSLCode.h"

void qsl_Object_con_ObjectList_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Step_0", -1);
}

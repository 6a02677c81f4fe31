// con_Canvas: Create event (code 7).
#include "QSLCode.h"

void qsl_Object_con_Canvas_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Create_0", -1);
}

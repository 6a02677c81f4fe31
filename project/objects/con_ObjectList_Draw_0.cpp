// con_ObjectList: Draw event (code 18). The controller itself draws nothing; the entries draw
// themselves.
#include "QSLCode.h"

void qsl_Object_con_ObjectList_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Draw_0", -1);
}

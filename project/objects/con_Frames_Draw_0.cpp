// con_Frames: Draw event (code 62).
#include "QSLCode.h"

void qsl_Object_con_Frames_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Draw_0", -1);
}

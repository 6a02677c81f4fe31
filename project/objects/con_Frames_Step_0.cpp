// con_Frames: Step event (code 61).
#include "QSLCode.h"

void qsl_Object_con_Frames_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Step_0", -1);
}

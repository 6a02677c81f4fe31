// obj_Play_Frames: Step event (code 69).
#include "QSLCode.h"

void qsl_Object_obj_Play_Frames_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Step_0", -1);
}

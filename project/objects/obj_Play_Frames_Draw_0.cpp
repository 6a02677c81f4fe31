// obj_Play_Frames: Draw event (code 70).
#include "QSLCode.h"

void qsl_Object_obj_Play_Frames_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Draw_0", -1);
}

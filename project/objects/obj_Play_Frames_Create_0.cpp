// obj_Play_Frames: Create event (code 68).
#include "QSLCode.h"

void qsl_Object_obj_Play_Frames_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Create_0", -1);
}

// con_Frames: Create event (code 60).
#include "QSLCode.h"

void qsl_Object_con_Frames_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Frames_Create_0", -1);
}

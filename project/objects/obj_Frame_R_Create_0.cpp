// obj_Frame_R: Create event (code 104).
#include "FrameButtons.h"

void qsl_Object_obj_Frame_R_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_R_Create_0", -1);
    (void)other;
    FrameArrow_Create(self, trace, 270);
}

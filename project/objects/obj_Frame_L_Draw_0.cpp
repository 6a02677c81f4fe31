// obj_Frame_L: Draw event (code 109).
#include "FrameButtons.h"

void qsl_Object_obj_Frame_L_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_L_Draw_0", -1);
    FrameArrow_Draw(self, other, trace);
}

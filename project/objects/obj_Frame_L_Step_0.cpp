// obj_Frame_L: Step event (code 108).
#include "FrameButtons.h"

// Runs the arrow step shared with obj_Frame_R, passing -1 where that one passes 1.
void qsl_Object_obj_Frame_L_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_L_Step_0", -1);
    FrameArrow_Step(self, other, trace, -1);
}

// obj_Frame_R: Step event (code 105).
#include "FrameButtons.h"

// Runs the arrow step shared with obj_Frame_L, with the opposite sign.
void qsl_Object_obj_Frame_R_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_R_Step_0", -1);
    FrameArrow_Step(self, other, trace, 1);
}

// obj_SaveData: Draw event (code 59).
#include "FrameButtons.h"

// Hands the instance and its trace to the shared frame-button drawing helper.
void qsl_Object_obj_SaveData_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SaveData_Draw_0", -1);
    (void)other;
    FrameButton_Draw(self, trace);
}

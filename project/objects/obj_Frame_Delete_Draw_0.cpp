// obj_Frame_Delete: Draw event (code 73).
#include "FrameButtons.h"

// Draws the button through the same FrameButton_Draw call as obj_Export.
void qsl_Object_obj_Frame_Delete_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Delete_Draw_0", -1);
    (void)other;
    FrameButton_Draw(self, trace);
}

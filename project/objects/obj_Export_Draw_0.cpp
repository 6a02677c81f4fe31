// obj_Export: Draw event (code 35).
#include "FrameButtons.h"

// Leaves all drawing to FrameButton_Draw, which obj_Frame_Delete's Draw event calls too.
void qsl_Object_obj_Export_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Export_Draw_0", -1);
    (void)other;
    FrameButton_Draw(self, trace);
}

// obj_Canvas_FramePreview: Draw event (code 67).
#include "QSLCode.h"

void qsl_Object_obj_Canvas_FramePreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_FramePreview_Draw_0", -1);
}

// obj_FramePreview: Draw event (code 56).
#include "QSLCode.h"

void qsl_Object_obj_FramePreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Draw_0", -1);
}

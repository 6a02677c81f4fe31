// obj_Canvas_FramePreview: Create event (code 66).
#include "QSLCode.h"

void qsl_Object_obj_Canvas_FramePreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_FramePreview_Create_0", -1);
}

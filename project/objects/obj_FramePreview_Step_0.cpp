// obj_FramePreview: Step event (code 55).
#include "QSLCode.h"

void qsl_Object_obj_FramePreview_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Step_0", -1);
}

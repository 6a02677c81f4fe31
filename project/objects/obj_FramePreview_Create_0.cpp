// obj_FramePreview: Create event (code 54).
#include "QSLCode.h"

void qsl_Object_obj_FramePreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Create_0", -1);
}

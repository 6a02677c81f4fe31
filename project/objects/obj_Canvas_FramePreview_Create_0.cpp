// obj_Canvas_FramePreview: Create event (code 66). The frame strip's picture lies behind the
// widgets.
#include "QSLCode.h"

void qsl_Object_obj_Canvas_FramePreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_FramePreview_Create_0", 1);
    QSL_SetBuiltIn(self, g_VAR_depth, KZRValue(100.0));
}

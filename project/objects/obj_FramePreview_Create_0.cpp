// obj_FramePreview: Create event (code 54). The frame slot starts inactive at image 0; the
// controller that creates it gives it its frame_number.
#include "QSLCode.h"

void qsl_Object_obj_FramePreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Create_0", 1);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    QSL_Self(self, slot_active) = KZRValue(0.0);
    QSL_Self(self, slot_frame_number) = KZRValue(0.0);
}

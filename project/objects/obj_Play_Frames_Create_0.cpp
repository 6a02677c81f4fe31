// obj_Play_Frames: Create event (code 68). The play button starts switched off.
#include "QSLCode.h"

void qsl_Object_obj_Play_Frames_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Create_0", 1);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    QSL_Self(self, slot_active) = KZRValue(0.0);
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}

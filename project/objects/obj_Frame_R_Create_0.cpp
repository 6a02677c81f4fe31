// obj_Frame_R: Create event (code 104).
#include "QSLCode.h"

void qsl_Object_obj_Frame_R_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_R_Create_0", -1);
    (void)other;
    trace.line = 1;
    QSL_Self(self, slot_rot) = KZRValue(270.0);
    trace.line = 2;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}

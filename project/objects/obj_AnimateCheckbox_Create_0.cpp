// obj_AnimateCheckbox: Create event (code 76). The box starts unticked and not hovered.
#include "QSLCode.h"

void qsl_Object_obj_AnimateCheckbox_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_active) = KZRValue(0.0);
    trace.line = 2;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}

// obj_ObjectRotator: Create event (code 25). The rotation handle starts idle and serving no
// shape; its creator sets obj_id and rot right after this event.
#include "QSLCode.h"

void qsl_Object_obj_ObjectRotator_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_obj_id) = KZRValue(QSL_NOONE);
    trace.line = 2;
    QSL_Self(self, slot_rot) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    trace.line = 5;
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
    trace.line = 6;
    QSL_Self(self, slot_buttonReleased) = KZRValue(0.0);
    trace.line = 7;
    QSL_Self(self, slot_rotateObject) = KZRValue(0.0);
    trace.line = 8;
    QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Self(self, slot_rot));
}

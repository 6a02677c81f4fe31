// obj_ObjectResizer: Create event (code 29). The scale handle starts idle and serving no shape;
// its creator sets obj_id right after this event.
#include "QSLCode.h"

void qsl_Object_obj_ObjectResizer_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Create_0", -1);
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
    QSL_Self(self, slot_resizeObject) = KZRValue(0.0);
    trace.line = 8;
    QSL_Self(self, slot_initXScale) = KZRValue(0.5);
    trace.line = 9;
    QSL_Self(self, slot_initYScale) = KZRValue(0.5);
}

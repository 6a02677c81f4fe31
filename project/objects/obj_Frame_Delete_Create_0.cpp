// obj_Frame_Delete: Create event (code 71).
#include "QSLCode.h"

// Sets starting values; obj_Frame's Create event overwrites frame, position and preview_id as soon
// as it has made the button.
void qsl_Object_obj_Frame_Delete_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Delete_Create_0", -1);
    (void)other;
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 2;
    QSL_Self(self, slot_frame) = KZRValue((double)QSL_NOONE);
    trace.line = 3;
    QSL_Self(self, slot_position) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_preview_id) = KZRValue((double)QSL_NOONE);
    trace.line = 5;
    // At 0 the Step event would return before it tests for a click.
    QSL_Self(self, slot_active) = KZRValue(1.0);
}

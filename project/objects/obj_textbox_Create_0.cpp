// obj_textbox: Create event (code 79).
// A numeric field starts without a type (its room creation code sets it), an empty text, the
// shown value 0, no focus and the normal look.
#include "QSLCode.h"

void qsl_Object_obj_textbox_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Create_0", 1);
    QSL_Self(self, slot_type) = "";
    trace.line = 2;
    QSL_Self(self, slot_txt) = "";
    trace.line = 3;
    QSL_Self(self, slot_obj_value) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_selected) = KZRValue(0.0);
    trace.line = 5;
    QSL_Self(self, slot_subImage) = KZRValue(1.0);
}

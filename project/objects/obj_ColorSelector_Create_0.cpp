// obj_ColorSelector: Create event (code 10). White until the instance's creation code, which
// runs right after this, gives the swatch its colour; the swatch sprite is the instance's own.
#include "QSLCode.h"

void qsl_Object_obj_ColorSelector_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Create_0", 1);
    QSL_Self(self, slot_color) = KZRValue(QSL_WHITE);
    trace.line = 2;
    QSL_Self(self, slot_spriteIndex) = QSL_GetBuiltIn(self, g_VAR_sprite_index);
    trace.line = 3;
    QSL_Self(self, slot_active) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
}

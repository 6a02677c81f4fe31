// obj_Object_Properties: Create event (code 74). The panel behind the property texts, fields
// and checkbox draws its own sprite untinted.
#include "QSLCode.h"

void qsl_Object_obj_Object_Properties_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Object_Properties_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_spriteIndex) = QSL_GetBuiltIn(self, g_VAR_sprite_index);
    trace.line = 2;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_color) = KZRValue(QSL_WHITE);
}

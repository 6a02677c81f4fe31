// room0: creation code 1 (code 114), a colour swatch: violet.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_1_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_1_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(167, 44, 225));
}

// room0: creation code 7 (code 120), a colour swatch: orange.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_7_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_7_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(255, 101, 23));
}

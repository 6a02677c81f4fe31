// room0: creation code 3 (code 116), a colour swatch: green.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_3_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_3_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(133, 255, 39));
}

// room0: creation code 0 (code 113), a colour swatch: red.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_0_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_0_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(237, 31, 9));
}

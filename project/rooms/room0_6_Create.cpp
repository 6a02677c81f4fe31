// room0: creation code 6 (code 119), a colour swatch: magenta.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_6_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_6_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(232, 51, 192));
}

// room0: creation code 2 (code 115), a colour swatch: yellow.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

void qsl_RoomCC_room0_2_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_2_Create", 1);
    QSL_Self(self, slot_color) = KZRValue(KZQSL_make_color_rgb(255, 244, 37));
}

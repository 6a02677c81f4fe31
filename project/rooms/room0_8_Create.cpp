// room0: creation code 8 (code 121), a shape button: the square pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_8_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_8_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_square);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_square_outline);
}

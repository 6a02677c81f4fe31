// room0: creation code 13 (code 126), a shape button: the star pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_13_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_13_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_star);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_star_outline);
}

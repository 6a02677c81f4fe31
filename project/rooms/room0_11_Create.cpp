// room0: creation code 11 (code 124), a shape button: the hexagon pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_11_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_11_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_hexagon);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_hexagon_outline);
}

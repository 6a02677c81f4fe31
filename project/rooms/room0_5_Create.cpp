// room0: creation code 5 (code 118), a shape button: the circle pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_5_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_5_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_circle);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_circle_outline);
}

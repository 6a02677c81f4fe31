// room0: creation code 9 (code 122), a shape button: the wing pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_9_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_9_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_wing);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_wing_outline);
}

// room0: creation code 14 (code 127), a shape button: the crescent pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_14_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_14_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_crescent);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_crescent_outline);
}

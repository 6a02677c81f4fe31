// room0: creation code 4 (code 117), a shape button: the drop pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_4_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_4_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_drop);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_drop_outline);
}

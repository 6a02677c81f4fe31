// room0: creation code 12 (code 125), a shape button: the spike pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_12_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_12_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_spike);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_spike_outline);
}

// room0: creation code 10 (code 123), a shape button: the eye pair.
#include "ProjectAssets.h"
#include "QSLCode.h"

void qsl_RoomCC_room0_10_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_10_Create", 1);
    QSL_Self(self, slot_spriteIndex) = KZRValue(Asset::spr_eye);
    trace.line = 2;
    QSL_Self(self, slot_outlineIndex) = KZRValue(Asset::spr_eye_outline);
}

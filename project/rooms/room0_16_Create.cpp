// room0: creation code 16 (code 129), a numeric field: the "X Scale" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_16_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_16_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("X Scale");
}

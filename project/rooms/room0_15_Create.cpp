// room0: creation code 15 (code 128), a numeric field: the "X Dif" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_15_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_15_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("X Dif");
}

// room0: creation code 19 (code 132), a numeric field: the "Rotation" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_19_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_19_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("Rotation");
}

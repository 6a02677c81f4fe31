// room0: creation code 20 (code 133), a numeric field: the "Alpha" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_20_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_20_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("Alpha");
}

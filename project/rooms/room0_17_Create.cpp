// room0: creation code 17 (code 130), a numeric field: the "Y Dif" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_17_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_17_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("Y Dif");
}

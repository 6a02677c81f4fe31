// room0: creation code 18 (code 131), a numeric field: the "Y Scale" property.
#include "QSLCode.h"

void qsl_RoomCC_room0_18_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_18_Create", 1);
    QSL_Self(self, slot_type) = QSL_Arg("Y Scale");
}

// room0: creation code 17 (code 130).
#include "QSLCode.h"

void qsl_RoomCC_room0_17_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_17_Create", -1);
}

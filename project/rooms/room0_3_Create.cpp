// room0: creation code 3 (code 116).
#include "QSLCode.h"

void qsl_RoomCC_room0_3_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_3_Create", -1);
}

// room0: creation code 9 (code 122).
#include "QSLCode.h"

void qsl_RoomCC_room0_9_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_9_Create", -1);
}

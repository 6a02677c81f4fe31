// room0: creation code 14 (code 127).
#include "QSLCode.h"

void qsl_RoomCC_room0_14_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_14_Create", -1);
}

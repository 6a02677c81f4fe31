// room0: creation code 10 (code 123).
#include "QSLCode.h"

void qsl_RoomCC_room0_10_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_10_Create", -1);
}

// room0: creation code 13 (code 126).
#include "QSLCode.h"

void qsl_RoomCC_room0_13_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_13_Create", -1);
}

// room0: creation code 7 (code 120).
#include "QSLCode.h"

void qsl_RoomCC_room0_7_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_7_Create", -1);
}

// room0: creation code 0 (code 113).
#include "QSLCode.h"

void qsl_RoomCC_room0_0_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_0_Create", -1);
}
